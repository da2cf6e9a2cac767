#include "ui/framework/editors/ZoComboBox.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/editors/ZoKeys.h"
#include <QKeyEvent>
#include <QRegularExpression>

TzoComboBox::TzoComboBox(QWidget *parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
}

QString TzoComboBox::SelectedText() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TzoComboBox::SelectText(const QString &text)
{
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TzoComboBox::LoadItems(const QStringList &values, const QString &fallback)
{
    clear();
    addItems(values);
    if (count() == 0)
        addItems(fallback.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts));
}

// Qt gives every editable box an inline completer (also when it becomes
// editable later); the box completes nothing on its own.
void TzoComboBox::dropCompleter()
{
    if (isEditable() && completer())
        setCompleter(nullptr);
}

void TzoComboBox::showEvent(QShowEvent *event)
{
    dropCompleter();
    QComboBox::showEvent(event);
}

void TzoComboBox::keyPressEvent(QKeyEvent *event)
{
    dropCompleter();
    if (ZoKeys::IsEnter(event)) {
        ZoKeys::MoveFocus(this, event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Delete && !isEditable())
        setCurrentIndex(-1);
}

// An editable box paints its text area in the base colour, a list-only box
// its face in the button colour: both take the focus colour.
void TzoComboBox::focusInEvent(QFocusEvent *event)
{
    dropCompleter();
    if (!m_focused) {
        m_unfocused = palette();
        m_focused = true;
    }
    QPalette p = m_unfocused;
    p.setColor(QPalette::Base, ZoColors::Aqua());
    p.setColor(QPalette::Button, ZoColors::Aqua());
    setPalette(p);
    QComboBox::focusInEvent(event);
}

void TzoComboBox::focusOutEvent(QFocusEvent *event)
{
    if (m_focused) {
        setPalette(m_unfocused);
        m_focused = false;
    }
    QComboBox::focusOutEvent(event);
}
