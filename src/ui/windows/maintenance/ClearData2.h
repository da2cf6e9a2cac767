#pragma once
#include "ui/framework/forms/ADlgFrm.h"
#include <QList>
#include <functional>

class QListWidget;

// The data-clearing window (数据清理): one check box per range; "确定" asks,
// hands one flag per range to the clear handler and closes when it cleared.
class TClearData2Frm : public TADlgFrm {
    Q_OBJECT
public:
    using TClearHandler = std::function<bool(const QList<bool> &flags)>;
    TClearData2Frm(const QStringList &ranges, const TClearHandler &clear, QWidget *parent = nullptr);

    QListWidget *CheckListBox1;

protected:
    bool CheckInput() override;

private:
    TClearHandler m_clear;
};

// Shows the window modally; true when the handler cleared something.
bool ShowClearData(const QStringList &ranges, const TClearData2Frm::TClearHandler &clear, QWidget *owner);
