/*
 * Builds the voucher window. A year, a month and a voucher kind choose which journal lines
 * TVoucherSet reads; the grid shows them with footer sums of debit and credit, and a label gives
 * both totals and the debit total in capitals. Build reads the lines and records the month it
 * built, and Print passes that recorded month as the report's period, so a month changed in the
 * spin boxes but not built yet does not relabel the printed lines. Export goes through the grid's
 * own export.
 */
#include "ui/windows/analysis/VoucherFrm.h"
#include "data/Database.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/VoucherSet.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TVoucherFrm::TVoucherFrm(QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), spnYear1(new QSpinBox(this)), spnMonth1(new QSpinBox(this)),
      cmbKind1(new QComboBox(this)), btnBuild1(new QPushButton(u"生成"_s, this)), btnPrint1(new QPushButton(u"打印..."_s, this)),
      btnExport1(new QPushButton(u"导出..."_s, this)), lblTotal1(new QLabel(this)), DBGrid1(new TKamoDBGrid(this)),
      m_lines(std::make_unique<TVoucherSet>())
{
    setObjectName(u"VoucherFrm"_s);
    setWindowTitle(u"记账凭证"_s);
    resize(960, 600);
    Title1->LblTitle1->setText(u"记账凭证"_s);
    for (auto [w, name] : {std::pair<QWidget *, const char *>{spnYear1, "spnYear1"},
                           {spnMonth1, "spnMonth1"},
                           {cmbKind1, "cmbKind1"},
                           {btnBuild1, "btnBuild1"},
                           {btnPrint1, "btnPrint1"},
                           {btnExport1, "btnExport1"},
                           {lblTotal1, "lblTotal1"},
                           {DBGrid1, "DBGrid1"}})
        w->setObjectName(QLatin1StringView(name));
    spnYear1->setRange(1900, 9999);
    spnMonth1->setRange(1, 12);
    // "全部" carries no item data, so currentData is invalid for it and Kinds returns every kind;
    // each other item stores its kind as an int.
    cmbKind1->addItem(u"全部"_s);
    for (TVoucherKind kind : Voucher::Kinds())
        cmbKind1->addItem(Voucher::Title(kind), int(kind));
    // The last closed month, whose depreciation has been posted; on a ledger never closed, this month.
    const RClosedMonths closed = Periods::Closed(AppDatabase());
    // SetMonth is called before the spin box signals are used for anything, so it only sets the
    // starting values.
    SetMonth(closed.Last ? *closed.Last : RPeriod::Of(QDate::currentDate()));

    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(new QLabel(u"年"_s, this));
    band->addWidget(spnYear1);
    band->addWidget(new QLabel(u"月"_s, this));
    band->addWidget(spnMonth1);
    band->addWidget(new QLabel(u"凭证"_s, this));
    band->addWidget(cmbKind1);
    for (QPushButton *b : {btnBuild1, btnPrint1, btnExport1})
        band->addWidget(b);
    band->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(DBGrid1, 1);
    lblTotal1->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(lblTotal1);

    // The grid stays bound to m_lines' data set for the form's life; Build reads into the set
    // through m_lines.
    DBGrid1->SetDataSet(m_lines->DataSet());
    DBGrid1->SetLayoutId(LayoutKey);
    DBGrid1->SetFooterSum(m_lines->DebitFld);
    DBGrid1->SetFooterSum(m_lines->CreditFld);
    DBGrid1->SetFooterVisible(true);

    Boundary::Connect(btnBuild1, &QPushButton::clicked, this, [this] { Build(); });
    Boundary::Connect(btnPrint1, &QPushButton::clicked, this, [this] { Print(); });
    Boundary::Connect(btnExport1, &QPushButton::clicked, this, [this] { DBGrid1->ExportClick(); });
}

// The grid lets go of the data set before m_lines, which owns it, is destroyed.
TVoucherFrm::~TVoucherFrm() { DBGrid1->SetDataSet(nullptr); }

RPeriod TVoucherFrm::Month() const { return {spnYear1->value(), spnMonth1->value()}; }

void TVoucherFrm::SetMonth(RPeriod month)
{
    spnYear1->setValue(month.Year);
    spnMonth1->setValue(month.Month);
}

QList<TVoucherKind> TVoucherFrm::Kinds() const
{
    const QVariant kind = cmbKind1->currentData();
    // For "全部" the data is invalid and all kinds come back; for any other item the list holds just
    // that one kind.
    return kind.isValid() ? QList<TVoucherKind>{TVoucherKind(kind.toInt())} : Voucher::Kinds();
}

void TVoucherFrm::Build()
{
    setCursor(Qt::WaitCursor);
    // The guard restores the cursor even when m_lines->Build raises.
    const auto restore = qScopeGuard([this] { unsetCursor(); });
    m_lines->Build(Month(), Kinds());
    // m_built is set only after Build returned; when Build raises, the earlier month stays,
    // matching the rows still shown.
    m_built = Month();
    // Both sides are formatted, but only the debit total is written in capitals.
    lblTotal1->setText(u"合计  借方 %1  贷方 %2    大写: %3"_s.arg(m_lines->TotalDebit().Format(), m_lines->TotalCredit().Format(),
                                                                   m_lines->TotalDebit().Capitals()));
}

void TVoucherFrm::Print()
{
    TProjRep rep;
    rep.AddDataSet(u"d"_s, m_lines->DataSet());
    // A period whose year is not positive is printed as an empty period.
    rep.AddVariable(u"m_Period"_s, m_built.Year > 0 ? m_built.Text() : QString());
    ShowPrintMenu(rep, TVoucherSet::ReportGroup);
}
