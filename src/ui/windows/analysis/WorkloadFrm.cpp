/*
 * Runs the monthly workload entry dialog for assets depreciated by workload. The year and month
 * spin boxes start at the next month to close and reload the grid on every change. Reload fills
 * one row per workload line, lets only the month's amount be edited and only while the month is
 * open, and sets the state label and buttons. save reads the amount column back, parses each
 * non-empty cell and stores the entries; import stores amounts from a chosen file. Both require
 * the asset edit right and reload afterwards.
 */
#include "ui/windows/analysis/WorkloadFrm.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/FieldRules.h"
#include "ledger/Workload.h"
#include "maintenance/WorkloadImport.h"
#include "ui/framework/application/Boundary.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString quantity(TMoney value) { return value.Format(u",0.####"_s); }
} // namespace

TWorkloadFrm::TWorkloadFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"WorkloadFrm"_s);
    setWindowTitle(u"工作量录入"_s);
    // The dialog deletes itself on close, so no pointer to it may be used once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    edtYear1 = new QSpinBox(this);
    edtYear1->setObjectName(u"edtYear1"_s);
    edtYear1->setRange(FieldRules::FirstYear, FieldRules::LastYear);
    edtMonth1 = new QSpinBox(this);
    edtMonth1->setObjectName(u"edtMonth1"_s);
    edtMonth1->setRange(1, 12);
    // The next month to close is judged against the server's date, not the local clock.
    const RPeriod next = Periods::Closed(AppDatabase()).NextToClose(AppDatabase().ServerNow().date());
    // The values are set before the valueChanged connections exist, so only the explicit Reload at
    // the end fills the grid.
    edtYear1->setValue(next.Year);
    edtMonth1->setValue(next.Month);
    top->addWidget(new QLabel(u"月份"_s, this));
    top->addWidget(edtYear1);
    top->addWidget(new QLabel(u"年"_s, this));
    top->addWidget(edtMonth1);
    top->addWidget(new QLabel(u"月"_s, this));
    StateLabel = new QLabel(this);
    StateLabel->setObjectName(u"StateLabel"_s);
    top->addSpacing(16);
    top->addWidget(StateLabel, 1);
    layout->addLayout(top);

    WorkloadGrid = new QTableWidget(0, 6, this);
    WorkloadGrid->setObjectName(u"WorkloadGrid"_s);
    WorkloadGrid->setHorizontalHeaderLabels({u"资产编码"_s, u"资产名称"_s, u"单位"_s, u"总工作量"_s, u"已完成工作量"_s, u"本月工作量"_s});
    WorkloadGrid->horizontalHeader()->setStretchLastSection(true);
    WorkloadGrid->horizontalHeader()->setSectionResizeMode(NameCol, QHeaderView::Stretch);
    WorkloadGrid->verticalHeader()->hide();
    // Any trigger starts editing, but the per-item flags set in Reload decide which cells can
    // actually change.
    WorkloadGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    layout->addWidget(WorkloadGrid);

    auto *buttons = new QHBoxLayout;
    SaveBtn = new QPushButton(u"保存"_s, this);
    SaveBtn->setObjectName(u"SaveBtn"_s);
    ImportBtn = new QPushButton(u"从 Excel 导入..."_s, this);
    ImportBtn->setObjectName(u"ImportBtn"_s);
    ExitBtn = new QPushButton(u"关闭"_s, this);
    ExitBtn->setObjectName(u"ExitBtn"_s);
    buttons->addStretch();
    for (QPushButton *b : {SaveBtn, ImportBtn, ExitBtn}) {
        // With auto-default off, pressing Enter while editing a cell does not press 保存 or another
        // button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    Boundary::Connect(SaveBtn, &QPushButton::clicked, this, &TWorkloadFrm::save);
    Boundary::Connect(ImportBtn, &QPushButton::clicked, this, &TWorkloadFrm::import);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::close);
    for (QSpinBox *box : {edtYear1, edtMonth1})
        Boundary::Connect(box, &QSpinBox::valueChanged, this, &TWorkloadFrm::Reload);
    resize(760, 440);
    Reload();
}

RPeriod TWorkloadFrm::Month() const { return {edtYear1->value(), edtMonth1->value()}; }

void TWorkloadFrm::Reload()
{
    const RPeriod month = Month();
    const bool closed = Periods::Closed(AppDatabase()).Contains(month);
    const std::vector<RWorkloadLine> lines = Workload::Lines(AppDatabase(), month);
    int missing = 0;
    // Setting the row count to zero drops the previous month's rows and their items before
    // refilling.
    WorkloadGrid->setRowCount(0);
    for (const RWorkloadLine &line : lines) {
        const int row = WorkloadGrid->rowCount();
        WorkloadGrid->insertRow(row);
        const QStringList cells = {line.Code,
                                   line.Name,
                                   line.Unit,
                                   quantity(line.Total),
                                   quantity(line.DoneBefore),
                                   line.Amount ? line.Amount->ToText() : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The total, done and amount columns are the numeric ones and are right-aligned.
            if (c >= TotalCol)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Only the amount column stays editable, and not even that in a closed month.
            if (c != AmountCol || closed)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            WorkloadGrid->setItem(row, c, item);
        }
        // For 5 lines of which 2 have amounts, missing ends at 3 and the label reads "工作量法资产 5 项,
        // 未录入 3 项".
        missing += line.Amount ? 0 : 1;
    }
    WorkloadGrid->resizeColumnsToContents();
    // A closed month takes precedence over an empty one, and the counts show only when the month
    // is open and has lines.
    StateLabel->setText(closed          ? u"%1已结账, 工作量不能修改"_s.arg(month.Text())
                        : lines.empty() ? u"%1没有计提折旧的工作量法资产"_s.arg(month.Text())
                                        : u"工作量法资产 %1 项, 未录入 %2 项"_s.arg(lines.size()).arg(missing));
    // Import stays available on an open month with no lines, while 保存 needs at least one line.
    SaveBtn->setEnabled(!closed && !lines.empty());
    ImportBtn->setEnabled(!closed);
}

void TWorkloadFrm::save()
{
    Rights::Require(TRight::AssetEdit);
    std::vector<RWorkloadEntry> entries;
    for (int row = 0; row < WorkloadGrid->rowCount(); ++row) {
        RWorkloadEntry e;
        // Every cell was created in Reload, so item() returns non-null for each row and column
        // here.
        e.Code = WorkloadGrid->item(row, CodeCol)->text();
        // Thousands separators are removed before parsing, so "1,234.5" is read as 1234.5; an
        // empty cell leaves the entry's Amount unset.
        const QString text = WorkloadGrid->item(row, AmountCol)->text().trimmed().remove(u',');
        if (!text.isEmpty()) {
            e.Amount = TMoney::Parse(text);
            if (!e.Amount)
                throw EZoError(u"资产 %1 的本月工作量“%2”不是有效的数字."_s.arg(e.Code, text));
        }
        entries.push_back(e);
    }
    const int stored = Workload::Store(AppDatabase(), Month(), entries);
    // The grid is reloaded before the message, so it already shows the stored values.
    Reload();
    ShowInfo(u"%1的工作量已保存: %2 项."_s.arg(Month().Text()).arg(stored));
}

void TWorkloadFrm::import()
{
    Rights::Require(TRight::AssetEdit);
    const QString path =
        Prompter().FileName(false, u"导入工作量 (列: 资产编码, 工作量)"_s, u"Excel 文件 (*.xlsx *.xls);;CSV 文件 (*.csv)"_s, QString());
    // An empty path means no file was chosen, and nothing is imported.
    if (path.isEmpty())
        return;
    const int stored = WorkloadImport::FromFile(AppDatabase(), Month(), path);
    Reload();
    ShowInfo(u"%1的工作量已导入: %2 项."_s.arg(Month().Text()).arg(stored));
}
