/*
 * Creates idcounter only when the connection can write, the table is absent, and every ledger
 * table exists. The table is built from the schema script's own statement, so it matches what a
 * new ledger gets. Then one counter row per keyed table is filled in a single transaction
 * committed at the end. Each counter is the larger of the table's own Id maximum and the maxima of
 * the columns listed as naming it.
 */
#include "maintenance/IdCounter.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/Schema.h"
#include <algorithm>

using namespace Qt::StringLiterals;

namespace IdCounter {

namespace {

// namedBy lists columns in other tables that store this table's keys, so keys of deleted rows that
// are still named somewhere are counted too.
struct TKeyedTable {
    QString name;
    QStringList namedBy; // "table.column" of other rows that hold its keys
};

const QList<TKeyedTable> &keyedTables()
{
    static const QList<TKeyedTable> tables = {
        {u"assets"_s,
         {u"assethistory.AssetId"_s, u"modification.AssetId"_s, u"repair.AssetId"_s, u"accessories.AssetId"_s, u"assetimages.AssetId"_s,
          u"reduce.AssetId"_s, u"depreciation.AssetId"_s, u"impairment.AssetId"_s}},
        {u"catalog"_s, {u"assets.CataId"_s}},
        {u"department"_s, {u"assets.UseDeptId"_s}},
        {u"modification"_s, {}},
        {u"repair"_s, {}},
        {u"accessories"_s, {}},
        {u"assetimages"_s, {}},
        {u"assethistory"_s, {}},
        {u"impairment"_s, {}},
        {u"report"_s, {}},
        {u"upgrade"_s, {}},
    };
    return tables;
}

// An empty table makes max() return SQL NULL, which toInt turns into 0.
int largest(TDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q = db.Select(u"select max(%1) from %2"_s.arg(column, table));
    return NextRow(q) ? q.value(0).toInt() : 0;
}

// Picks the first statement of the dialect's schema script whose whitespace-collapsed, lower-case
// text starts with "create table idcounter"; throws when there is none.
QString createStatement(const TDatabase &db)
{
    for (const QString &sql : ZoSchema::SplitScript(ZoSchema::ReadScript(db.Dialect().SchemaScript())))
        if (sql.simplified().toLower().startsWith(u"create table idcounter"_s))
            return sql;
    throw EZoError(u"账套的表结构中没有 idcounter 表."_s);
}

} // namespace

void EnsureTable(TDatabase &db)
{
    const auto present = [&db] { return db.Connection().tables().contains(u"idcounter"_s, Qt::CaseInsensitive); };
    if (db.ReadOnly() || present())
        return;
    const QStringList existing = db.Connection().tables();
    // A database lacking any ledger table is left without idcounter and without an error.
    for (const QString &table : ZoSchema::LedgerTables())
        if (!existing.contains(table, Qt::CaseInsensitive))
            return; // not a ledger: left as it is
    try {
        TTransaction work(db);
        db.Execute(createStatement(db));
        for (const TKeyedTable &t : keyedTables()) {
            // Tables missing from an older ledger are skipped, and so are missing referencing
            // tables.
            if (!db.Connection().tables().contains(t.name, Qt::CaseInsensitive))
                continue;
            // Example: assets max Id 40 and assethistory.AssetId max 57 (a deleted asset's
            // history) give LastId 57.
            int last = largest(db, t.name, u"Id"_s);
            for (const QString &ref : t.namedBy) {
                const QString table = ref.section(u'.', 0, 0);
                if (db.Connection().tables().contains(table, Qt::CaseInsensitive))
                    last = std::max(last, largest(db, table, ref.section(u'.', 1)));
            }
            // A table with no keys gets no counter row.
            if (last > 0)
                db.Execute(u"insert into idcounter (TableName, LastId) values (:T, :L)"_s,
                           {DBParam(u"T"_s, t.name), DBParam(u"L"_s, last)});
        }
        work.Commit();
    } catch (const EDatabaseError &) {
        // Another program opening the same older ledger did it at the same moment.
        if (!present())
            throw;
    }
}

} // namespace IdCounter
