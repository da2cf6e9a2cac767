#pragma once
#include <QFrame>
#include <QPointer>

class QAbstractItemModel;
class QPushButton;
class TmainFrm;

// What to do first, shown over the main list while the ledger holds no
// asset at all: build the class tree (or load the national standard
// classification), the departments, add or import assets, or look at the
// demonstration ledger. Each button runs the main window's command and is
// enabled as that command is.
class TWelcomePanel : public QFrame {
    Q_OBJECT
public:
    explicit TWelcomePanel(TmainFrm &frm);
    // Shows the panel when the ledger has no asset, hides it otherwise.
    void Refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *commandButton(const QString &objectName, const QString &caption, const QString &actionName);
    void watchModel();

    TmainFrm &m_frm;
    QPointer<QAbstractItemModel> m_model;
};
