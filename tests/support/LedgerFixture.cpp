/*
 * Puts assets and catalog nodes into the application database for tests and reads assets back.
 * Asset only fills an RAsset in memory, while Save, WorkAsset and Fetched go through TAssetsSet
 * and AssetBook. Any failure there stops the test run with qFatal.
 */
#include "LedgerFixture.h"
#include "data/Database.h"
#include "ledger/AssetBook.h"
#include <QTest>

namespace LedgerFixture {

TMoney Yuan(double value) { return TMoney::FromDouble(value); }

RAsset Asset(const QString &code, int methodId, const QDate &start, int years, double origin, double end)
{
    RAsset a;
    a.Code = code;
    a.Name = QStringLiteral("资产") + code;
    a.MethodId = methodId;
    a.AccountDate = QDateTime(start, QTime(0, 0));
    a.UseYears = years;
    a.OriginValue = Yuan(origin);
    a.EndValue = Yuan(end);
    return a;
}

int Save(RAsset asset)
{
    // The id is cleared on the copy before SaveAsset, and the id the copy holds afterwards is
    // returned. The caller's RAsset stays unchanged.
    asset.Id = 0;
    if (!TAssetsSet::SaveAsset(asset))
        qFatal("could not save asset %s", qPrintable(asset.Code));
    return asset.Id;
}

int WorkAsset(const QString &code, const QDate &start, double origin, double end, double total)
{
    // Units of production over 5 years. WorkTotal and WorkUnit then go into the asset's book.
    const int id = Save(Asset(code, Depreciation::UnitsOfProduction, start, 5, origin, end));
    RAssetBook book = AssetBook::Read(AppDatabase(), id);
    book.WorkTotal = Yuan(total);
    book.WorkUnit = QStringLiteral("公里");
    AssetBook::Write(AppDatabase(), book);
    return id;
}

RAsset Fetched(int id)
{
    RAsset a;
    a.Id = id;
    if (!TAssetsSet::FetchAsset(a, 1))
        qFatal("asset %d is gone", id);
    return a;
}

// Inserts with an explicit Id so that tests can refer to fixed ids. The table name is spliced into
// the SQL.
void Node(const QString &table, int id, const QString &code, const QString &name)
{
    AppDatabase().Execute(
        QStringLiteral("insert into %1(Id, Code, Name) values(:Id, :Code, :Name)").arg(table),
        {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), code), DBParam(QStringLiteral("Name"), name)});
}

} // namespace LedgerFixture
