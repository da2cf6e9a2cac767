/*
 * The core of the command-line tool: the command registry, argument decoding, and parsing against
 * each command's own options plus --database and --pg. It also builds the usage text and connects
 * to the ledger. Parse returns a TCliArgs that the run functions query, and Connect must come
 * before any ledger work.
 */
#include "cli/CliCommand.h"
#include "app/Configer.h"
#include "app/Startup.h"
#include "cli/PgConnInfo.h"
#include "data/FieldRules.h"
#include "data/RecordSet.h"
#include "maintenance/LedgerCatchUp.h"
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdio>

using namespace Qt::StringLiterals;

QList<TCliCommand> &CliCommands()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers find it ready.
    static QList<TCliCommand> commands;
    return commands;
}

// `def` is returned only when the option is absent. A value that is given must parse and lie in
// [min, max]: --month 13 with range 1 to 12 throws.
int TCliArgs::Integer(const QString &option, int def, int min, int max) const
{
    if (!Has(option))
        return def;
    const QString text = Value(option);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < min || value > max)
        throw EUsageError(u"选项 %1 的值“%2”无效, 应为 %3 到 %4 之间的整数."_s.arg(option, text).arg(min).arg(max));
    return value;
}

QDate TCliArgs::Date(const QString &option) const
{
    if (!Has(option))
        return {};
    const QString text = Value(option);
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    // Impossible dates such as 2024-02-30 fail isValid. Years outside FieldRules' range are
    // rejected as well.
    if (!date.isValid() || date.year() < FieldRules::FirstYear || date.year() > FieldRules::LastYear)
        throw EUsageError(u"选项 %1 的值“%2”不是有效的日期, 应写作 yyyy-mm-dd."_s.arg(option, text));
    return date;
}

namespace Cli {

namespace {

const QList<TCliOption> &connectionOptions()
{
    static const QList<TCliOption> options = {{u"--database"_s, u"FILE"_s}, {u"--pg"_s, u"CONNINFO"_s}};
    return options;
}

const TCliOption *findOption(const TCliCommand &command, const QString &name)
{
    // The command's own options are searched first, then the connection options, so every command
    // accepts --database and --pg.
    for (const QList<TCliOption> *list : {&command.Options, &connectionOptions()})
        for (const TCliOption &o : *list)
            if (o.Name == name)
                return &o;
    return nullptr;
}

// The bytes of an argument as a message can show them: invalid bytes as \xHH.
QString shownBytes(const QByteArray &bytes)
{
    QString shown;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x80 are shown as characters and others as escapes: byte 0xE9 becomes
        // "\xe9".
        shown += b < 0x80 ? QString(QChar(char16_t(b))) : u"\\x%1"_s.arg(b, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QStringList DecodeArguments(int argc, char **argv)
{
    QStringList args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // A new decoder per argument keeps one argument's error state from carrying over to the
        // next.
        QStringDecoder decoder(QStringDecoder::System);
        const QString text = decoder(bytes);
        if (decoder.hasError())
            throw EUsageError(
                u"参数“%1”不是本系统编码(%2)的有效文本, 不能使用."_s.arg(shownBytes(bytes), QString::fromLatin1(decoder.name())));
        args.append(text);
    }
    return args;
}

TCliArgs Parse(const TCliCommand &command, const QStringList &words)
{
    TCliArgs args;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (!word.startsWith(u"--"_s))
            throw EUsageError(u"多余的参数“%1”."_s.arg(word));
        QString name = word, value;
        const int eq = int(word.indexOf(u'='));
        if (eq > 0) { // "--keyword=VALUE" also gives a value that starts with "--"
            name = word.left(eq);
            value = word.mid(eq + 1);
        }
        const TCliOption *option = findOption(command, name);
        if (!option)
            throw EUsageError(u"命令 %1 没有选项“%2”."_s.arg(command.Name, name));
        // The check uses the name alone, so "--dept=A --dept B" is rejected as a repeat.
        if (args.Has(name))
            throw EUsageError(u"选项 %1 重复."_s.arg(name));
        if (option->ValueName.isEmpty()) {
            if (eq > 0)
                throw EUsageError(u"选项 %1 不带值."_s.arg(name));
        } else if (eq < 0) {
            // A next word that starts with "--" is taken as the next option, so such a value needs
            // the "=" form.
            if (i + 1 >= words.size() || words[i + 1].startsWith(u"--"_s))
                throw EUsageError(u"选项 %1 缺少值 %2."_s.arg(name, option->ValueName));
            value = words[++i];
        }
        args.Set(name, value);
    }
    // The check runs after every word is read, so the order of the two options does not matter.
    if (args.Has(u"--database"_s) && args.Has(u"--pg"_s))
        throw EUsageError(u"--database 和 --pg 不能同时使用."_s);
    return args;
}

QString Usage(const TCliCommand &command)
{
    QString line = u"  "_s + command.Name;
    for (const TCliOption &o : command.Options)
        line += u" [%1]"_s.arg(o.ValueName.isEmpty() ? o.Name : o.Name + u' ' + o.ValueName);
    return line + u" [--database FILE | --pg CONNINFO]\n      "_s + command.Summary + u'\n';
}

QString Usage()
{
    QString text = u"用法: zokamo-cli <命令> [选项]\n"_s;
    for (const TCliCommand &c : CliCommands())
        text += Usage(c);
    return text + u"--database 指定 SQLite 账套文件; --pg 指定 PostgreSQL 账套, 如 \"host=127.0.0.1 port=5432 dbname=assets user=zokamo\","
                  "密码取自 PGPASSWORD 或 ~/.pgpass; 两者都不给时使用 cfg.ini 的连接.\n"_s;
}

QString ConnectionString(const TCliArgs &args)
{
    if (args.Has(u"--pg"_s))
        return PgConnInfo::ConnectionString(args.Value(u"--pg"_s));
    if (args.Has(u"--database"_s))
        return TConfiger::LocalFileConnectionString(QFileInfo(args.Value(u"--database"_s)).absoluteFilePath());
    // Empty means neither option was given; Connect then uses the connection from cfg.ini.
    return QString();
}

void Connect(const TCliArgs &args)
{
    QString connection = ConnectionString(args);
    if (connection.isEmpty()) {
        TConfiger configer;
        // The default database is created, when needed, only on this path, never for a --database
        // file.
        ZoStartup::EnsureDefaultDatabase(configer);
        connection = configer.ConnectionString();
    }
    AppDatabase().Connect(connection);
    LedgerCatchUp::AfterConnect(AppDatabase());
}

// Text is written as UTF-8 whatever the locale, and no newline is added.
void Out(const QString &text) { std::fputs(text.toUtf8().constData(), stdout); }
void Err(const QString &text) { std::fputs(text.toUtf8().constData(), stderr); }

} // namespace Cli
