/*
 * Builds and upgrades the ledger schema from the shipped SQL scripts and report templates. Scripts
 * are read from the resource directory and split into statements. CreateTables runs the back end's
 * schema and the seed rows in one transaction, after making sure no ledger table exists yet. The
 * Ensure functions and RenewShippedReports bring an older ledger up to date: each first checks
 * that the database is writable and holds every ledger table, and does its writes inside a
 * transaction. CreateDatabaseFile builds a new SQLite ledger in a file of its own and hands it to
 * LedgerFile::PlaceIfAbsent.
 */
#include "data/Schema.h"
#include "data/Database.h"
#include "data/LedgerFile.h"
#include "data/Resources.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>

namespace ZoSchema {

// The path is resolved under the resources' sql directory. A file that cannot be opened throws
// EZoError naming it, and the contents are decoded as UTF-8.
QString ReadScript(const QString &name)
{
    QFile f(ZoResources::File(QStringLiteral("sql/") + name));
    if (!f.open(QIODevice::ReadOnly))
        throw EZoError(QStringLiteral("找不到数据库脚本 %1").arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

// A statement ends at a line whose trimmed text ends in ';', and that semicolon is chopped.
// "create table a (\n x int\n);" gives the single statement "create table a (\n x int\n)". A
// semicolon in the middle of a line does not split, and trailing text without a semicolon becomes
// the last statement.
QStringList SplitScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        // A line starting with -- is dropped as a whole, even inside a statement. Blank lines are
        // skipped only between statements and kept within one.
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

namespace {
// A line of reports/templates.txt: Id, GrpId, Title, file and the SHA-1 of the
// file's earlier shipped versions (comma-separated, may be empty).
struct RShippedReport {
    // Parsed with toInt, so an unreadable Id or GrpId becomes 0.
    int Id = 0, GrpId = 0;
    QString Title, File;
    QStringList Superseded;
    QByteArray Content() const
    {
        QFile file(ZoResources::File(QStringLiteral("reports/") + File));
        if (!file.open(QIODevice::ReadOnly))
            throw EZoError(QStringLiteral("找不到报表模板 %1").arg(file.fileName()));
        return file.readAll();
    }
};

// Reads the list as tab-separated lines. A line starting with '#', an empty line or a line with
// fewer than four fields is skipped. The fifth field, when present, is split at commas with empty
// parts dropped.
QList<RShippedReport> shippedReports()
{
    QFile list(ZoResources::File(QStringLiteral("reports/templates.txt")));
    if (!list.open(QIODevice::ReadOnly))
        throw EZoError(QStringLiteral("找不到报表模板清单 %1").arg(list.fileName()));
    QList<RShippedReport> reports;
    for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        const QStringList f = line.split(u'\t');
        if (line.startsWith(u'#') || f.size() < 4)
            continue;
        reports.append({f[0].toInt(), f[1].toInt(), f[2], f[3].trimmed(),
                        f.size() > 4 ? f[4].trimmed().split(u',', Qt::SkipEmptyParts) : QStringList()});
    }
    return reports;
}
} // namespace

// The files are binary values, so they go in as bound parameters; `wanted`
// picks the templates by Id and group.
static void InsertDefaultReports(TDatabase &db, const std::function<bool(int id, int group)> &wanted)
{
    for (const RShippedReport &r : shippedReports()) {
        if (!wanted(r.Id, r.GrpId))
            continue;
        db.Execute(
            QStringLiteral("insert into report (Id, GrpId, Title, Fr3File) values (:Id, :GrpId, :Title, :Fr3File)"),
            {DBParam(QStringLiteral("Id"), r.Id), DBParam(QStringLiteral("GrpId"), r.GrpId), DBParam(QStringLiteral("Title"), r.Title)},
            {DBBlobParam(QStringLiteral("Fr3File"), r.Content())});
    }
}

// True when the database holds every table of a ledger (the catch-up steps leave anything else alone).
static bool holdsLedger(TDatabase &db)
{
    // Table names are compared case-insensitively, since back ends differ in how they report their
    // case.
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
    // Returns 0 when the query gives no row.
    const auto count = [&db](const QString &sql, int value) {
        QSqlQuery q = db.Select(sql, {DBParam(QStringLiteral("v"), value)});
        return NextRow(q) ? q.value(0).toInt() : 0;
    };
    // A group holding even one report is left alone entirely, even if some of its shipped
    // templates are absent.
    if (count(QStringLiteral("select count(*) from report where GrpId = :v"), groupId) > 0)
        return;
    TTransaction work(db);
    // A template whose Id is already used by any report, in any group, is skipped, so the insert
    // cannot collide on Id.
    InsertDefaultReports(db, [&](int id, int group) {
        return group == groupId && count(QStringLiteral("select count(*) from report where Id = :v"), id) == 0;
    });
    work.Commit();
}

void RenewShippedReports(TDatabase &db)
{
    if (db.ReadOnly() || !holdsLedger(db))
        return;
    // Read first: most connections find nothing to renew and must not wait for a writer.
    QList<RShippedReport> stale;
    // Only templates that list earlier versions can be stale. The stored file is hashed and
    // compared as lowercase hex SHA-1 against that list.
    for (const RShippedReport &r : shippedReports()) {
        if (r.Superseded.isEmpty())
            continue;
        QSqlQuery q = db.Select(QStringLiteral("select Fr3File from report where Id = :v and GrpId = :g"),
                                {DBParam(QStringLiteral("v"), r.Id), DBParam(QStringLiteral("g"), r.GrpId)});
        if (NextRow(q) && r.Superseded.contains(
                              QString::fromLatin1(QCryptographicHash::hash(q.value(0).toByteArray(), QCryptographicHash::Sha1).toHex())))
            stale.append(r);
    }
    if (stale.isEmpty())
        return;
    // The transaction is opened only when there is something to write, after all the reads are
    // done.
    TTransaction work(db);
    for (const RShippedReport &r : std::as_const(stale))
        db.Execute(QStringLiteral("update report set Fr3File = :Fr3File where Id = :Id"), {DBParam(QStringLiteral("Id"), r.Id)},
                   {DBBlobParam(QStringLiteral("Fr3File"), r.Content())});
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
    // Both scripts are read before the transaction opens, so a missing script throws before
    // anything is written.
    const QStringList statements =
        SplitScript(ReadScript(db.Dialect().SchemaScript())) + SplitScript(ReadScript(QStringLiteral("seed.sql")));
    TTransaction work(db);
    // The check runs inside the transaction, so a failure here rolls back with the transaction.
    requireNoLedgerTables(db);
    for (const QString &sql : statements)
        db.Execute(sql);
    // Every shipped template goes into a new ledger, whatever its group.
    InsertDefaultReports(db, [](int, int) { return true; });
    work.Commit();
}

// Picks the statements for one table by their lowercased, whitespace-collapsed start: "create
// table <name> " with a space after the name, and the indexes that follow the ix_<name>_ and
// ux_<name>_ naming. "create table assets (" matches assets, but "create table assetsx (" does
// not.
static QStringList createStatements(const TDatabase &db, const QString &table)
{
    QStringList found;
    const QString name = table.toLower();
    for (const QString &sql : SplitScript(ReadScript(db.Dialect().SchemaScript()))) {
        const QString simple = sql.simplified().toLower();
        if (simple.startsWith(QStringLiteral("create table %1 ").arg(name)) ||
            simple.startsWith(QStringLiteral("create index ix_%1_").arg(name)) ||
            simple.startsWith(QStringLiteral("create unique index ux_%1_").arg(name)))
            found.append(sql);
    }
    return found;
}

void EnsureTables(TDatabase &db, const QStringList &tables)
{
    // Re-reads the table list on every call, so it reflects what another connection may have
    // created meanwhile.
    const auto missing = [&db, &tables] {
        const QStringList existing = db.Connection().tables();
        QStringList names;
        for (const QString &t : tables)
            if (!existing.contains(t, Qt::CaseInsensitive))
                names.append(t);
        return names;
    };
    // Cheap checks come first. holdsLedger keeps a database that is not a ledger from being given
    // any tables.
    if (db.ReadOnly() || missing().isEmpty() || !holdsLedger(db))
        return;
    try {
        TTransaction work(db);
        // The missing tables are read again inside the transaction rather than reusing the earlier
        // answer.
        for (const QString &table : missing())
            for (const QString &sql : createStatements(db, table))
                db.Execute(sql);
        work.Commit();
    } catch (const EDatabaseError &) {
        // A failure is swallowed when the tables exist anyway, for example created at the same
        // moment by another program; otherwise it is rethrown.
        if (!missing().isEmpty())
            throw;
    }
}

// The column definitions ("Name type ...") of a table in the schema script.
static QStringList columnDefinitions(const TDatabase &db, const QString &table)
{
    // Takes the text between the first '(' and the last ')' and treats each non-empty line as one
    // definition with its trailing comma dropped, so "  Price numeric(19,4)," gives "Price
    // numeric(19,4)".
    for (const QString &sql : createStatements(db, table)) {
        if (!sql.simplified().toLower().startsWith(QStringLiteral("create table ")))
            continue;
        // One column to a line ("  Name type,"); a type may hold a comma (numeric(19,4)).
        const qsizetype open = sql.indexOf(u'('), close = sql.lastIndexOf(u')');
        QStringList columns;
        for (QString line : sql.mid(open + 1, close - open - 1).split(u'\n')) {
            line = line.trimmed();
            if (line.endsWith(u','))
                line.chop(1);
            if (!line.isEmpty())
                columns.append(line);
        }
        return columns;
    }
    return {};
}

void EnsureColumns(TDatabase &db, const QString &table)
{
    const auto missing = [&db, &table] {
        const QSqlRecord existing = db.Connection().record(table);
        QStringList columns;
        for (const QString &definition : columnDefinitions(db, table))
            if (existing.indexOf(definition.section(u' ', 0, 0)) < 0)
                columns.append(definition);
        return columns;
    };
    // A table that does not exist is left to EnsureTables; only existing tables get columns added.
    if (db.ReadOnly() || !db.Connection().tables().contains(table, Qt::CaseInsensitive) || missing().isEmpty() || !holdsLedger(db))
        return;
    try {
        TTransaction work(db);
        for (const QString &definition : missing())
            db.Execute(QStringLiteral("alter table %1 add column %2").arg(table, definition));
        work.Commit();
    } catch (const EDatabaseError &) {
        // As in EnsureTables, the error counts only when columns are still missing afterwards.
        if (!missing().isEmpty())
            throw;
    }
}

QStringList LedgerTables()
{
    // holdsLedger and requireNoLedgerTables compare these names case-insensitively, so the capital
    // in Company does not matter there.
    return {QStringLiteral("assets"),       QStringLiteral("catalog"),      QStringLiteral("department"),  QStringLiteral("method"),
            QStringLiteral("modification"), QStringLiteral("repair"),       QStringLiteral("accessories"), QStringLiteral("assetimages"),
            QStringLiteral("reduce"),       QStringLiteral("depreciation"), QStringLiteral("operator"),    QStringLiteral("keyvalue"),
            QStringLiteral("Company"),      QStringLiteral("report"),       QStringLiteral("link"),        QStringLiteral("syscols"),
            QStringLiteral("backup"),       QStringLiteral("upgrade")};
}

bool CreateDatabaseFile(const QString &path)
{
    const QFileInfo target(path);
    // Each creator builds in a file of its own; QTemporaryFile makes it with mode 0600.
    QTemporaryFile partial(target.absoluteFilePath() + QStringLiteral(".partial-XXXXXX"));
    if (!partial.open())
        throw EZoError(QStringLiteral("无法创建数据库文件 %1: %2").arg(path, partial.errorString()));
    const QString partialPath = partial.fileName();
    // Only the name is kept and the handle closed, so the database can open the path. partial
    // stays in scope to the end, so its auto-removal deletes the build file if it is still at
    // partialPath when the function returns.
    partial.close();
    {
        // The inner scope closes the database before its side files are removed and the file is
        // placed.
        TDatabase db;
        db.ConnectNewFile(partialPath);
        CreateTables(db);
        // Out of WAL, so that the finished ledger is one self-contained file.
        db.Execute(QStringLiteral("pragma journal_mode=DELETE"));
    }
    // Removes any WAL and shared-memory files left beside the build file, so only the single
    // database file is placed.
    QFile::remove(partialPath + QStringLiteral("-wal"));
    QFile::remove(partialPath + QStringLiteral("-shm"));
    return LedgerFile::PlaceIfAbsent(partialPath, target.absoluteFilePath());
}

} // namespace ZoSchema
