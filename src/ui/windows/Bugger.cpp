/*
 * Builds an error report from the given message and sender class, plus the object names of the
 * window and widget that were active, and puts its lines in an editable text box. On OK it posts
 * the text the user left there. A failed send shows the failure message and keeps the dialog open;
 * a successful one thanks the user and closes with Accepted.
 */
#include "ui/windows/Bugger.h"
#include "app/Prompter.h"
#include "extras/Httper.h"
#include "extras/ReportText.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QString objectNameOf(const QWidget *w) { return w ? w->objectName() : QString(); }
} // namespace

TBuggerFrm::TBuggerFrm(const QString &message, const QString &senderClass, QWidget *parent) : TADlgFrm(parent)
{
    // Taken before this window becomes the active one.
    Reports::RErrorReport error{message, senderClass, objectNameOf(QApplication::activeWindow()),
                                objectNameOf(QApplication::focusWidget())};
    setObjectName(u"BuggerFrm"_s);
    setWindowTitle(u"错误与缺陷报告"_s);
    auto *column = new QVBoxLayout(Body());
    Memo1 = new QPlainTextEdit(Body());
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setPlainText(Reports::ErrorReportLines(error).join(u'\n'));
    column->addWidget(Memo1);
    resize(560, 480);
}

QString TBuggerFrm::ReportText() const
{
    // Turns the box's \n line ends into CRLF for sending, so "a\nb" goes out as "a\r\nb".
    return Memo1->toPlainText().split(u'\n').join(u"\r\n"_s);
}

void TBuggerFrm::OkBtn1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString reply;
    const bool sent = Reports::SendText(ReportText(), reply); // never raises
    QApplication::restoreOverrideCursor();
    if (!sent) {
        ShowInfo(Reports::FailureMessage(reply));
        return; // stays open: the user may retry or cancel
    }
    ShowInfo(u"报告成功！我们会尽快处理并与您联系，谢谢！"_s);
    done(Accepted);
}
