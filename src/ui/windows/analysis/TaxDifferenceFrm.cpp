#include "ui/windows/analysis/TaxDifferenceFrm.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/TaxDifference.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTaxDifferenceFrm::TTaxDifferenceFrm(QWidget *parent)
    : TWinFrm(parent), Title1(new TTitle1Fra(this)), edtYear1(new QSpinBox(this)), btnOpen1(new QPushButton(u"打开"_s, this)),
      Button2(new QPushButton(u"功能 ▼"_s, this)), DBGrid1(new TzoDBGrid(this)), m_table(std::make_unique<TTaxDifference>())
{
    setObjectName(u"TaxDifferenceFrm"_s);
    setWindowTitle(u"资产折旧、摊销及纳税调整明细表"_s);
    resize(1000, 480);
    Title1->LblTitle1->setText(u"资产折旧、摊销及纳税调整明细表"_s);
    edtYear1->setObjectName(u"edtYear1"_s);
    btnOpen1->setObjectName(u"btnOpen1"_s);
    Button2->setObjectName(u"Button2"_s);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    edtYear1->setRange(1901, 9999);
    edtYear1->setValue(QDate::currentDate().year());
    edtYear1->setSuffix(u" 年度"_s);

    auto *band = new QHBoxLayout;
    band->setContentsMargins(8, 4, 8, 4);
    band->addWidget(new QLabel(u"年度"_s, this));
    band->addWidget(edtYear1);
    band->addWidget(btnOpen1);
    band->addWidget(Button2);
    band->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Title1);
    layout->addLayout(band);
    layout->addWidget(DBGrid1, 1);

    m_table->CreateDataSet();
    DBGrid1->SetDataSet(m_table->DataSet());
    DBGrid1->SetLayoutId(LayoutKey);
    DBGrid1->SetFooterVisible(false); // the 合计 is the table's last row
    DBGrid1->PopupMenuZo()->AddItem(u"-"_s, true, {});
    DBGrid1->PopupMenuZo()->AddItem(u"打印"_s, true, [this] { Print(); });

    Boundary::Connect(btnOpen1, &QPushButton::clicked, this, [this] { Open(); });
    connect(Button2, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(Button2); });
}

TTaxDifferenceFrm::~TTaxDifferenceFrm() { DBGrid1->SetDataSet(nullptr); }

void TTaxDifferenceFrm::Open()
{
    setCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([this] { unsetCursor(); });
    m_table->Build(edtYear1->value());
    Title1->LblTitle1->setText(u"资产折旧、摊销及纳税调整明细表  "_s + m_table->Caption());
}

void TTaxDifferenceFrm::Print()
{
    TProjRep rep;
    rep.AddDataSet(u"d"_s, m_table->DataSet());
    rep.AddVariable(u"m_Period"_s, m_table->Caption());
    ShowPrintMenu(rep, ReportGroup);
}

void TTaxDifferenceFrm::showEvent(QShowEvent *event)
{
    TWinFrm::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
}
