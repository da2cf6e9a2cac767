/*
 * Composes the texts sent to the maker's server: the machine's system description, the error
 * report lines, the feedback text and the message shown when sending fails. SystemDescription
 * combines uname with the os-release file. The contact number and address come from the [report]
 * section of the configuration, read again each time they are asked for.
 */
#include "extras/ReportText.h"
#include "app/Company.h"
#include "app/Configer.h"
#include "app/Identity.h"
#include "extras/Httper.h"
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <sys/utsname.h>

using namespace Qt::StringLiterals;

namespace Reports {

namespace {
// Takes the first line of the form KEY=value for `key` and gives an empty text when no line has
// it. For example, NAME="Some Linux" gives Some Linux.
QString osReleaseValue(const QString &osRelease, const QString &key)
{
    for (const QString &line : osRelease.split(u'\n')) {
        if (!line.startsWith(key + u'='))
            continue;
        QString value = line.mid(key.size() + 1).trimmed();
        // The length check keeps a lone quote from being stripped to nothing. Stripping happens
        // only when the same quote character opens and closes the value.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString iniValue(const QString &key) { return TConfiger::OpenIni().ReadString(u"report"_s, key); }
} // namespace

QString SystemDescription(const QString &osRelease, const QString &kernelName, const QString &kernelRelease)
{
    // The release must start with major.minor; the patch is optional, and one separator is dropped
    // before the rest. For example, "3.2.1-x" gives major 3, minor 2, patch 1, rest "x", so the
    // text reads "Version 3.2 Build 1.x". For "3.2" the patch is empty and prints as 0.
    static const QRegularExpression version(u"^(\\d+)\\.(\\d+)(?:\\.(\\d+))?[-.+_~]?(.*)$"_s);
    const QRegularExpressionMatch m = version.match(kernelRelease.trimmed());
    // A release that does not start with digits, a dot and digits gives "Unknown", even when
    // os-release names the system.
    if (!m.hasMatch())
        return u"Unknown"_s;
    QString name = osReleaseValue(osRelease, u"PRETTY_NAME"_s);
    if (name.isEmpty())
        name = osReleaseValue(osRelease, u"NAME"_s);
    // The name falls back in order from PRETTY_NAME to NAME to the kernel's own name.
    if (name.isEmpty())
        name = kernelName;
    return u"%1 Version %2.%3 Build %4.%5"_s.arg(name)
        .arg(m.captured(1).toInt())
        .arg(m.captured(2).toInt())
        .arg(m.captured(3).toInt())
        .arg(m.captured(4));
}

QString SystemDescription()
{
    utsname u{};
    if (uname(&u) != 0)
        return u"Unknown"_s;
    QString osRelease;
    // /etc/os-release is preferred. When neither file opens, the text stays empty and the kernel's
    // name is used.
    for (const char *path : {"/etc/os-release", "/usr/lib/os-release"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly)) {
            osRelease = QString::fromUtf8(f.readAll());
            break;
        }
    }
    return SystemDescription(osRelease, QString::fromUtf8(u.sysname), QString::fromUtf8(u.release));
}

QStringList ErrorReportLines(const RErrorReport &error)
{
    const QString rule = u"========================================="_s;
    const QString dashes = u"-----------------------------------------"_s;
    return {u"运行期异常："_s,
            rule,
            u"ProductName：      "_s + ZoIdentity::AppTitle(),
            u"ProductVersion：   "_s + ZoIdentity::AppEdition() + u' ' + ZoIdentity::AppBuild(),
            u"OS：               "_s + SystemDescription(),
            u"CompanyName：      "_s + CurrentCompany().CompanyName,
            u"ActiveForm：       "_s + error.ActiveForm,
            u"ActiveControl：    "_s + error.ActiveControl,
            u"ExceptionClass：   "_s + error.SenderClass,
            u"ExceptionDescribe："_s + error.Message,
            u"ExceptionTime：    "_s + QDateTime::currentDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s),
            rule,
            QString(),
            u"请您选择描述以下问题："_s,
            dashes,
            u"1.出现以异常时,您曾做过哪些操作?"_s,
            u"2.您认为是什么原因导致此异常的发生?"_s,
            u"3.此异常是否经常发生,是否有规律性?"_s,
            u"4.以及其他您需要描述的问题："_s,
            QString(),
            u"请留下联系方式,以便我们能及时与您联系并请教："_s,
            dashes,
            u"电话："_s,
            u"电子邮件："_s,
            u"QQ："_s,
            u"MSN："_s};
}

QString FeedbackText(const RFeedback &f)
{
    // Both separator lines are 45 dashes long.
    const QString dashes(45, u'-');
    const QStringList lines = {u"      Company: "_s + f.Company,
                               u"      Address: "_s + f.Address,
                               u"          Zip: "_s + f.Zip,
                               u"      Linkman: "_s + f.Linkman,
                               u"      LinkTel: "_s + f.LinkTel,
                               u"        Email: "_s + f.Email,
                               u"         Note: "_s,
                               dashes,
                               f.Note,
                               dashes};
    QString text;
    for (const QString &line : lines)
        text += line + u"\r\n"_s;
    return text;
}

QString MakerQQ() { return iniValue(u"qq"_s); }
QString MakerMail() { return iniValue(u"mail"_s); }

QString FailureMessage(const QString &reply)
{
    // Post leaves `reply` empty on every failure of its own, so a non-empty reply is the server's
    // answer and is shown unchanged.
    if (!reply.isEmpty())
        return reply;
    // Nothing was sent at all: say so, and where the address goes.
    if (Endpoint().isEmpty())
        return u"没有设置接收报告的网址, 报告没有发送.\r\n请在数据目录的 cfg.ini 中 [report] 一节写上 url=网址 (qq= 和 mail= 写联系方式)."_s;
    // A QQ number is named only when one is set.
    if (MakerQQ().isEmpty())
        return u"对不起,发送失败,请检查网络后重试."_s;
    // MakerQQ reads the configuration again here, so the number shown is the one stored at this
    // moment.
    return u"对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系"_s + MakerQQ() + u"."_s;
}

} // namespace Reports
