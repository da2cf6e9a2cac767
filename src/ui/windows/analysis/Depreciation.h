#pragma once
#include "ui/framework/forms/WinFrm.h"
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;
class TComboBox;
class TDepreciation;
class TDepreciationByYear;
class TDepreciationSummary;
class TTitle1Fra;
class TZoClientDataSet;
class TzoDBGrid;
class TzoEdit;

// The depreciation window (固定资产折旧表): the monthly table, the yearly
// table and the month-end summary by department and class, for a class and
// a using department. Each is built on 打开 and printed through its report group.
class TDepreciationFrm : public TWinFrm {
    Q_OBJECT
public:
    enum class TMode { Monthly, Yearly, Summary };
    static constexpr int MonthlyLayoutKey = 11, YearlyLayoutKey = 2, SummaryLayoutKey = 14;
    static constexpr int MonthlyReportGroup = 2, YearlyReportGroup = 10, SummaryReportGroup = 11;

    explicit TDepreciationFrm(QWidget *parent = nullptr);
    ~TDepreciationFrm() override;

    TMode Mode() const { return m_mode; }
    void SetMode(TMode mode);
    // Builds the table of the mode shown; a year or month that is no number raises EConvertError
    // and the table keeps its rows.
    void Open();
    void Print();

    TDepreciation &Monthly() const { return *m_monthly; }
    TDepreciationByYear &Yearly() const { return *m_yearly; }
    TDepreciationSummary &Summary() const { return *m_summary; }

    TTitle1Fra *Title1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    TComboBox *cmbAssetKind1, *cmbUseDept1;
    TzoEdit *Edit1, *Edit2;
    QLabel *Label2;
    QPushButton *Button1, *Button2;
    QStackedWidget *Pages1;
    QWidget *pnlMonth1, *pnlYear1, *pnlSummary1;
    TzoDBGrid *MonthGrid1, *YearGrid1, *SummaryGrid1;
    QProgressBar *ProgressBar1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildBand();
    void attach(TzoDBGrid *grid, TZoClientDataSet *table, int layoutKey, const QStringList &sums);
    void showProgress(int count, int position);
    TzoDBGrid *currentGrid() const;
    int typedInteger(const TzoEdit *edit) const;

    std::unique_ptr<TDepreciation> m_monthly;
    std::unique_ptr<TDepreciationByYear> m_yearly;
    std::unique_ptr<TDepreciationSummary> m_summary;
    TMode m_mode = TMode::Monthly;
    bool m_opened = false; // 打开 has built a table: a mode change builds the new one
};
