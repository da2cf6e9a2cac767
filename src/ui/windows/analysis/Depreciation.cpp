/*
 * Builds the fixed-asset depreciation window, which keeps three tables (monthly, yearly and
 * month-end summary), each shown in its own grid on one page of a stack. The radio buttons pick
 * the mode through SetMode, which switches the page and hides the month box for the yearly table.
 * Open reads year, month, class and department from the band and builds the mode's table; the
 * summary is derived from a freshly built monthly table. The monthly and yearly builds report
 * progress to the bar, and Print hands the mode's table and the band's values to the mode's report
 * group.
 */
#include "ui/windows/analysis/Depreciation.h"
#include "data/Exceptions.h"
#include "data/FieldRules.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Wraps a grid in a margin-free, named page so the stack can switch to it by widget.
QWidget *gridPanel(const QString &name, TzoDBGrid *grid, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return panel;
}

TzoDBGrid *namedGrid(const QString &name, QWidget *parent)
{
    auto *grid = new TzoDBGrid(parent);
    grid->setObjectName(name);
    return grid;
}
} // namespace

TDepreciationFrm::TDepreciationFrm(QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), RadioButton1(new QRadioButton(u"月度折旧表"_s, this)),
      RadioButton2(new QRadioButton(u"年度折旧表"_s, this)), RadioButton3(new QRadioButton(u"月末汇总"_s, this)),
      cmbAssetKind1(new TComboBox(this)), cmbUseDept1(new TComboBox(this)), Edit1(new TzoEdit(this)), Edit2(new TzoEdit(this)),
      Label2(new QLabel(u"月"_s, this)), Button1(new QPushButton(u"打开"_s, this)), Button2(new QPushButton(u"功能 ▼"_s, this)),
      Pages1(new QStackedWidget(this)), MonthGrid1(namedGrid(u"MonthGrid1"_s, this)), YearGrid1(namedGrid(u"YearGrid1"_s, this)),
      SummaryGrid1(namedGrid(u"SummaryGrid1"_s, this)), ProgressBar1(new QProgressBar(this)), m_monthly(std::make_unique<TDepreciation>()),
      m_yearly(std::make_unique<TDepreciationByYear>()), m_summary(std::make_unique<TDepreciationSummary>())
{
    setObjectName(u"DepreciationFrm"_s);
    setWindowTitle(u"固定资产折旧表"_s);
    resize(900, 600);
    Title1->LblTitle1->setText(u"固定资产折旧表"_s);
    pnlMonth1 = gridPanel(u"pnlMonth1"_s, MonthGrid1, Pages1);
    pnlYear1 = gridPanel(u"pnlYear1"_s, YearGrid1, Pages1);
    pnlSummary1 = gridPanel(u"pnlSummary1"_s, SummaryGrid1, Pages1);
    for (QWidget *page : {pnlMonth1, pnlYear1, pnlSummary1})
        Pages1->addWidget(page);
    buildBand();

    // Empty tables until the first 打开.
    m_monthly->CreateDataSet();
    m_yearly->CreateDataSet();
    // The 合计 row totals every money column; the summary carries its subtotals and total as rows.
    const QStringList values = {u"OriginValue"_s, u"EndValue"_s}, impaired = {u"Impairment"_s, u"CarryingValue"_s};
    // Monthly footer: eight sums, namely the two value columns, Additional, Depreciated,
    // TotalDepreciation, NetValue and the two impairment columns, each looked up by field name in
    // attach.
    attach(MonthGrid1, m_monthly.get(), MonthlyLayoutKey,
           values + QStringList{u"Additional"_s, u"Depreciated"_s, u"TotalDepreciation"_s, u"NetValue"_s} + impaired);
    // Depre1 to Depre12 give one footer sum per month, so the yearly footer totals 2 + 12 + 3 + 2
    // = 19 columns.
    QStringList yearSums;
    for (int m = 1; m <= 12; ++m)
        yearSums << u"Depre%1"_s.arg(m);
    attach(YearGrid1, m_yearly.get(), YearlyLayoutKey,
           values + yearSums + QStringList{u"DepreYear"_s, u"TotalDepreciation"_s, u"NetValue"_s} + impaired);
    // An empty sums list turns the summary grid's footer off, since its subtotals and total are
    // already rows of the data.
    attach(SummaryGrid1, m_summary.get(), SummaryLayoutKey, {});
    // Only the monthly and yearly builds feed the progress bar; the summary is computed from the
    // monthly table after that table is built.
    for (TZoClientDataSet *table : {static_cast<TZoClientDataSet *>(m_monthly.get()), static_cast<TZoClientDataSet *>(m_yearly.get())})
        connect(table, &TZoClientDataSet::OnProgress, this, &TDepreciationFrm::showProgress);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { SetMode(TMode::Monthly); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { SetMode(TMode::Yearly); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { SetMode(TMode::Summary); });
    Boundary::Connect(Button1, &QPushButton::clicked, this, [this] { Open(); });
    connect(Button2, &QPushButton::clicked, this, [this] { currentGrid()->PopupButtonClick(Button2); });
    // The checked radio and this SetMode match m_mode's default of Monthly, so changed is false
    // and no build runs; m_opened is still false anyway.
    RadioButton1->setChecked(true);
    SetMode(TMode::Monthly);
}

TDepreciationFrm::~TDepreciationFrm()
{
    // The grids go before the tables they show.
    for (TzoDBGrid *grid : {MonthGrid1, YearGrid1, SummaryGrid1})
        grid->SetDataSet(nullptr);
}

void TDepreciationFrm::buildBand()
{
    RadioButton1->setObjectName(u"RadioButton1"_s);
    RadioButton2->setObjectName(u"RadioButton2"_s);
    RadioButton3->setObjectName(u"RadioButton3"_s);
    cmbAssetKind1->setObjectName(u"cmbAssetKind1"_s);
    cmbUseDept1->setObjectName(u"cmbUseDept1"_s);
    Edit1->setObjectName(u"Edit1"_s);
    Edit2->setObjectName(u"Edit2"_s);
    Label2->setObjectName(u"Label2"_s);
    Button1->setObjectName(u"Button1"_s);
    Button2->setObjectName(u"Button2"_s);
    ProgressBar1->setObjectName(u"ProgressBar1"_s);
    cmbAssetKind1->LoadCatalogs();
    cmbUseDept1->LoadDepartments();
    for (TComboBox *box : {cmbAssetKind1, cmbUseDept1}) {
        box->setCurrentIndex(-1); // all classes, all departments
        box->setMinimumWidth(150);
    }
    // The period boxes start at the current year and month, read once when the window is made.
    const QDate today = QDate::currentDate();
    for (TzoEdit *edit : {Edit1, Edit2}) {
        edit->SetEditType(TzoEdit::etInteger);
        edit->setAlignment(Qt::AlignRight);
    }
    Edit1->setText(QString::number(today.year()));
    Edit1->setFixedWidth(50);
    Edit2->setText(QString::number(today.month()));
    Edit2->setFixedWidth(30);
    // The month's box keeps its place while the yearly table hides it: the buttons never move.
    for (QWidget *w : {static_cast<QWidget *>(Edit2), static_cast<QWidget *>(Label2)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(160);
    // The bar stays hidden until Open shows it; showProgress also hides it once position reaches
    // count.
    ProgressBar1->hide();

    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    for (QWidget *w : {static_cast<QWidget *>(RadioButton1), static_cast<QWidget *>(RadioButton2), static_cast<QWidget *>(RadioButton3)})
        band->addWidget(w);
    band->addSpacing(12);
    band->addWidget(new QLabel(u"类别"_s, this));
    band->addWidget(cmbAssetKind1);
    band->addWidget(new QLabel(u"部门"_s, this));
    band->addWidget(cmbUseDept1);
    band->addWidget(new QLabel(u"时期"_s, this));
    band->addWidget(Edit1);
    band->addWidget(new QLabel(u"年"_s, this));
    band->addWidget(Edit2);
    band->addWidget(Label2);
    band->addWidget(Button1);
    band->addWidget(Button2);
    band->addStretch(1);
    // Placed after the stretch, the bar sits at the band's right end, so showing or hiding it
    // moves none of the buttons.
    band->addWidget(ProgressBar1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(Pages1, 1);
}

// Binds a grid to its table's data set and adds a footer sum for each listed field; the footer
// shows only when there is at least one. Every grid's menu gets a separator and 打印, which prints
// the current mode's table.
void TDepreciationFrm::attach(TzoDBGrid *grid, TZoClientDataSet *table, int layoutKey, const QStringList &sums)
{
    grid->SetDataSet(table->DataSet());
    grid->SetLayoutId(layoutKey);
    for (const QString &field : sums)
        grid->SetFooterSum(table->DataSet()->FieldByName(field));
    grid->SetFooterVisible(!sums.isEmpty());
    grid->PopupMenuZo()->AddItem(u"-"_s, true, {});
    grid->PopupMenuZo()->AddItem(u"打印"_s, true, [this] { Print(); });
}

void TDepreciationFrm::SetMode(TMode mode)
{
    // changed is taken before m_mode is overwritten; it keeps a click on the already-checked radio
    // from rebuilding the table.
    const bool changed = mode != m_mode;
    m_mode = mode;
    // Checking the radio here keeps the buttons in step when SetMode is called from code rather
    // than from a click.
    QRadioButton *radio = mode == TMode::Monthly ? RadioButton1 : mode == TMode::Yearly ? RadioButton2 : RadioButton3;
    radio->setChecked(true);
    Pages1->setCurrentWidget(mode == TMode::Monthly ? pnlMonth1 : mode == TMode::Yearly ? pnlYear1 : pnlSummary1);
    Edit2->setVisible(mode != TMode::Yearly);
    Label2->setVisible(mode != TMode::Yearly);
    // Once opened, the window shows the new mode's table at once, for the same period and filters.
    if (changed && m_opened)
        TZoApplication::Guard([this] { Open(); });
}

TzoDBGrid *TDepreciationFrm::currentGrid() const
{
    return m_mode == TMode::Monthly ? MonthGrid1 : m_mode == TMode::Yearly ? YearGrid1 : SummaryGrid1;
}

// Accepts surrounding spaces (" 12 " reads as 12) but throws EConvertError, quoting the raw text,
// for anything toInt rejects, an empty box included.
int TDepreciationFrm::typedInteger(const TzoEdit *edit) const
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(u"“%1”不是有效的整数."_s.arg(edit->text()));
    return value;
}

void TDepreciationFrm::showProgress(int count, int position)
{
    // qMax keeps the range at least 0..1 when count is 0. The bar shows only while position is
    // below count: with count 40, position 40 hides it.
    ProgressBar1->setRange(0, qMax(count, 1));
    ProgressBar1->setValue(position);
    ProgressBar1->setVisible(position < count);
    if (const auto tick = TDataSet::LoadTicker())
        tick(); // repaints the window between the steps of a long build
}

void TDepreciationFrm::Open()
{
    // The year is checked first, and YearBreach's non-empty text becomes the error; the yearly
    // mode never reads the month box and uses 0 in its place.
    const int year = typedInteger(Edit1);
    if (const QString why = FieldRules::YearBreach(u"年份"_s, year); !why.isEmpty())
        throw EConvertError(why);
    const int month = m_mode == TMode::Yearly ? 0 : typedInteger(Edit2);
    // A month such as 13 or -1 is rejected before any build starts, so the tables keep their rows.
    if (month != 0 && (month < 1 || month > 12))
        throw EConvertError(u"月份应在1到12之间."_s);
    RCatalog catalog;
    RDepartment department;
    cmbAssetKind1->GetCatalog(catalog);
    cmbUseDept1->GetDepartment(department);
    // Guards are destroyed in reverse order, so on a return or a throw from a build the cursor is
    // restored first and then the bar hidden.
    const auto done = qScopeGuard([this] { ProgressBar1->hide(); });
    ProgressBar1->show();
    setCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([this] { unsetCursor(); });
    if (m_mode == TMode::Yearly) {
        m_yearly->BuildTable(year, catalog.Code, department.Code);
    } else {
        m_monthly->BuildTable(year, month, catalog.Code, department.Code);
        // The summary is computed from the monthly table just built, so in Summary mode the
        // monthly grid's rows change too.
        if (m_mode == TMode::Summary)
            m_summary->Summarize(*m_monthly);
    }
    // Set only after a build returns without throwing; from then on a mode change rebuilds the
    // table.
    m_opened = true;
}

void TDepreciationFrm::Print()
{
    TProjRep rep;
    // The report gets the mode's table as data set "d", and its variables take the boxes' current
    // text, even if that text was edited after 打开.
    const TZoClientDataSet *table = m_mode == TMode::Monthly  ? static_cast<TZoClientDataSet *>(m_monthly.get())
                                    : m_mode == TMode::Yearly ? static_cast<TZoClientDataSet *>(m_yearly.get())
                                                              : static_cast<TZoClientDataSet *>(m_summary.get());
    rep.AddDataSet(u"d"_s, table->DataSet());
    rep.AddVariable(u"m_Year"_s, Edit1->text());
    // m_Month is left out for the yearly table, whose month box is hidden.
    if (m_mode != TMode::Yearly)
        rep.AddVariable(u"m_Month"_s, Edit2->text());
    rep.AddVariable(u"m_AssetKind"_s, cmbAssetKind1->currentText());
    ShowPrintMenu(rep, m_mode == TMode::Monthly ? MonthlyReportGroup : m_mode == TMode::Yearly ? YearlyReportGroup : SummaryReportGroup);
}

// Adds the maximized flag to the current state on every show.
void TDepreciationFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}
