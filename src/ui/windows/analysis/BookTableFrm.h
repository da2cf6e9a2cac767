#pragma once
#include "ui/framework/forms/WinFrm.h"

class QHBoxLayout;
class QPushButton;
class TDataSet;
class TTitle1Fra;
class TzoDBGrid;

// A window of one table of the books (增减变动表, 纳税调整明细表): its title, a band
// of the table's choices ending in 打开 and 功能, and the table's grid, whose
// menu prints it. Opened maximized.
class TBookTableFrm : public TWinFrm {
    Q_OBJECT
public:
    // Builds the table of the choices (打开), the pointer waiting meanwhile,
    // and names its period in the title.
    void Open();
    virtual void Print() = 0;

    TTitle1Fra *Title1;
    QPushButton *btnOpen1, *Button2;
    TzoDBGrid *DBGrid1;

protected:
    TBookTableFrm(const QString &title, QWidget *parent);
    // Lays out the title, `band` with 打开 and 功能 added at its end, and the
    // grid of `table`, which ends with its own 合计 row.
    void setUp(QHBoxLayout *band, TDataSet *table, int layoutKey);
    // Builds the table of the choices; returns its caption.
    virtual QString build() = 0;
    void showEvent(QShowEvent *event) override;

private:
    QString m_title;
};
