#pragma once
#include "ui/framework/forms/ADlgFrm.h"

class QPlainTextEdit;

// "错误与缺陷报告": the report of an unexpected error, edited by the user and
// posted to the maker. It stays open when sending fails so that the user can retry.
class TBuggerFrm : public TADlgFrm {
    Q_OBJECT
public:
    // Where the user was: the active window and the focused control, by
    // name (by class when unnamed).
    struct RPlace {
        QString Form, Control;
    };
    static RPlace CurrentPlace();

    // The place is taken as the window opens unless the caller took it earlier
    // (before a question box became the active window).
    TBuggerFrm(const QString &message, const QString &senderClass, QWidget *parent = nullptr);
    TBuggerFrm(const QString &message, const QString &senderClass, const RPlace &place, QWidget *parent = nullptr);
    QString ReportText() const;

protected:
    void OkBtn1Click() override;

private:
    QPlainTextEdit *Memo1;
};
