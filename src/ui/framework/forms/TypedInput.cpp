/*
 * Helps dialogs tell whether anything was typed and close drop-downs on Esc. Values takes a
 * snapshot of the editable entries under a widget. TEscapeGuard refills its snapshot each time the
 * program shows its window; when asked, it compares a fresh snapshot with the saved one and asks
 * before discarding any change.
 */
#include "ui/framework/forms/TypedInput.h"
#include "app/Prompter.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TypedInput {

QStringList Values(const QWidget *root)
{
    QStringList values;
    if (!root)
        return values;
    // Values are appended in findChildren order, so two snapshots of the same widget tree compare
    // item by item. Read-only text fields are skipped, combo boxes give both index and text, and
    // checkable buttons give 1 or 0.
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (const auto *e = qobject_cast<const QLineEdit *>(w); e && !e->isReadOnly())
            values.append(e->text());
        else if (const auto *c = qobject_cast<const QComboBox *>(w))
            values.append(QString::number(c->currentIndex()) + u'|' + c->currentText());
        else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
            values.append(s->text());
        else if (const auto *t = qobject_cast<const QPlainTextEdit *>(w); t && !t->isReadOnly())
            values.append(t->toPlainText());
        else if (const auto *r = qobject_cast<const QTextEdit *>(w); r && !r->isReadOnly())
            values.append(r->toPlainText());
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
            values.append(b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return values;
}

bool ClosePopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    // A drop-down list belongs to its box: the box closes it and keeps its text.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *box = qobject_cast<QComboBox *>(w); box && box->view() && box->view()->isVisible()) {
            box->hidePopup();
            return true;
        }
    // Any other popup, such as a menu, is closed directly.
    popup->close();
    return true;
}

bool MayDiscard(const QWidget *root, const QStringList &before)
{
    if (Values(root) == before)
        return true;
    return Prompter().OkCancelDestructive(TPrompter::Icon::Question, QStringLiteral("\r\n输入的内容尚未保存, 确定要放弃吗?\t"));
}

} // namespace TypedInput

TEscapeGuard::TEscapeGuard(QWidget *window, QWidget *entries) : QObject(window), m_entries(entries)
{
    setObjectName(QStringLiteral("EscapeGuard"));
    // Filtering the window's events lets the guard see its Show events.
    window->installEventFilter(this);
}

void TEscapeGuard::Fill() { m_filled = TypedInput::Values(m_entries); }

// Each show() starts anew (a dialog may be shown again); a window coming back
// from the task bar (a spontaneous show) keeps what was typed.
bool TEscapeGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && !event->spontaneous())
        Fill();
    return QObject::eventFilter(watched, event);
}

TEscapeGuard::TOutcome TEscapeGuard::Escape() const
{
    if (TypedInput::ClosePopup())
        return TOutcome::PopupClosed;
    // An Esc that closes a popup stops there; only a press with no popup open reaches the discard
    // check.
    return MayDiscard() ? TOutcome::Discard : TOutcome::Keep;
}

bool TEscapeGuard::MayDiscard() const { return TypedInput::MayDiscard(m_entries, m_filled); }
