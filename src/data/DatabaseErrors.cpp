/*
 * Turns a failed database statement or connection into one user-facing Chinese sentence. KindOf
 * classifies the driver's text, and failing that its native code, against an ordered table of
 * signs. PlaceOf names the file or server from the connection string. Sentence words the failure
 * about that place. ForUser and UserMessage join the sentence with the original text, and leave
 * any unrecognised or non-database error's message as it stands.
 */
#include "data/DatabaseErrors.h"
#include "data/ConnectionString.h"
#include "data/DataContext.h"
#include "data/Database.h"
#include <QList>

using namespace Qt::StringLiterals;

namespace DatabaseErrors {

namespace {

// One recognisable failure: any listed text part or any listed native code identifies `kind`.
struct TSign {
    TKind kind;
    QList<QString> texts; // parts of the driver's text, in lower case
    QList<QString> codes; // native codes: SQLite result codes, PostgreSQL SQLSTATEs
};

// Checked in order: the first match names the failure.
const QList<TSign> &signs()
{
    // Built once, on first call. The order decides the kind only when one message matches parts
    // from more than one sign.
    static const QList<TSign> list = {
        {TKind::Damaged,
         {u"database disk image is malformed"_s, u"file is not a database"_s, u"file is encrypted or is not a database"_s},
         {u"11"_s, u"26"_s, u"XX001"_s, u"XX002"_s}},
        {TKind::DiskFull, {u"database or disk is full"_s, u"no space left on device"_s, u"could not extend file"_s}, {u"13"_s, u"53100"_s}},
        {TKind::ReadOnly, {u"attempt to write a readonly database"_s, u"read-only transaction"_s}, {u"8"_s, u"25006"_s}},
        {TKind::Busy,
         {u"database is locked"_s, u"database table is locked"_s, u"could not obtain lock"_s, u"lock timeout"_s},
         {u"5"_s, u"6"_s, u"55P03"_s}},
        {TKind::AuthFailed,
         {u"password authentication failed"_s, u"authentication failed"_s, u"no password supplied"_s, u"fe_sendauth"_s},
         {u"28P01"_s, u"28000"_s}},
        {TKind::Unreachable,
         {u"could not connect to server"_s, u"connection refused"_s, u"could not translate host name"_s, u"connection to server at"_s,
          u"server closed the connection unexpectedly"_s, u"no connection to the server"_s, u"timeout expired"_s},
         {u"08001"_s, u"08006"_s}},
        {TKind::Permission,
         {u"permission denied"_s, u"access permission denied"_s, u"unable to open database file"_s},
         {u"3"_s, u"14"_s, u"42501"_s}},
        {TKind::DiskError, {u"disk i/o error"_s}, {u"10"_s}},
    };
    return list;
}

} // namespace

// Every sign's texts are tried before any sign's codes, so a text match in a later sign beats a
// code match in an earlier one.
TKind KindOf(const QString &providerText, const QString &nativeCode)
{
    // The sign texts are stored in lower case, so lowering the driver's text makes the match
    // ignore case.
    const QString text = providerText.toLower();
    for (const TSign &s : signs())
        for (const QString &part : s.texts)
            if (text.contains(part))
                return s.kind;
    // SQLite's extended codes carry the primary code in their low byte.
    bool number = false;
    // For example, a native code of "266" masks to 266 & 0xff = 10, which the DiskError sign
    // lists. A non-numeric code such as a SQLSTATE is compared unchanged.
    const int code = nativeCode.toInt(&number);
    const QString primary = number ? QString::number(code & 0xff) : nativeCode;
    for (const TSign &s : signs())
        if (!primary.isEmpty() && s.codes.contains(primary))
            return s.kind;
    // Also reached when the code is empty, since an empty primary matches no sign.
    return TKind::Other;
}

QString PlaceOf(const QString &connectionString)
{
    const TConnectionString cs(connectionString);
    const QString source = cs.Value(u"Data Source"_s);
    // The provider name is compared without case. With Data Source "db" and Port "5432" the place
    // reads as "db:5432"; without a port, only the source is shown.
    if (cs.Value(u"Provider"_s).compare(u"PostgreSQL"_s, Qt::CaseInsensitive) == 0) {
        const QString port = cs.Value(u"Port"_s);
        return u"数据库服务器“%1”"_s.arg(port.isEmpty() ? source : source + u':' + port);
    }
    // With no data source at all, the sentence speaks of the ledger in general rather than naming
    // a file.
    return source.isEmpty() ? u"账套"_s : u"账套文件“%1”"_s.arg(source);
}

QString Sentence(TKind kind, const QString &place)
{
    // TKind::Other yields an empty string, which ForUser takes as "no common failure".
    switch (kind) {
    case TKind::Damaged:
        return u"%1已损坏, 无法读取. 请从最近的备份恢复账套."_s.arg(place);
    case TKind::Busy:
        return u"%1正被其他程序使用, 暂时无法读写. 请稍后再试."_s.arg(place);
    case TKind::DiskFull:
        return u"%1所在的磁盘已满, 修改没有保存. 请腾出磁盘空间后再试."_s.arg(place);
    case TKind::DiskError:
        return u"读写%1时磁盘出错, 磁盘可能已满或出现故障."_s.arg(place);
    case TKind::ReadOnly:
        return u"%1是只读的, 不能保存修改."_s.arg(place);
    case TKind::Permission:
        return u"没有打开或修改%1的权限. 请检查它的访问权限."_s.arg(place);
    case TKind::Unreachable:
        return u"无法连接%1. 请检查服务器是否已启动, 地址和端口是否正确, 网络是否通畅."_s.arg(place);
    case TKind::AuthFailed:
        return u"%1拒绝登录: 用户名或密码不正确."_s.arg(place);
    case TKind::Other:
        break;
    }
    return {};
}

QString ForUser(const EDatabaseError &error, const QString &place)
{
    // The driver's own text is preferred for classification because Message() also carries the
    // statement text after "\r\n".
    const QString provider = error.ProviderMessage().isEmpty() ? error.Message() : error.ProviderMessage();
    const QString sentence = Sentence(KindOf(provider, error.NativeCode()), place);
    if (sentence.isEmpty())
        return error.Message();
    // A failed connection keeps its heading, the sentence says why.
    static const QString connecting = u"连接时失败,提示如下:"_s;
    // A failed connection's message starts with this heading. The heading is kept on the first
    // line, and the detail shows only the driver's text.
    if (error.Message().trimmed().startsWith(connecting))
        return connecting + u"\r\n"_s + sentence + u"\r\n\r\n详细信息: "_s + provider.trimmed();
    // Every other failure puts the sentence first and the whole original message, statement
    // included, as the detail.
    return sentence + u"\r\n\r\n详细信息: "_s + error.Message().trimmed();
}

QString UserMessage(const EZoError &error)
{
    const auto *database = dynamic_cast<const EDatabaseError *>(&error);
    if (!database)
        return error.Message();
    // Without a current data context, PlaceOf gets an empty string and the sentence uses the
    // generic ledger wording.
    TDataContext *context = TDataContext::Current();
    return ForUser(*database, PlaceOf(context ? context->Database().ConnectionString() : QString()));
}

} // namespace DatabaseErrors
