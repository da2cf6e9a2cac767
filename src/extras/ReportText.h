#pragma once
#include <QString>
#include <QStringList>

// The texts of error reports and feedback, composed for the maker's server.
namespace Reports {

// "%s Version %d.%d Build %d.%s": the distribution's name (PRETTY_NAME of
// os-release, else the kernel's name), the kernel's major and minor version,
// its patch level and the rest of its release text; "Unknown" when the
// release cannot be read.
QString SystemDescription(const QString &osRelease, const QString &kernelName, const QString &kernelRelease);
// The same for this machine (uname and /etc/os-release).
QString SystemDescription();

struct RErrorReport {
    QString Message;
    QString SenderClass;
    QString ActiveForm;
    QString ActiveControl;
};
// The report's lines: the facts of the error, then the questions for the user.
QStringList ErrorReportLines(const RErrorReport &error);

struct RFeedback {
    QString Company, Address, Zip, Linkman, LinkTel, Email, Note;
};
// Ten lines, each ended by "\r\n": the six contact fields, "Note", and the note between dash lines.
QString FeedbackText(const RFeedback &feedback);

// The maker's instant-messaging number and e-mail address ([report] qq and mail of cfg.ini).
QString MakerQQ();
QString MakerMail();
// The server's own text, or the standard failure message when it gave none:
// with no address set, that no report went out and where the address is set;
// the QQ number only when one is set.
QString FailureMessage(const QString &reply);

} // namespace Reports
