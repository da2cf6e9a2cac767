#pragma once
#include "ui/framework/forms/ADlgFrm.h"

class QPlainTextEdit;

// "错误与缺陷报告": the report of an unexpected error, edited by the user and
// posted to the maker. It stays open when sending fails so that the user can retry.
class TBuggerFrm : public TADlgFrm {
    Q_OBJECT
public:
    TBuggerFrm(const QString &message, const QString &senderClass, QWidget *parent = nullptr);
    QString ReportText() const;

protected:
    void OkBtn1Click() override;

private:
    QPlainTextEdit *Memo1;
};
