/*
 * Turns a libpq keyword/value string into the program's connection string. pairs() splits the
 * string into keywords and values. ConnectionString then refuses URIs and unknown keywords, takes
 * the port from the string, PGPORT or 5432, and hands host, port, user, password and database to
 * TConfiger.
 */
#include "cli/PgConnInfo.h"
#include "app/Configer.h"
#include "cli/CliCommand.h"
#include <QHash>

using namespace Qt::StringLiterals;

namespace PgConnInfo {

namespace {

// The keyword/value pairs of `text`; a later repetition of a keyword wins, as in libpq.
QHash<QString, QString> pairs(const QString &text)
{
    QHash<QString, QString> result;
    const int n = int(text.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= n)
            return result;
        const int start = i;
        // A keyword ends at '=' or a blank, so "host = x" is read like "host=x". An empty keyword
        // such as in "=x" is rejected later as unknown.
        while (i < n && text[i] != u'=' && !text[i].isSpace())
            ++i;
        const QString keyword = text.mid(start, i - start);
        skipBlanks();
        if (i >= n || text[i] != u'=')
            throw EUsageError(u"连接参数“%1”后缺少“=”."_s.arg(keyword));
        ++i;
        skipBlanks();
        QString value;
        const bool quoted = i < n && text[i] == u'\'';
        if (quoted)
            ++i;
        bool closed = !quoted;
        while (i < n) {
            const QChar c = text[i];
            // An unquoted value ends at a blank; a quoted one ends at its closing quote, which is
            // consumed.
            if (quoted ? c == u'\'' : c.isSpace()) {
                closed = true;
                ++i;
                break;
            }
            // A backslash makes the next character literal, so 'a\'b' gives a'b. A backslash at
            // the very end is kept as it stands.
            if (c == u'\\' && i + 1 < n)
                ++i;
            value += text[i++];
        }
        // A quoted value that reaches the end of the text without its closing quote is a usage
        // error.
        if (!closed)
            throw EUsageError(u"连接参数 %1 的值缺少结尾的单引号."_s.arg(keyword));
        // insert replaces an earlier value, so the last repetition of a keyword wins.
        result.insert(keyword, value);
    }
}

} // namespace

QString ConnectionString(const QString &conninfo)
{
    if (conninfo.startsWith(u"postgresql://"_s) || conninfo.startsWith(u"postgres://"_s))
        throw EUsageError(u"--pg 的连接参数请写成 keyword=value 形式, 如 \"host=127.0.0.1 port=5432 dbname=assets user=zokamo\"."_s);
    const QHash<QString, QString> given = pairs(conninfo);
    static const QStringList known = {u"host"_s, u"hostaddr"_s, u"port"_s, u"dbname"_s, u"user"_s, u"password"_s};
    for (auto it = given.begin(); it != given.end(); ++it)
        if (!known.contains(it.key()))
            throw EUsageError(u"不支持连接参数“%1”; 可用的参数: %2."_s.arg(it.key(), known.join(u", "_s)));
    // A port given in the string wins over PGPORT, which wins over 5432.
    const QString portText = given.value(u"port"_s, qEnvironmentVariable("PGPORT", u"5432"_s));
    bool ok = false;
    const int port = portText.toInt(&ok);
    // Anything that is not an integer from 1 to 65535 is refused.
    if (!ok || port <= 0 || port > 65535)
        throw EUsageError(u"连接参数 port 的值“%1”不是有效的端口号."_s.arg(portText));
    // host falls back to hostaddr; keywords not given pass on as empty strings.
    return TConfiger::ServerConnectionString(given.value(u"host"_s, given.value(u"hostaddr"_s)), port, given.value(u"user"_s),
                                             given.value(u"password"_s), given.value(u"dbname"_s));
}

} // namespace PgConnInfo
