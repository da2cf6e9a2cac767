#pragma once
#include "data/RecordSet.h"
#include <QString>

struct RAsset;
class TDatabase;

// What happened to an asset; stored as its number, never renumber.
enum class THistoryKind {
    Added = 1,
    Edited,
    Deleted,
    ChangeConfirmed,
    RepairAdded,
    RepairEdited,
    RepairDeleted,
    Disposed,
    DisposalUndone,
    PhotoAdded,
    PhotoRemoved,
    AccessoryAdded,
    AccessoryRemoved,
    Cleared,
    MonthClosed,
    MonthReopened, // of the whole ledger: AssetId 0
    Impaired = 17,
    ImpairmentDeleted // an entry made in error, removed while its month is open
};

namespace AssetHistory {
// Writes one entry on AppDatabase() with the logged-in operator's LoginId and
// the server's time. Call it inside the transaction of the write it records,
// so that a write that fails leaves no entry.
void Record(int assetId, THistoryKind kind, const QString &details = QString());
// "原值: 1,000.00 → 1,200.00; 存放地点: 一楼 → 二楼" for the fields that differ,
// labelled and formatted as the asset list shows them.
QString DescribeEdit(const RAsset &before, const RAsset &after);
// Creates the table when a ledger made before it is opened (both back ends).
void EnsureTable(TDatabase &db);
QString KindText(THistoryKind kind); // "增加", "修改", ...
} // namespace AssetHistory

// The entries of one asset, newest first
// (columns Id, AssetId, Kind, KindText, Operator, Time, Details).
class TAssetHistorySet : public TRecordSet {
public:
    TAssetHistorySet();
    void OpenFor(int assetId);

    TField *IdFld, *AssetIdFld, *KindFld, *KindTextFld, *OperatorFld, *TimeFld, *DetailsFld;
};
