#pragma once
#include "ui/framework/forms/WinFrm.h"
#include <QDate>
#include <optional>

class QGridLayout;
class QPushButton;
class QToolButton;
class TCachedQuery;
class TEdit;
class TKamoDBGrid;
class TzoDateTimePicker;

// What the change and repair report windows share: a search panel over a
// grid, the asset code with its picker, "查找", "重置", "功能 ▼" and printing
// the list through the report group of the window.
class TLedgerReportFrm : public TWinFrm {
    Q_OBJECT
public:
    TLedgerReportFrm(int reportGroup, QWidget *parent);

    virtual void SearchClick() = 0;
    virtual void ResetClick() = 0;
    // Prints the list when it is open; otherwise the grid's message.
    void PrintClick();
    // The exact asset when the code is the picked asset's, else 0.
    int PickedAssetId() const;

    TEdit *edtAssetCode1;
    QToolButton *btnWareClass1;
    QPushButton *SpeedButton1, *Button7, *Button1;
    TKamoDBGrid *DBGrid1;

protected:
    // Binds the grid to the window's list and adds "打印..." at the top of its menu.
    void AttachList(TCachedQuery &list, int layoutKey);
    QGridLayout *SearchGrid() const { return m_search; }
    // A date picker whose check box opens or closes its end of the range.
    TzoDateTimePicker *AddDateField(int row, int column, const char *name, const QString &caption);
    static std::optional<QDate> CheckedDate(const TzoDateTimePicker *picker);

private:
    int m_group;
    TCachedQuery *m_list = nullptr;
    QGridLayout *m_search;
};
