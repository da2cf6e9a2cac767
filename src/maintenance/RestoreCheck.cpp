/*
 * Decides whether a SQLite file may replace the ledger by comparing its schema with that of a
 * reference ledger this program builds. The reference is made once per process in a temporary
 * directory: a new database file, brought up to date by LedgerCatchUp::AfterConnect, then read
 * back with SqliteFile::ReadSchema. RequireSqliteLedger checks, in order, integrity, the required
 * tables, the user_version and then every schema entry against the reference.
 */
#include "maintenance/RestoreCheck.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/LedgerCatchUp.h"
#include "maintenance/SqliteFile.h"
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The schema of a ledger as this program makes it, built once per process.
const SqliteFile::RSchema &ownSchema()
{
    // If the lambda throws, the static stays uninitialized and the next call builds it again.
    static const SqliteFile::RSchema schema = [] {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw EZoError(u"无法创建临时目录, 不能检查备份文件: %1."_s.arg(dir.errorString()));
        const QString path = dir.filePath(u"reference.db"_s);
        ZoSchema::CreateDatabaseFile(path);
        {
            TDatabase db;
            db.Connect(TConnectionString::LocalFile(path));
            LedgerCatchUp::AfterConnect(db);
        }
        return SqliteFile::ReadSchema(path);
    }();
    return schema;
}

// An index "IX_Code" gives "index:ix_code": names match in any case, while a table and an index of
// one name stay apart.
QString key(const SqliteFile::RSchemaObject &o) { return o.Type + u':' + o.Name.toLower(); }

// Code that runs by itself is compared by its text as well as by its name.
bool sameDefinition(const SqliteFile::RSchemaObject &a, const SqliteFile::RSchemaObject &b)
{
    // Tables and indexes match by name alone; triggers and views must also have the same SQL,
    // compared with whitespace collapsed and case ignored.
    if (a.Type != u"trigger"_s && a.Type != u"view"_s)
        return true;
    return a.Sql.simplified().compare(b.Sql.simplified(), Qt::CaseInsensitive) == 0;
}

QString kindText(const QString &type)
{
    static const QHash<QString, QString> names{
        {u"table"_s, u"数据表"_s}, {u"index"_s, u"索引"_s}, {u"trigger"_s, u"触发器"_s}, {u"view"_s, u"视图"_s}};
    return names.value(type, type);
}

} // namespace

namespace RestoreCheck {

void RequireSqliteLedger(const QString &file)
{
    // Integrity comes first, before any of the file's schema is read.
    SqliteFile::CheckIntegrity(file, file);
    const SqliteFile::RSchema found = SqliteFile::ReadSchema(file);
    const SqliteFile::RSchema &own = ownSchema();

    QSet<QString> tables;
    for (const SqliteFile::RSchemaObject &o : found.Objects)
        if (o.Type == u"table"_s)
            tables.insert(o.Name.toLower());
    QStringList missing;
    for (const QString &table : ZoSchema::LedgerTables())
        if (!tables.contains(table.toLower()))
            missing.append(table);
    if (!missing.isEmpty())
        throw EZoError(u"文件%1不是固定资产账套: 其中没有账套的数据表 %2."_s.arg(file, missing.join(u", "_s)));

    // Older versions pass: against a program version of 9, a file at 7 passes and one at 10 is
    // refused.
    if (found.UserVersion < 0 || found.UserVersion > own.UserVersion)
        throw EZoError(u"文件%1是本程序不认识的账套版本 %2 (本程序的账套版本是 %3), 不能恢复."_s.arg(file)
                           .arg(found.UserVersion)
                           .arg(own.UserVersion));

    QHash<QString, SqliteFile::RSchemaObject> known;
    for (const SqliteFile::RSchemaObject &o : own.Objects)
        known.insert(key(o), o);
    QStringList foreign;
    for (const SqliteFile::RSchemaObject &o : found.Objects) {
        if (o.Name.startsWith(u"sqlite_"_s, Qt::CaseInsensitive))
            continue; // SQLite's own tables and the indexes of unique columns
        const auto ours = known.constFind(key(o));
        if (ours == known.cend())
            foreign.append(u"%1 %2"_s.arg(kindText(o.Type), o.Name));
        else if (!sameDefinition(o, *ours))
            foreign.append(u"%1 %2 (定义与本系统的不同)"_s.arg(kindText(o.Type), o.Name));
    }
    if (!foreign.isEmpty())
        throw EZoError(u"文件%1中有本系统不会创建的对象, 恢复被拒绝: %2."_s.arg(file, foreign.join(u", "_s)));
}

} // namespace RestoreCheck
