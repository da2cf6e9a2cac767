/*
 * Reads and writes an asset's row of assetbook, where a missing row stands for the default values.
 * Write keeps no row for a default record, so the table holds only assets with some value set.
 * Read, ReadAll and Write share one column list, and fromRow reads that list by position.
 */
#include "ledger/AssetBook.h"
#include "data/Database.h"

using namespace Qt::StringLiterals;

// AssetId is copied into the defaults so that the asset key is left out of the comparison; any
// other member that differs from its default makes the record non-default.
bool RAssetBook::IsDefault() const
{
    RAssetBook defaults;
    defaults.AssetId = AssetId;
    return *this == defaults;
}

namespace AssetBook {

namespace {

// fromRow reads values 0 to 8 in this order, and the insert's placeholders follow it too, so all
// three must change together.
const QString columns =
    u"AssetId, WorkTotal, WorkUnit, OpenAccumulated, OpenMonths, OpenImpairment, TaxMethodId, TaxUseYears, TaxOneTime"_s;

RAssetBook fromRow(const QSqlQuery &q)
{
    RAssetBook b;
    b.AssetId = q.value(0).toInt();
    b.WorkTotal = TMoney::FromValue(q.value(1));
    b.WorkUnit = q.value(2).toString().trimmed();
    b.OpenAccumulated = TMoney::FromValue(q.value(3));
    b.OpenMonths = q.value(4).toInt();
    b.OpenImpairment = TMoney::FromValue(q.value(5));
    b.TaxMethodId = q.value(6).toInt();
    b.TaxUseYears = q.value(7).toInt();
    b.TaxOneTime = q.value(8).toBool();
    return b;
}

} // namespace

// With no matching row, the result is the defaults with AssetId set, which is the same record
// Write treated as "no row".
RAssetBook Read(TDatabase &db, int assetId)
{
    QSqlQuery q = db.Select(u"select %1 from assetbook where AssetId = :A"_s.arg(columns), {DBParam(u"A"_s, assetId)});
    if (NextRow(q))
        return fromRow(q);
    RAssetBook defaults;
    defaults.AssetId = assetId;
    return defaults;
}

QHash<int, RAssetBook> ReadAll(TDatabase &db)
{
    QHash<int, RAssetBook> books;
    QSqlQuery q = db.Select(u"select %1 from assetbook"_s.arg(columns));
    while (NextRow(q)) {
        const RAssetBook b = fromRow(q);
        books.insert(b.AssetId, b);
    }
    return books;
}

void Write(TDatabase &db, const RAssetBook &book)
{
    TTransaction work(db);
    // Deleting first makes Write a replacement whether or not a row existed; a default record then
    // leaves the asset with no row at all.
    db.Execute(u"delete from assetbook where AssetId = :A"_s, {DBParam(u"A"_s, book.AssetId)});
    if (!book.IsDefault())
        db.Execute(u"insert into assetbook (%1) values (:A, :WT, :WU, :OA, :OM, :OI, :TM, :TY, :TO)"_s.arg(columns),
                   {DBParam(u"A"_s, book.AssetId), DBParam(u"WT"_s, book.WorkTotal.ToDouble()), DBParam(u"WU"_s, book.WorkUnit),
                    DBParam(u"OA"_s, book.OpenAccumulated.ToDouble()), DBParam(u"OM"_s, book.OpenMonths),
                    DBParam(u"OI"_s, book.OpenImpairment.ToDouble()), DBParam(u"TM"_s, book.TaxMethodId),
                    DBParam(u"TY"_s, book.TaxUseYears), DBParam(u"TO"_s, book.TaxOneTime)});
    // The delete and the insert are committed together, so a failed insert does not leave the
    // asset's old row deleted.
    work.Commit();
}

} // namespace AssetBook
