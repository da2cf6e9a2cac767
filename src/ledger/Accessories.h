#pragma once
#include "data/RecordSet.h"
#include <optional>

// One accessory of an asset (a part or attachment).
struct RAccessory {
    int Id = 0; // 0: not yet stored
    int AssetId = 0;
    QString ProductName, PartNo, Unit;
    std::optional<int> Qty;
    std::optional<TMoney> Fund;
    QString Remark;

    bool operator==(const RAccessory &) const = default;
};

// The accessories of one asset.
class TAccessoriesSet : public TQuerySet {
public:
    explicit TAccessoriesSet(TDatabase *database = nullptr);

    TField *IdFld, *AssetIdFld, *ProductNameFld, *PartNoFld, *UnitFld, *QtyFld, *FundFld, *RemarkFld;

    void LoadForAsset(int assetId);
    void ReadCurrent(RAccessory &accessory) const;
    void WriteCurrent(const RAccessory &accessory);

    // Updates a stored accessory or inserts a new one (which receives its Id);
    // true when exactly one row was written. An insert is recorded in the
    // asset's history in the same transaction.
    static bool SaveAccessory(RAccessory &accessory);
    // True when one row was deleted; recorded in the asset's history.
    static bool DeleteAccessory(int id);

    // The same, keeping the list's rows current.
    bool SaveAndRefresh(RAccessory &accessory);
    bool DeleteAndRefresh(int id);
};
