#pragma once
#include "ledger/AssetWhere.h"
#include "ui/framework/forms/WinFrm.h"
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QChartView;
class QPieSeries;
class TCustomAssetSumset;
class TKamoDBGrid;
class TTitle1Fra;

// The composition analysis (资产构成分析): the assets of a search broken
// down by one dimension, as a table with column sums or as a pie of net value.
class TAssetsSumFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 4, ReportGroup = 7;

    explicit TAssetsSumFrm(QWidget *parent = nullptr);
    ~TAssetsSumFrm() override;

    const RAssetWhere &Where() const { return m_where; }
    // Replaces the conditions (the search window's choice) and shows their description.
    bool SetWhere(const RAssetWhere &where);
    // 确定: searches, summarizes by the chosen dimension and refills the chart.
    void Summarize();
    void ShowChart(bool chart);
    void Print();
    // Writes the chart as a PDF page when the name ends with ".pdf", else as a picture.
    void SaveChart(const QString &path);

    TCustomAssetSumset &Result() const { return *m_sum; }
    QPieSeries *Series() const { return m_series; }

    TTitle1Fra *Title1;
    QLineEdit *edtRange1;
    QPushButton *btnRange1;
    QComboBox *cmbItem1, *cmbShowType1;
    QPushButton *btnOk1, *Button2, *btnSaveChart1;
    QStackedWidget *Pages1;
    TKamoDBGrid *DBGrid1;
    QChartView *Chart1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openFinder();
    void saveChartAs();
    void fillChart(const QString &title);

    std::unique_ptr<TCustomAssetSumset> m_sum;
    RAssetWhere m_where;
    QPieSeries *m_series = nullptr;
};
