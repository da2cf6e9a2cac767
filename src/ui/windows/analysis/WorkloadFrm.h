#pragma once
#include "ledger/Periods.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// 工作量录入: the 工作量法 assets depreciated in a month, with their unit,
// total workload and the workload done before the month, and the month's
// workload to type in. 保存 stores the month's column in one transaction; a
// workbook (资产编码, 工作量) can be imported instead. A closed month is shown
// but cannot be changed.
class TWorkloadFrm : public QDialog {
    Q_OBJECT
public:
    explicit TWorkloadFrm(QWidget *parent = nullptr);

    // The columns of WorkloadGrid.
    enum TColumn { CodeCol, NameCol, UnitCol, TotalCol, DoneCol, AmountCol };
    QSpinBox *edtYear1, *edtMonth1;
    QLabel *StateLabel;
    QTableWidget *WorkloadGrid;
    QPushButton *SaveBtn, *ImportBtn, *ExitBtn;

    RPeriod Month() const;
    // Shows the month's assets again as the ledger holds them.
    void Reload();

private:
    void save();
    void import();
};
