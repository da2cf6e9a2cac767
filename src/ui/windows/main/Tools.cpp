/*
 * Lists the Tools-menu links and opens TToolEditorFrm to create or edit one, or deletes one. Each
 * list item shows a link title and keeps its Id under Qt::UserRole. The edit and delete handlers
 * read that Id back to load the link, while readLinks rebuilds the whole list from TLinkSet.
 */
#include "ui/windows/main/Tools.h"
#include "app/Prompter.h"
#include "extras/Link.h"
#include "ui/windows/main/ToolEditor.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TToolsFrm::TToolsFrm(QWidget *parent) : TAInfoDlgFrm(parent)
{
    setObjectName(u"ToolsFrm"_s);
    setWindowTitle(u"工具菜单设置"_s);
    auto *column = new QVBoxLayout(Body());
    auto *row = new QHBoxLayout;
    column->addLayout(row, 1);
    lstLinks1 = new QListWidget(Body());
    lstLinks1->setObjectName(u"lstLinks1"_s);
    row->addWidget(lstLinks1, 1);
    auto *buttons = new QVBoxLayout;
    row->addLayout(buttons);
    auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, Body());
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnNew1 = button("btnNew1", u"创建新链接..."_s);
    btnProp1 = button("btnProp1", u"属性..."_s);
    btnDelete1 = button("btnDelete1", u"删除(&D)"_s);
    buttons->addStretch();
    for (const QString &note :
         {u"要新建链接，请单击“创建新链接”按钮。"_s, u"要删除或修改项目，请先选定列表中的项目，然后单击“删除”或“属性”按钮"_s}) {
        auto *label = new QLabel(note, Body());
        label->setWordWrap(true);
        column->addWidget(label);
    }
    connect(btnNew1, &QPushButton::clicked, this, &TToolsFrm::btnNew1Click);
    connect(btnProp1, &QPushButton::clicked, this, &TToolsFrm::btnProp1Click);
    // A double-click takes the same path as the properties button, including the selection check.
    connect(lstLinks1, &QListWidget::itemDoubleClicked, this, &TToolsFrm::btnProp1Click);
    connect(btnDelete1, &QPushButton::clicked, this, &TToolsFrm::btnDelete1Click);
    readLinks();
    resize(480, 320);
}

void TToolsFrm::readLinks()
{
    lstLinks1->clear();
    TLinkSet links;
    TDataSet *ds = links.DataSet();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Passing the list as parent appends the item; the Id stored with it is what the handlers
        // load later.
        auto *item = new QListWidgetItem(links.TitleFld->AsString(), lstLinks1);
        item->setData(Qt::UserRole, links.IdFld->AsInteger());
    }
}

QListWidgetItem *TToolsFrm::selectedItem()
{
    QListWidgetItem *item = lstLinks1->currentItem();
    // A current item that is not selected counts as no choice.
    if (!item || !item->isSelected()) {
        Prompter().Message(TPrompter::Icon::Information, u"请先从列表中选中一个项目再操作."_s);
        return nullptr;
    }
    return item;
}

void TToolsFrm::btnNew1Click()
{
    TToolEditorFrm editor(-1, this);
    // The new link's Id is not known here, so the whole list is read again.
    if (editor.exec() == Accepted)
        readLinks();
}

void TToolsFrm::btnProp1Click()
{
    QListWidgetItem *item = selectedItem();
    if (!item)
        return;
    TToolEditorFrm editor(item->data(Qt::UserRole).toInt(), this);
    // Only the title shows in the list, so the item is updated in place.
    if (editor.exec() == Accepted)
        item->setText(editor.Link().Title);
}

void TToolsFrm::btnDelete1Click()
{
    QListWidgetItem *item = selectedItem();
    if (!item || !ConfirmDelete(item->text()))
        return;
    TLink link;
    // If the link no longer loads, the item is still removed from the list.
    if (link.Load(item->data(Qt::UserRole).toInt()))
        link.Delete();
    delete item;
}
