#include "maintenance/PgTools.h"
#include "data/ConnectionString.h"
#include "data/Exceptions.h"
#include "data/LedgerFile.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Looks on PATH first; otherwise it tries each directory under /usr/lib/postgresql in reverse name
// order, returns the first that holds the program, and raises when none does.
QString program(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
        // Debian keeps the versioned client programs here when no wrapper is installed.
        const QStringList versions =
            QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
        for (const QString &v : versions)
            if (QFile::exists(u"/usr/lib/postgresql/%1/bin/%2"_s.arg(v, name)))
                return u"/usr/lib/postgresql/%1/bin/%2"_s.arg(v, name);
        throw EZoError(u"找不到 PostgreSQL 的客户程序 %1, 请安装 postgresql-client."_s.arg(name));
    }
    return path;
}

// The server, database and login of the connection, as libpq's variables.
QProcessEnvironment environmentFor(const QString &connectionString)
{
    const TConnectionString cs(connectionString);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PGHOST"_s, cs.Value(u"Data Source"_s));
    const QString port = cs.Value(u"Port"_s);
    // An empty Port falls back to 5432; PGCONNECT_TIMEOUT makes a server that does not answer fail
    // after 30 seconds instead of hanging.
    env.insert(u"PGPORT"_s, port.isEmpty() ? u"5432"_s : port);
    env.insert(u"PGDATABASE"_s, cs.Value(u"Initial Catalog"_s));
    env.insert(u"PGUSER"_s, cs.Value(u"User ID"_s));
    env.insert(u"PGPASSWORD"_s, cs.Value(u"Password"_s));
    env.insert(u"PGCONNECT_TIMEOUT"_s, u"30"_s);
    return env;
}

// Runs a client program; returns its standard output; raises with its error text on failure.
QByteArray run(const QString &name, const QStringList &arguments, const QProcessEnvironment &env, const QString &failure)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program(name), arguments);
    if (!p.waitForStarted(30000))
        throw EZoError(u"%1: 无法启动 %2 (%3)."_s.arg(failure, name, p.errorString()));
    // Closing standard input gives the child end-of-file at once, so a program that reads it
    // cannot wait on it; the wait for the end has no time limit, since a dump may take long.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QByteArray out = p.readAllStandardOutput();
    // A crash counts as failure even when its exit code reads 0; the message is the caller's
    // `failure` text followed by the trimmed standard error.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw EZoError(u"%1:\r\n%2"_s.arg(failure, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    return out;
}

} // namespace

namespace PgTools {

void Dump(const QString &connectionString, const QString &fileName, const QStringList &tables)
{
    const QString part = fileName + u".part"_s;
    QFile::remove(part);
    try {
        LedgerFile::CreatePrivateFile(part); // pg_dump writes into it and keeps its mode
        run(u"pg_dump"_s, {u"--format=custom"_s, u"--no-password"_s, u"--file"_s, part}, environmentFor(connectionString), u"备份失败"_s);
        // With the default empty `tables`, this only requires that pg_restore can list the
        // archive.
        CheckDump(part, tables);
        LedgerFile::Replace(part, fileName, u"备份失败"_s);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

void CheckDump(const QString &fileName, const QStringList &tables, const QStringList &ownObjects)
{
    // Listing reads only the file, so no connection settings are needed; a file pg_restore cannot
    // list raises with this text.
    const QByteArray list = run(u"pg_restore"_s, {u"--list"_s, fileName}, QProcessEnvironment::systemEnvironment(),
                                u"文件%1不是本系统的 PostgreSQL 备份文件"_s.arg(fileName));
    // The kinds of entry a dump of a ledger holds; longer names first.
    static const QStringList plainKinds{u"TABLE DATA"_s,   u"TABLE"_s,
                                        u"INDEX"_s,        u"FK CONSTRAINT"_s,
                                        u"CONSTRAINT"_s,   u"SEQUENCE OWNED BY"_s,
                                        u"SEQUENCE SET"_s, u"SEQUENCE"_s,
                                        u"DEFAULT"_s,      u"SCHEMA"_s,
                                        u"COMMENT"_s,      u"ACL"_s,
                                        u"ENCODING"_s,     u"STDSTRINGS"_s,
                                        u"SEARCHPATH"_s,   u"DATABASE PROPERTIES"_s,
                                        u"DATABASE"_s};
    QSet<QString> own;
    for (const QString &name : ownObjects)
        own.insert(name.toLower());
    QSet<QString> present;
    QStringList foreign;
    // Lines of the table of contents read "id; oid oid KIND schema name owner".
    for (const QByteArray &raw : list.split('\n')) {
        const QString line = QString::fromUtf8(raw).simplified();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // Drops the id and the two oids: "215; 1259 16390 TABLE public assets owner" gives "TABLE
        // public assets owner".
        const QString entry = line.section(u' ', 3);
        // Matching the kind plus a space is why longer names come first: "TABLE DATA public assets
        // owner" also starts with "TABLE ", so "TABLE DATA" must be tried before it.
        const auto kind =
            std::find_if(plainKinds.cbegin(), plainKinds.cend(), [&](const QString &k) { return entry.startsWith(k + u' '); });
        if (kind == plainKinds.cend()) {
            foreign.append(entry.section(u' ', 0, -2)); // without the owner
            continue;
        }
        // Skips the kind and the schema, giving "assets" for the example above, lowercased so that
        // later matching ignores case.
        const QString name = entry.mid(kind->size() + 1).section(u' ', 1, 1).toLower();
        if (*kind == u"TABLE"_s)
            present.insert(name);
        if ((*kind == u"TABLE"_s || *kind == u"INDEX"_s) && !own.isEmpty() && !own.contains(name))
            foreign.append(u"%1 %2"_s.arg(*kind, name));
    }
    QStringList missing;
    for (const QString &t : tables)
        if (!present.contains(t.toLower()))
            missing.append(t);
    if (!missing.isEmpty())
        throw EZoError(u"文件%1不是固定资产账套的备份: 其中没有账套的数据表 %2."_s.arg(fileName, missing.join(u", "_s)));
    if (!ownObjects.isEmpty() && !foreign.isEmpty())
        throw EZoError(u"文件%1中有本系统不会创建的对象, 恢复被拒绝: %2."_s.arg(fileName, foreign.join(u", "_s)));
}

void Restore(const QString &connectionString, const QString &fileName)
{
    const QProcessEnvironment env = environmentFor(connectionString);
    // --clean with --if-exists drops each object before recreating it without failing on absent
    // ones; --single-transaction with --exit-on-error rolls back on the first error; ownership and
    // grants stay with the connecting login.
    run(u"pg_restore"_s,
        {u"--clean"_s, u"--if-exists"_s, u"--single-transaction"_s, u"--exit-on-error"_s, u"--no-owner"_s, u"--no-privileges"_s,
         u"--no-password"_s, u"--dbname"_s, env.value(u"PGDATABASE"_s), fileName},
        env, u"恢复失败, 数据库没有改变"_s);
}

} // namespace PgTools
