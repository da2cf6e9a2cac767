/*
 * Makes Tab move the focus instead of inserting a tab character, paints yellow when read-only or
 * aqua when editable on focus-in, and paints white on leaving.
 */
#include "ui/framework/editors/ZoMemo.h"
#include "ui/framework/editors/ZoColors.h"

TzoMemo::TzoMemo(QWidget *parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

void TzoMemo::focusInEvent(QFocusEvent *event)
{
    ZoColors::SetBackground(this, isReadOnly() ? ZoColors::Yellow() : ZoColors::Aqua());
    QPlainTextEdit::focusInEvent(event);
}

void TzoMemo::focusOutEvent(QFocusEvent *event)
{
    ZoColors::SetBackground(this, ZoColors::White());
    QPlainTextEdit::focusOutEvent(event);
}
