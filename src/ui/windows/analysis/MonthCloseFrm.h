#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// 结账 / 反结账: the ledger's periods (start period, last closed month, next
// month to close), the closed months with who closed them and when, and the
// two buttons. Closing posts the month's depreciation; reopening removes it.
class TMonthCloseFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMonthCloseFrm(QWidget *parent = nullptr);

    QLabel *StateLabel;
    QTableWidget *ClosedGrid;
    QPushButton *CloseBtn, *ReopenBtn, *ExitBtn;

private:
    void refresh();
    void closeNext();
    void reopenLast();
};
