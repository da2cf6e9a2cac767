/*
 * Lists the clearing ranges as unchecked check boxes. CheckInput collects one flag per range in
 * list order, asks for confirmation showing the checked texts, and passes the flags to the clear
 * handler. ShowClearData runs the dialog modally and reports whether it ended accepted.
 */
#include "ui/windows/maintenance/ClearData2.h"
#include "app/Prompter.h"
#include "ui/framework/application/ZoApplication.h"
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TClearData2Frm::TClearData2Frm(const QStringList &ranges, const TClearHandler &clear, QWidget *parent) : TADlgFrm(parent), m_clear(clear)
{
    setObjectName(u"ClearData2Frm"_s);
    setWindowTitle(u"数据清理"_s);
    SetPlacement(TPlacement::CentreOnOwner);
    OkBtn1->setObjectName(u"Button1"_s);
    auto *layout = new QVBoxLayout(Body());
    layout->addWidget(new QLabel(u"请选择清除范围:"_s, Body()));
    CheckListBox1 = new QListWidget(Body());
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    for (const QString &text : ranges) {
        auto *item = new QListWidgetItem(text, CheckListBox1);
        // Without ItemIsUserCheckable the user could not tick the box.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(CheckListBox1);
    resize(513, 308);
}

bool TClearData2Frm::CheckInput()
{
    QList<bool> flags;
    QString list;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        const bool checked = CheckListBox1->item(i)->checkState() == Qt::Checked;
        flags.append(checked);
        if (checked)
            list = u"%1\r\n%2"_s.arg(list, CheckListBox1->item(i)->text());
    }
    if (list.isEmpty()) {
        Prompter().Message(TPrompter::Icon::Information, u"\r\n请选择您要清除的数据范围!\t"_s);
        return false;
    }
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n您确定要清除以下数据吗?\t\t\r\n%1"_s.arg(list)))
        return false;
    bool cleared = false;
    // An empty handler counts as not cleared. A throw inside the guarded call also leaves cleared
    // false, which keeps the dialog open.
    TZoApplication::Guard([&] { cleared = m_clear && m_clear(flags); });
    if (cleared)
        Prompter().Message(TPrompter::Icon::Information, u"\r\n数据清理完成,软件需要重新启动!\t"_s);
    return cleared;
}

bool ShowClearData(const QStringList &ranges, const TClearData2Frm::TClearHandler &clear, QWidget *owner)
{
    TClearData2Frm dlg(ranges, clear, owner);
    return dlg.exec() == QDialog::Accepted;
}
