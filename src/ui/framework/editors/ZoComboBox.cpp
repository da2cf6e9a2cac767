#include "ui/framework/editors/ZoComboBox.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/editors/ZoKeys.h"
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardItemModel>

TzoComboBox::TzoComboBox(QWidget *parent) : QComboBox(parent) { setInsertPolicy(QComboBox::NoInsert); }

QString TzoComboBox::SelectedText() const
{
    if (currentIndex() < 0 || !(model()->flags(model()->index(currentIndex(), modelColumn())) & Qt::ItemIsEnabled))
        return QString();
    return itemText(currentIndex());
}

void TzoComboBox::SelectText(const QString &text) { setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive)); }

QStringList TzoComboBox::Lines(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
}

void TzoComboBox::LoadItems(const QStringList &values, const QString &fallback)
{
    clear();
    addItems(values);
    if (count() > 0)
        return;
    // The fallback lines tell the user where the values come from: they are
    // shown, never chosen, so they never become a value.
    addItems(Lines(fallback));
    if (auto *items = qobject_cast<QStandardItemModel *>(model()))
        for (int i = 0; i < items->rowCount(); ++i)
            items->item(i)->setFlags(Qt::NoItemFlags);
    setCurrentIndex(-1);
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
    // A closed box has nothing to cancel: Esc is the window's (an editable
    // QComboBox would keep it, and the window could never be left by Esc).
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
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
