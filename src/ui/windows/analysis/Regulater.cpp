/*
 * Builds the stocktaking window on top of the table-window frame. Its grid shows the collected
 * count list, and two more grids show the surplus and missing lists, all taken from one
 * collected-data object, in three tabs under a band of buttons. 读入 reads a collector file and
 * refreshes the filter, the tab counts and the status line. 更新 writes the counted quantities back,
 * and 重置 reloads the data and clears the filter. Each list prints through its own report or report
 * group.
 */
#include "ui/windows/analysis/Regulater.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "reports/CollectedData.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
TzoDBGrid *listGrid(const QString &name, TDataSet *data, int layoutKey, QWidget *parent)
{
    auto *grid = new TzoDBGrid(parent);
    grid->setObjectName(name);
    grid->SetDataSet(data);
    grid->SetLayoutId(layoutKey);
    return grid;
}

// Prints one collected list: the chosen list is added to the report, then the group's print menu
// opens.
void printGroup(const TCollectedData &data, TStocktakingList list, int group)
{
    TProjRep rep;
    data.AddToReport(rep, list);
    ShowPrintMenu(rep, group);
}
} // namespace

TRegulaterFrm::TRegulaterFrm(QWidget *parent)
    : TTblFrm(parent), btnRead1(new QPushButton(u"读入..."_s, this)), btnUpdate1(new QPushButton(u"更新"_s, this)),
      Button2(new QPushButton(u"功能 ▼"_s, this)), cbDiscrepancy1(new QCheckBox(u"只显示有差量的记录"_s, this)),
      Tabs1(new QTabWidget(this)), m_data(std::make_unique<TCollectedData>())
{
    setObjectName(u"RegulaterFrm"_s);
    setWindowTitle(u"固定资产盘点"_s);
    LblTitle1->setText(u"固定资产盘点"_s);
    btnRead1->setObjectName(u"btnRead1"_s);
    btnUpdate1->setObjectName(u"btnUpdate1"_s);
    Button2->setObjectName(u"Button2"_s);
    cbDiscrepancy1->setObjectName(u"cbDiscrepancy1"_s);
    Tabs1->setObjectName(u"Tabs1"_s);

    DBGrid1->SetDataSet(m_data->DataSet());
    DBGrid1->SetLayoutId(ListLayoutKey);
    SurplusGrid1 = listGrid(u"SurplusGrid1"_s, m_data->Surplus()->DataSet(), SurplusLayoutKey, this);
    MissingGrid1 = listGrid(u"MissingGrid1"_s, m_data->Missing()->DataSet(), MissingLayoutKey, this);
    SurplusGrid1->PopupMenuZo()->AddItem(u"-"_s, true, {});
    SurplusGrid1->PopupMenuZo()->AddItem(u"打印..."_s, true,
                                         [this] { printGroup(*m_data, TStocktakingList::Surplus, SurplusReportGroup); });
    MissingGrid1->PopupMenuZo()->AddItem(u"-"_s, true, {});
    MissingGrid1->PopupMenuZo()->AddItem(u"打印..."_s, true,
                                         [this] { printGroup(*m_data, TStocktakingList::Missing, MissingReportGroup); });

    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    menu->AddItem(u"-"_s, false, {});
    menu->AddItem(u"打印设计..."_s, false, [this] { previewList(true); });
    menu->AddItem(u"打印"_s, false, [this] { previewList(false); });
    menu->AddItem(u"-"_s, false, {});
    menu->AddItem(u"重置"_s, false, [this] { Reset(); });

    // The list goes into the first tab; the buttons sit above the tabs.
    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(btnRead1);
    band->addWidget(btnUpdate1);
    band->addWidget(cbDiscrepancy1);
    band->addStretch(1);
    band->addWidget(Button2);
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addLayout(band);
    bodyLayout->addWidget(Tabs1, 1);
    // replaceWidget moves DBGrid1 out of the frame's layout and returns its old layout item, which
    // is deleted; DBGrid1 itself lives on and goes into the first tab.
    delete layout()->replaceWidget(DBGrid1, body);
    Tabs1->addTab(DBGrid1, u"盘点清单"_s);
    // The two side tabs start without captions; showCounts fills them in with record counts, so it
    // must run after these tabs exist.
    Tabs1->addTab(SurplusGrid1, QString());
    Tabs1->addTab(MissingGrid1, QString());

    Boundary::Connect(btnRead1, &QPushButton::clicked, this, [this] { ReadClick(); });
    Boundary::Connect(btnUpdate1, &QPushButton::clicked, this, [this] { UpdateClick(); });
    // The checkbox only sets the filter; each new reading applies the box's state again in
    // showRead.
    connect(cbDiscrepancy1, &QCheckBox::toggled, this, [this](bool on) { m_data->ShowDiscrepanciesOnly(on); });
    connect(Button2, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button2); });
    showCounts();
}

TRegulaterFrm::~TRegulaterFrm()
{
    // The grids drop their data sets before m_data, which supplies all three, is destroyed with
    // the members.
    for (TzoDBGrid *grid : {DBGrid1, SurplusGrid1, MissingGrid1})
        grid->SetDataSet(nullptr);
}

void TRegulaterFrm::ReadClick()
{
    // An empty path means the dialog was cancelled, and nothing is read.
    const QString path = Prompter().FileName(false, u"读入盘点数据"_s, u"文件文件(*.txt);;所有文件(*.*)"_s, QString());
    if (!path.isEmpty())
        ReadFile(path);
}

void TRegulaterFrm::ReadFile(const QString &path)
{
    int lines = 0;
    try {
        lines = m_data->ReadCollectorFile(path);
    } catch (const EConvertError &) {
        // A reading that stopped at a bad line has added the lines before it:
        // the list and the counts show them before the message says where.
        showRead(-1);
        throw;
    }
    showRead(lines);
}

void TRegulaterFrm::showRead(int lines)
{
    // The filter is applied again after each reading so that the new rows obey the checkbox.
    m_data->ShowDiscrepanciesOnly(cbDiscrepancy1->isChecked());
    showCounts();
    // lines of -1 marks a reading cut short by a bad line, so the status says it was not all read
    // instead of giving a count.
    const QString read = lines < 0 ? u"盘点数据未全部读入"_s : u"已读入 %1 行盘点数据"_s.arg(lines);
    StatusText->setText(u"%1; 差异 %2 项, 盘盈 %3 个条形码, 盘亏 %4 项."_s.arg(read)
                            .arg(m_data->DiscrepancyCount())
                            .arg(m_data->SurplusCounts().size())
                            .arg(m_data->Missing()->DataSet()->RecordCount()));
}

void TRegulaterFrm::UpdateClick()
{
    // On cancel nothing is written; ApplyCounts returns the number of assets it updated.
    if (!Confirm(u"更新当前列表资产的盘点数量"_s))
        return;
    const int written = m_data->ApplyCounts();
    StatusText->setText(u"已更新 %1 项资产的数量."_s.arg(written));
}

void TRegulaterFrm::Reset()
{
    m_data->Reload();
    // The blocker keeps toggled from reaching ShowDiscrepanciesOnly, so unchecking the box after
    // Reload runs no second filtering.
    const QSignalBlocker quiet(cbDiscrepancy1);
    cbDiscrepancy1->setChecked(false);
    showCounts();
    StatusText->clear();
}

void TRegulaterFrm::showCounts()
{
    // Tab indexes 1 and 2 are the surplus and missing tabs, in the order they were added.
    Tabs1->setTabText(1, u"盘盈 (%1)"_s.arg(m_data->Surplus()->DataSet()->RecordCount()));
    Tabs1->setTabText(2, u"盘亏 (%1)"_s.arg(m_data->Missing()->DataSet()->RecordCount()));
}

void TRegulaterFrm::previewList(bool design)
{
    TKamoRep rep;
    m_data->AddToReport(rep, TStocktakingList::Counts);
    // With design set, the report ListReportId opens for editing; otherwise it is previewed.
    if (design)
        rep.Design(ListReportId);
    else
        rep.Preview(ListReportId);
}
