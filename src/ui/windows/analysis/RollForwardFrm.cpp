/*
 * Shows the fixed asset roll-forward table for a chosen period, grouped by class or by using
 * department. The form owns a TRollForward whose data set feeds the inherited grid. The period
 * combo picks the kind of period, and showPeriodKind shows only the editors that kind uses. Period
 * turns the choices into a first and last date, build passes them with the grouping to the table
 * and returns its caption, and Print gives the table's group rows and caption to the report
 * group's print menu.
 */
#include "ui/windows/analysis/RollForwardFrm.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/RollForward.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TRollForwardFrm::TRollForwardFrm(QWidget *parent)
    : TBookTableFrm(u"固定资产增减变动表"_s, parent), cmbPeriod1(new QComboBox(this)), edtYear1(new QSpinBox(this)),
      edtPart1(new QSpinBox(this)), dtFrom1(new QDateEdit(this)), dtTo1(new QDateEdit(this)), rbClass1(new QRadioButton(u"按类别"_s, this)),
      rbDept1(new QRadioButton(u"按部门"_s, this)), m_table(std::make_unique<TRollForward>())
{
    setObjectName(u"RollForwardFrm"_s);
    resize(1000, 600);
    // The data set has to exist before setUp, which binds it to the grid.
    m_table->CreateDataSet();
    setUp(buildBand(), m_table->DataSet(), LayoutKey);
    // buildBand has already called showPeriodKind once, so this connection only serves later
    // changes of the combo.
    connect(cmbPeriod1, &QComboBox::currentIndexChanged, this, [this] { showPeriodKind(); });
}

// The grid is let go of its data set here because m_table, and with it the data set, is destroyed
// before the base class tears the grid down.
TRollForwardFrm::~TRollForwardFrm() { DBGrid1->SetDataSet(nullptr); }

QHBoxLayout *TRollForwardFrm::buildBand()
{
    for (auto [w, name] : {std::pair<QWidget *, const char *>{cmbPeriod1, "cmbPeriod1"},
                           {edtYear1, "edtYear1"},
                           {edtPart1, "edtPart1"},
                           {dtFrom1, "dtFrom1"},
                           {dtTo1, "dtTo1"},
                           {rbClass1, "rbClass1"},
                           {rbDept1, "rbDept1"}})
        w->setObjectName(QLatin1StringView(name));
    cmbPeriod1->addItems({u"月"_s, u"季度"_s, u"年"_s, u"起止日期"_s});
    const QDate today = QDate::currentDate();
    edtYear1->setRange(1900, 9999);
    edtYear1->setValue(today.year());
    edtYear1->setSuffix(u" 年"_s);
    // The month is set before showPeriodKind gives edtPart1 its range; the later range of 1 to 12
    // keeps it.
    edtPart1->setValue(today.month());
    for (QDateEdit *edit : {dtFrom1, dtTo1}) {
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
        edit->setCalendarPopup(true);
        edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 30));
    }
    dtFrom1->setDate(QDate(today.year(), 1, 1));
    dtTo1->setDate(today);
    rbClass1->setChecked(true);
    // The first item added to an empty combo is already current, so this call emits no change, and
    // showPeriodKind is called directly to set the editors.
    cmbPeriod1->setCurrentIndex(ByMonth);
    showPeriodKind();

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(u"期间"_s, this));
    for (QWidget *w : {static_cast<QWidget *>(cmbPeriod1), static_cast<QWidget *>(edtYear1), static_cast<QWidget *>(edtPart1),
                       static_cast<QWidget *>(dtFrom1), static_cast<QWidget *>(dtTo1)})
        band->addWidget(w);
    band->addSpacing(12);
    band->addWidget(rbClass1);
    band->addWidget(rbDept1);
    return band;
}

void TRollForwardFrm::showPeriodKind()
{
    const int kind = cmbPeriod1->currentIndex();
    edtYear1->setVisible(kind != ByDates);
    edtPart1->setVisible(kind == ByMonth || kind == ByQuarter);
    // Switching to quarters clamps the value: month 11 becomes quarter 4 because the range shrinks
    // to 1 to 4; switching back to months keeps the 4.
    edtPart1->setRange(1, kind == ByQuarter ? 4 : 12);
    edtPart1->setSuffix(kind == ByQuarter ? u" 季度"_s : u" 月"_s);
    dtFrom1->setVisible(kind == ByDates);
    dtTo1->setVisible(kind == ByDates);
}

std::pair<QDate, QDate> TRollForwardFrm::Period() const
{
    // The indices follow the order of the items added in buildBand, which matches TPeriodKind.
    switch (cmbPeriod1->currentIndex()) {
    case ByMonth:
        return TRollForward::Month(edtYear1->value(), edtPart1->value());
    case ByQuarter:
        return TRollForward::Quarter(edtYear1->value(), edtPart1->value());
    case ByYear:
        return TRollForward::Year(edtYear1->value());
    default:
        // The two dates are taken as they stand in the date edits.
        return {dtFrom1->date(), dtTo1->date()};
    }
}

QString TRollForwardFrm::build()
{
    const auto [from, to] = Period();
    // Class is the grouping unless the department button is checked.
    m_table->Build(from, to, rbDept1->isChecked() ? TRollForward::TBy::Department : TRollForward::TBy::Class);
    return m_table->Caption();
}

void TRollForwardFrm::Print()
{
    TProjRep rep;
    // The report gets the table's group rows rather than the grid's data set, under the name "d",
    // with the caption as m_Period.
    rep.AddDataSet(u"d"_s, m_table->GroupRows());
    rep.AddVariable(u"m_Period"_s, m_table->Caption());
    ShowPrintMenu(rep, ReportGroup);
}
