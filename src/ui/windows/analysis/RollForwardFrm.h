#pragma once
#include "ledger/RegisterAsOf.h"
#include "ui/windows/analysis/BookTableFrm.h"
#include <QDate>
#include <memory>

class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QRadioButton;
class QSpinBox;
class TRollForward;

// 固定资产增减变动表: for a month, a quarter, a year or two dates, by class or by
// using department; printed through its report group, exported from the grid's menu.
class TRollForwardFrm : public TBookTableFrm {
    Q_OBJECT
public:
    static constexpr int LayoutKey = 17, ReportGroup = RegisterAsOf::RollForwardReportGroup;
    enum TPeriodKind { ByMonth = 0, ByQuarter, ByYear, ByDates };

    explicit TRollForwardFrm(QWidget *parent = nullptr);
    ~TRollForwardFrm() override;

    // The first and last day the choice names.
    std::pair<QDate, QDate> Period() const;
    void Print() override;
    TRollForward &Table() const { return *m_table; }

    QComboBox *cmbPeriod1;
    QSpinBox *edtYear1, *edtPart1;
    QDateEdit *dtFrom1, *dtTo1;
    QRadioButton *rbClass1, *rbDept1;

protected:
    QString build() override; // the table of the chosen period and grouping

private:
    QHBoxLayout *buildBand();
    void showPeriodKind();

    std::unique_ptr<TRollForward> m_table;
};
