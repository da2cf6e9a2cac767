/*
 * Builds the error report dialog and posts it. The message, the sender class and the window and
 * control in use form an error record, whose lines fill an editable text box. CurrentPlace names
 * the active window and the focused control; the short constructor calls it in its initializer,
 * before this dialog exists. OK posts the edited text and closes only when sending succeeds.
 */
#include "ui/windows/main/Bugger.h"
#include "app/Prompter.h"
#include "extras/Httper.h"
#include "extras/ReportText.h"
#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Returns an empty string for null and the class name for a widget that has no object name.
QString nameOf(const QWidget *w)
{
    if (!w)
        return QString();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
} // namespace

TBuggerFrm::RPlace TBuggerFrm::CurrentPlace() { return {nameOf(QApplication::activeWindow()), nameOf(QApplication::focusWidget())}; }

// Taken before this window becomes the active one.
TBuggerFrm::TBuggerFrm(const QString &message, const QString &senderClass, QWidget *parent)
    : TBuggerFrm(message, senderClass, CurrentPlace(), parent)
{
}

TBuggerFrm::TBuggerFrm(const QString &message, const QString &senderClass, const RPlace &place, QWidget *parent) : TADlgFrm(parent)
{
    const Reports::RErrorReport error{message, senderClass, place.Form, place.Control};
    setObjectName(u"BuggerFrm"_s);
    setWindowTitle(u"错误与缺陷报告"_s);
    auto *column = new QVBoxLayout(Body());
    Memo1 = new QPlainTextEdit(Body());
    Memo1->setObjectName(u"Memo1"_s);
    // The lines are joined with plain newlines for editing; ReportText converts them when the
    // report is sent.
    Memo1->setPlainText(Reports::ErrorReportLines(error).join(u'\n'));
    column->addWidget(Memo1);
    resize(560, 480);
}

// Rejoins the lines with CR LF, so "a\nb" is sent as "a\r\nb".
QString TBuggerFrm::ReportText() const { return Memo1->toPlainText().split(u'\n').join(u"\r\n"_s); }

void TBuggerFrm::OkBtn1Click()
{
    // The busy cursor covers only the blocking send and is restored before any message box
    // appears.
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
