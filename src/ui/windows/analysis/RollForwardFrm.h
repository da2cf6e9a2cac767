#pragma once
#include "ledger/RegisterAsOf.h"
#include "ui/framework/forms/WinFrm.h"
#include <QDate>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TRollForward;
class TTitle1Fra;
class TzoDBGrid;

// 固定资产增减变动表: for a month, a quarter, a year or two dates, by class or by
// using department; printed through its report group, exported from the grid's menu.
class TRollForwardFrm : public TWinFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 17, ReportGroup = RegisterAsOf::RollForwardReportGroup;
    enum TPeriodKind { ByMonth = 0, ByQuarter, ByYear, ByDates };

    explicit TRollForwardFrm(QWidget *parent = nullptr);
    ~TRollForwardFrm() override;

    // The first and last day the choice names.
    std::pair<QDate, QDate> Period() const;
    // Builds the table of the chosen period and grouping (打开).
    void Open();
    void Print();
    TRollForward &Table() const { return *m_table; }

    TTitle1Fra *Title1;
    QComboBox *cmbPeriod1;
    QSpinBox *edtYear1, *edtPart1;
    QDateEdit *dtFrom1, *dtTo1;
    QRadioButton *rbClass1, *rbDept1;
    QPushButton *btnOpen1, *Button2;
    TzoDBGrid *DBGrid1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildBand();
    void showPeriodKind();

    std::unique_ptr<TRollForward> m_table;
};
