#pragma once
#include <QList>
#include <QString>

class TDatabase;
struct RAsset;

// One asset code, one asset: the checks every path that stores codes makes,
// and the assets an older ledger has under one code.
namespace AssetCodes {

struct RCodeHolder {
    int Id = 0;
    QString Code, Name;
};

// The stored asset other than `ownId` that has `code`; Id 0 when there is
// none or the code is empty (assets without a code are not counted).
RCodeHolder HolderOf(TDatabase &db, const QString &code, int ownId);
// The message that refuses `code` because `holder` has it.
QString TakenMessage(const QString &code, const RCodeHolder &holder);
// Raises EZoError naming the code and the asset that has it.
void RequireFree(const QString &code, int ownId);
// New assets stored together (an import): raises EZoError listing every code
// repeated among them or held by a stored asset, with the rows (1-based).
void RequireFree(const QList<RAsset> &newAssets);

// The stored assets that share a code with another, grouped by code in code order.
QList<QList<RCodeHolder>> Duplicates(TDatabase &db);
// The report of those groups that asks the user to settle them.
QString DuplicatesReport(const QList<QList<RCodeHolder>> &groups);

} // namespace AssetCodes
