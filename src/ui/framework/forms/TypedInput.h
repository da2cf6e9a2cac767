#pragma once
#include <QObject>
#include <QStringList>

class QWidget;

// What Esc does in an entry window: it first closes an open drop-down (and
// nothing else); then the window may go, after a question when something
// was typed since the window was filled.
namespace TypedInput {
// The values of every entry control under `root`, in a fixed order.
QStringList Values(const QWidget *root);
// Closes the open drop-down list or popup; false when none was open.
bool ClosePopup();
// True when nothing differs from `before`, or the user agrees to lose it.
bool MayDiscard(const QWidget *root, const QStringList &before);
} // namespace TypedInput

// Esc of one window: knows the entries of `entries` as they were filled
// (each time the window is shown, or after Fill()).
class TEscapeGuard : public QObject {
    Q_OBJECT
public:
    TEscapeGuard(QWidget *window, QWidget *entries);
    // The entries as they are now count as filled.
    void Fill();
    // What Esc does now: close the open drop-down, or let the window discard
    // its entries (after a question when something was typed), or keep it.
    enum class TOutcome { PopupClosed, Discard, Keep };
    TOutcome Escape() const;
    // What a cancel button does: true when nothing was typed or the user
    // agrees to discard it.
    bool MayDiscard() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_entries;
    QStringList m_filled;
};
