/*
 * Builds menus from outside: items, separators and given actions go into this menu or a submenu at
 * a chosen place. insertAt turns any index out of range, -1 included, into an append, so callers
 * never need to know the menu's current size.
 */
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/framework/application/Boundary.h"

TzoPopupMenu::TzoPopupMenu(QWidget *parent) : QMenu(parent) {}

void TzoPopupMenu::insertAt(QMenu *menu, QAction *action, int index)
{
    const QList<QAction *> items = menu->actions();
    if (index < 0 || index >= items.size())
        menu->addAction(action);
    else
        menu->insertAction(items[index], action);
}

QAction *TzoPopupMenu::AddActionItem(QAction *action, int index, QMenu *parent)
{
    insertAt(parent ? parent : this, action, index);
    return action;
}

QAction *TzoPopupMenu::AddItem(const QString &caption, bool atTop, std::function<void()> handler)
{
    // "-" is a separator line: without a text, which some styles would show as a heading.
    if (caption == QStringLiteral("-"))
        return AddSeparator(atTop ? 0 : -1);
    auto *action = new QAction(caption, this);
    // Without a handler, a click on the item calls nothing.
    if (handler)
        Boundary::Connect(action, &QAction::triggered, this, std::move(handler));
    insertAt(this, action, atTop ? 0 : -1);
    return action;
}

QAction *TzoPopupMenu::AddSeparator(int index, QMenu *parent)
{
    auto *action = new QAction(this);
    action->setSeparator(true);
    insertAt(parent ? parent : this, action, index);
    return action;
}
