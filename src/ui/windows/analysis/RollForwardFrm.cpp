#include "ui/windows/analysis/RollForwardFrm.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/RollForward.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TRollForwardFrm::TRollForwardFrm(QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), cmbPeriod1(new QComboBox(this)), edtYear1(new QSpinBox(this)),
      edtPart1(new QSpinBox(this)), dtFrom1(new QDateEdit(this)), dtTo1(new QDateEdit(this)),
      rbClass1(new QRadioButton(u"按类别"_s, this)), rbDept1(new QRadioButton(u"按部门"_s, this)),
      btnOpen1(new QPushButton(u"打开"_s, this)), Button2(new QPushButton(u"功能 ▼"_s, this)), DBGrid1(new TzoDBGrid(this)),
      m_table(std::make_unique<TRollForward>())
{
    setObjectName(u"RollForwardFrm"_s);
    setWindowTitle(u"固定资产增减变动表"_s);
    resize(1000, 600);
    Title1->LblTitle1->setText(u"固定资产增减变动表"_s);
    buildBand();

    m_table->CreateDataSet();
    DBGrid1->SetDataSet(m_table->DataSet());
    DBGrid1->SetLayoutId(LayoutKey);
    DBGrid1->SetFooterVisible(false); // the 合计 is the table's last row
    DBGrid1->PopupMenuZo()->AddItem(u"-"_s, true, {});
    DBGrid1->PopupMenuZo()->AddItem(u"打印"_s, true, [this] { Print(); });

    connect(cmbPeriod1, &QComboBox::currentIndexChanged, this, [this] { showPeriodKind(); });
    Boundary::Connect(btnOpen1, &QPushButton::clicked, this, [this] { Open(); });
    connect(Button2, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button2); });
}

TRollForwardFrm::~TRollForwardFrm() { DBGrid1->SetDataSet(nullptr); }

void TRollForwardFrm::buildBand()
{
    for (auto [w, name] : {std::pair<QWidget *, const char *>{cmbPeriod1, "cmbPeriod1"}, {edtYear1, "edtYear1"}, {edtPart1, "edtPart1"},
                           {dtFrom1, "dtFrom1"}, {dtTo1, "dtTo1"}, {rbClass1, "rbClass1"}, {rbDept1, "rbDept1"},
                           {btnOpen1, "btnOpen1"}, {Button2, "Button2"}, {DBGrid1, "DBGrid1"}})
        w->setObjectName(QLatin1StringView(name));
    cmbPeriod1->addItems({u"月"_s, u"季度"_s, u"年"_s, u"起止日期"_s});
    const QDate today = QDate::currentDate();
    edtYear1->setRange(1900, 9999);
    edtYear1->setValue(today.year());
    edtYear1->setSuffix(u" 年"_s);
    edtPart1->setValue(today.month());
    for (QDateEdit *edit : {dtFrom1, dtTo1}) {
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
        edit->setCalendarPopup(true);
        edit->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 30));
    }
    dtFrom1->setDate(QDate(today.year(), 1, 1));
    dtTo1->setDate(today);
    rbClass1->setChecked(true);
    cmbPeriod1->setCurrentIndex(ByMonth);
    showPeriodKind();

    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(new QLabel(u"期间"_s, this));
    for (QWidget *w : {static_cast<QWidget *>(cmbPeriod1), static_cast<QWidget *>(edtYear1), static_cast<QWidget *>(edtPart1),
                       static_cast<QWidget *>(dtFrom1), static_cast<QWidget *>(dtTo1)})
        band->addWidget(w);
    band->addSpacing(12);
    band->addWidget(rbClass1);
    band->addWidget(rbDept1);
    band->addWidget(btnOpen1);
    band->addWidget(Button2);
    band->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(DBGrid1, 1);
}

void TRollForwardFrm::showPeriodKind()
{
    const int kind = cmbPeriod1->currentIndex();
    edtYear1->setVisible(kind != ByDates);
    edtPart1->setVisible(kind == ByMonth || kind == ByQuarter);
    edtPart1->setRange(1, kind == ByQuarter ? 4 : 12);
    edtPart1->setSuffix(kind == ByQuarter ? u" 季度"_s : u" 月"_s);
    dtFrom1->setVisible(kind == ByDates);
    dtTo1->setVisible(kind == ByDates);
}

std::pair<QDate, QDate> TRollForwardFrm::Period() const
{
    switch (cmbPeriod1->currentIndex()) {
    case ByMonth:
        return TRollForward::Month(edtYear1->value(), edtPart1->value());
    case ByQuarter:
        return TRollForward::Quarter(edtYear1->value(), edtPart1->value());
    case ByYear:
        return TRollForward::Year(edtYear1->value());
    default:
        return {dtFrom1->date(), dtTo1->date()};
    }
}

void TRollForwardFrm::Open()
{
    const auto [from, to] = Period();
    setCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([this] { unsetCursor(); });
    m_table->Build(from, to, rbDept1->isChecked() ? TRollForward::TBy::Department : TRollForward::TBy::Class);
    Title1->LblTitle1->setText(u"固定资产增减变动表  "_s + m_table->Caption());
}

void TRollForwardFrm::Print()
{
    TProjRep rep;
    rep.AddDataSet(u"d"_s, m_table->GroupRows());
    rep.AddVariable(u"m_Period"_s, m_table->Caption());
    ShowPrintMenu(rep, ReportGroup);
}

void TRollForwardFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}
