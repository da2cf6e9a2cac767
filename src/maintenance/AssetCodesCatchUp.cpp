/*
 * Brings an older ledger's schema up to date by running parts of the back end's own schema script:
 * the missing columns of catalog, the assetcounter table and the unique index of asset codes. Run
 * leaves read-only ledgers and ledgers without assets or catalog untouched. Each step looks at
 * what exists first, so running it again writes nothing new. The index is created only when no
 * codes are shared; otherwise the duplicates report goes to the prompter and Run stops there.
 */
#include "maintenance/AssetCodesCatchUp.h"
#include "app/Prompter.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Schema.h"
#include "ledger/AssetCodes.h"
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace AssetCodesCatchUp {

namespace {
const QString IndexName = u"ux_assets_code"_s;

// The statements of the back end's schema script that begin with `prefix`.
QStringList scriptStatements(const TDatabase &db, const QString &prefix)
{
    QStringList found;
    // The match uses simplified lowercase text, so spacing and case in the script do not matter;
    // the original statement is returned.
    for (const QString &sql : ZoSchema::SplitScript(ZoSchema::ReadScript(db.Dialect().SchemaScript())))
        if (sql.simplified().toLower().startsWith(prefix))
            found.append(sql);
    return found;
}

// The class columns of the defaults, as the schema script defines them.
void addClassColumns(TDatabase &db)
{
    const QStringList create = scriptStatements(db, u"create table catalog "_s);
    if (create.isEmpty())
        return;
    const QSqlRecord existing = db.Connection().record(u"catalog"_s);
    // The body is the text between the first "(" and the last ")". Each comma-separated piece is a
    // column definition whose first word is its name: "(Id integer, Code text)" gives "Id integer"
    // and "Code text".
    const QString body = create.first().section(u'(', 1).section(u')', 0, -2);
    QStringList missing;
    for (const QString &line : body.split(u','))
        if (const QString def = line.simplified(); !def.isEmpty())
            if (const QString column = def.section(u' ', 0, 0); existing.indexOf(column) < 0)
                missing.append(def);
    if (missing.isEmpty())
        return;
    TTransaction work(db);
    for (const QString &def : missing)
        db.Execute(u"alter table catalog add column "_s + def);
    work.Commit();
}

void addCounterTable(TDatabase &db)
{
    if (db.Connection().tables().contains(u"assetcounter"_s, Qt::CaseInsensitive))
        return;
    TTransaction work(db);
    for (const QString &sql : scriptStatements(db, u"create table assetcounter"_s))
        db.Execute(sql);
    work.Commit();
}
} // namespace

bool HasUniqueIndex(TDatabase &db)
{
    // The server back end is asked through pg_indexes, any other through sqlite_master; names are
    // compared in lowercase.
    const QString sql = db.IsServerBackEnd() ? u"select count(*) from pg_indexes where lower(indexname)=:Name"_s
                                             : u"select count(*) from sqlite_master where type='index' and lower(name)=:Name"_s;
    QSqlQuery q = db.Select(sql, {DBParam(u"Name"_s, IndexName)});
    return q.next() && q.value(0).toInt() > 0;
}

void Run(TDatabase &db)
{
    if (db.ReadOnly() || !db.Connection().tables().contains(u"assets"_s, Qt::CaseInsensitive) ||
        !db.Connection().tables().contains(u"catalog"_s, Qt::CaseInsensitive))
        return;
    addClassColumns(db);
    addCounterTable(db);
    // Once the index exists, the duplicate check and the index creation are skipped.
    if (HasUniqueIndex(db))
        return;
    if (const auto shared = AssetCodes::Duplicates(db); !shared.isEmpty()) {
        Prompter().Message(TPrompter::Icon::Warning, AssetCodes::DuplicatesReport(shared));
        return;
    }
    TTransaction work(db);
    for (const QString &sql : scriptStatements(db, u"create unique index "_s + IndexName))
        db.Execute(sql);
    work.Commit();
}

} // namespace AssetCodesCatchUp
