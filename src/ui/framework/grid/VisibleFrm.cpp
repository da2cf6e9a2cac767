/*
 * Shows one row per grid column with its caption, and a tick when the column is visible. Each row
 * keeps the column's index in its user data. A click flips the tick, and Items() reads the rows
 * back with their indexes.
 */
#include "ui/framework/grid/VisibleFrm.h"
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {
const QString Tick = QStringLiteral("√");
}

TxVisibleFrm::TxVisibleFrm(const RColItems &items, QWidget *parent) : TTwoColumnListFrm(QStringLiteral("列选择"), parent)
{
    setObjectName(QStringLiteral("xVisibleFrm"));
    btnUp->hide();
    btnDown->hide();
    lblNote->hide();
    for (const RColItem &item : items)
        AddRow(item.Caption, item.Visible ? Tick : QString())->setData(0, Qt::UserRole, item.Index);
    connect(List, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Toggle(List->indexOfTopLevelItem(item)); });
}

void TxVisibleFrm::Toggle(int row)
{
    if (QTreeWidgetItem *item = List->topLevelItem(row))
        item->setText(1, item->text(1) == Tick ? QString() : Tick);
}

RColItems TxVisibleFrm::Items() const
{
    RColItems items;
    for (int r = 0; r < List->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = List->topLevelItem(r);
        // Visibility is read from the tick text, so the second column's text is the only state a
        // row keeps.
        items.append({row->data(0, Qt::UserRole).toInt(), row->text(0), row->text(1) == Tick});
    }
    return items;
}
