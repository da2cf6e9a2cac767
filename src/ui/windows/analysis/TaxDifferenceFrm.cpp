/*
 * Shows the yearly table of depreciation, amortisation and tax adjustments for the chosen year. A
 * year spin box in the band drives TTaxDifference::Build, whose data set the inherited grid shows
 * and whose caption build returns. Print hands that same data set and caption to the print menu of
 * the table's report group.
 */
#include "ui/windows/analysis/TaxDifferenceFrm.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/TaxDifference.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TTaxDifferenceFrm::TTaxDifferenceFrm(QWidget *parent)
    : TBookTableFrm(u"资产折旧、摊销及纳税调整明细表"_s, parent), edtYear1(new QSpinBox(this)), m_table(std::make_unique<TTaxDifference>())
{
    setObjectName(u"TaxDifferenceFrm"_s);
    resize(1000, 480);
    edtYear1->setObjectName(u"edtYear1"_s);
    edtYear1->setRange(1901, 9999);
    edtYear1->setValue(QDate::currentDate().year());
    edtYear1->setSuffix(u" 年度"_s);

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(u"年度"_s, this));
    band->addWidget(edtYear1);
    // The data set has to exist before setUp binds it to the grid.
    m_table->CreateDataSet();
    setUp(band, m_table->DataSet(), LayoutKey);
}

// The grid is let go of its data set before m_table, which owns it, is destroyed.
TTaxDifferenceFrm::~TTaxDifferenceFrm() { DBGrid1->SetDataSet(nullptr); }

QString TTaxDifferenceFrm::build()
{
    m_table->Build(edtYear1->value());
    return m_table->Caption();
}

void TTaxDifferenceFrm::Print()
{
    TProjRep rep;
    // Unlike the roll-forward form, the report prints the grid's own data set.
    rep.AddDataSet(u"d"_s, m_table->DataSet());
    rep.AddVariable(u"m_Period"_s, m_table->Caption());
    ShowPrintMenu(rep, ReportGroup);
}
