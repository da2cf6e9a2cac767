#pragma once
#include <QComboBox>
#include <QPalette>
#include <QStringList>

// A choice box without automatic completion; Enter moves the focus and
// Delete returns a list-only box to no selection.
class TzoComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TzoComboBox(QWidget *parent = nullptr);

    // The selected item's text, "" when nothing is selected.
    QString SelectedText() const;
    // Selects the first item equal to `text`; none when there is no such item.
    void SelectText(const QString &text);
    // Replaces the items with `values`; when that leaves the list empty, the
    // lines of `fallback` are shown as items that cannot be chosen.
    void LoadItems(const QStringList &values, const QString &fallback);
    // The non-empty lines of a stored list ("\r\n", "\n" or "\r" between them).
    static QStringList Lines(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void dropCompleter();

    QPalette m_unfocused;
    bool m_focused = false;
};
