#include "data/Schema.h"
#include "data/Database.h"
#include "data/LedgerFile.h"
#include "data/Resources.h"
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>

namespace ZoSchema {

QString ReadScript(const QString &name)
{
    QFile f(ZoResources::File(QStringLiteral("sql/") + name));
    if (!f.open(QIODevice::ReadOnly))
        throw EZoError(QStringLiteral("找不到数据库脚本 %1").arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

QStringList SplitScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements.append(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements.append(current.trimmed());
    return statements;
}

// The default report templates: reports/templates.txt lists Id, group, title
// and file; the files are binary values, so they go in as bound parameters.
// `wanted` picks the lines by Id and group.
static void InsertDefaultReports(TDatabase &db, const std::function<bool(int id, int group)> &wanted)
{
    QFile list(ZoResources::File(QStringLiteral("reports/templates.txt")));
    if (!list.open(QIODevice::ReadOnly))
        throw EZoError(QStringLiteral("找不到报表模板清单 %1").arg(list.fileName()));
    const QStringList lines = QString::fromUtf8(list.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList f = line.split(u'\t');
        if (line.startsWith(u'#') || f.size() < 4 || !wanted(f[0].toInt(), f[1].toInt()))
            continue;
        QFile file(ZoResources::File(QStringLiteral("reports/") + f[3].trimmed()));
        if (!file.open(QIODevice::ReadOnly))
            throw EZoError(QStringLiteral("找不到报表模板 %1").arg(file.fileName()));
        db.Execute(QStringLiteral("insert into report (Id, GrpId, Title, Fr3File) values (:Id, :GrpId, :Title, :Fr3File)"),
                   {DBParam(QStringLiteral("Id"), f[0].toInt()), DBParam(QStringLiteral("GrpId"), f[1].toInt()),
                    DBParam(QStringLiteral("Title"), f[2])},
                   {DBBlobParam(QStringLiteral("Fr3File"), file.readAll())});
    }
}

// True when the database holds every table of a ledger (the catch-up steps leave anything else alone).
static bool holdsLedger(TDatabase &db)
{
    const QStringList existing = db.Connection().tables();
    for (const QString &table : LedgerTables())
        if (!existing.contains(table, Qt::CaseInsensitive))
            return false;
    return true;
}

void EnsureGroupReports(TDatabase &db, int groupId)
{
    if (db.ReadOnly() || !holdsLedger(db))
        return;
    const auto count = [&db](const QString &sql, int value) {
        QSqlQuery q = db.Select(sql, {DBParam(QStringLiteral("v"), value)});
        return NextRow(q) ? q.value(0).toInt() : 0;
    };
    if (count(QStringLiteral("select count(*) from report where GrpId = :v"), groupId) > 0)
        return;
    TTransaction work(db);
    InsertDefaultReports(db, [&](int id, int group) {
        return group == groupId && count(QStringLiteral("select count(*) from report where Id = :v"), id) == 0;
    });
    work.Commit();
}

// Refuses a database that already holds a table of the ledger. It runs inside
// the creating transaction, so a second creator at the same time fails too.
static void requireNoLedgerTables(TDatabase &db)
{
    const QStringList existing = db.Connection().tables();
    QStringList found;
    for (const QString &table : LedgerTables())
        if (existing.contains(table, Qt::CaseInsensitive))
            found.append(table);
    if (!found.isEmpty())
        throw EZoError(QStringLiteral("数据库中已有账套的数据表(%1), 只能在空的数据库中创建账套.").arg(found.join(QStringLiteral(", "))));
}

void CreateTables(TDatabase &db)
{
    const QStringList statements = SplitScript(ReadScript(db.Dialect().SchemaScript()))
        + SplitScript(ReadScript(QStringLiteral("seed.sql")));
    TTransaction work(db);
    requireNoLedgerTables(db);
    for (const QString &sql : statements)
        db.Execute(sql);
    InsertDefaultReports(db, [](int, int) { return true; });
    work.Commit();
}

static QStringList createStatements(const TDatabase &db, const QString &table)
{
    QStringList found;
    const QString name = table.toLower();
    for (const QString &sql : SplitScript(ReadScript(db.Dialect().SchemaScript()))) {
        const QString simple = sql.simplified().toLower();
        if (simple.startsWith(QStringLiteral("create table %1 ").arg(name))
            || simple.startsWith(QStringLiteral("create index ix_%1_").arg(name))
            || simple.startsWith(QStringLiteral("create unique index ux_%1_").arg(name)))
            found.append(sql);
    }
    return found;
}

void EnsureTables(TDatabase &db, const QStringList &tables)
{
    const auto missing = [&db, &tables] {
        const QStringList existing = db.Connection().tables();
        QStringList names;
        for (const QString &t : tables)
            if (!existing.contains(t, Qt::CaseInsensitive))
                names.append(t);
        return names;
    };
    if (db.ReadOnly() || missing().isEmpty() || !holdsLedger(db))
        return;
    try {
        TTransaction work(db);
        for (const QString &table : missing())
            for (const QString &sql : createStatements(db, table))
                db.Execute(sql);
        work.Commit();
    } catch (const EDatabaseError &) {
        if (!missing().isEmpty())
            throw;
    }
}

QStringList LedgerTables()
{
    return {QStringLiteral("assets"), QStringLiteral("catalog"), QStringLiteral("department"), QStringLiteral("method"),
            QStringLiteral("modification"), QStringLiteral("repair"), QStringLiteral("accessories"), QStringLiteral("assetimages"),
            QStringLiteral("reduce"), QStringLiteral("depreciation"), QStringLiteral("operator"), QStringLiteral("keyvalue"),
            QStringLiteral("Company"), QStringLiteral("report"), QStringLiteral("link"), QStringLiteral("syscols"),
            QStringLiteral("backup"), QStringLiteral("upgrade")};
}

bool CreateDatabaseFile(const QString &path)
{
    const QFileInfo target(path);
    // Each creator builds in a file of its own; QTemporaryFile makes it with mode 0600.
    QTemporaryFile partial(target.absoluteFilePath() + QStringLiteral(".partial-XXXXXX"));
    if (!partial.open())
        throw EZoError(QStringLiteral("无法创建数据库文件 %1: %2").arg(path, partial.errorString()));
    const QString partialPath = partial.fileName();
    partial.close();
    {
        TDatabase db;
        db.ConnectNewFile(partialPath);
        CreateTables(db);
        // Out of WAL, so that the finished ledger is one self-contained file.
        db.Execute(QStringLiteral("pragma journal_mode=DELETE"));
    }
    QFile::remove(partialPath + QStringLiteral("-wal"));
    QFile::remove(partialPath + QStringLiteral("-shm"));
    return LedgerFile::PlaceIfAbsent(partialPath, target.absoluteFilePath());
}

} // namespace ZoSchema
