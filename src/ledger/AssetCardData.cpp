/*
 * Open loads one asset, its accessories and its photos by the same Id, and DataSets returns those
 * three sets in that order.
 */
#include "ledger/AssetCardData.h"
#include "ledger/AssetWhere.h"

void TAssetCardData::Open(int assetId)
{
    RAssetWhere where;
    ClearWhere(where);
    where.Id = assetId;
    Asset.Search(where);
    Accessories.LoadForAsset(assetId);
    Photos.LoadForAsset(assetId);
}

QList<TDataSet *> TAssetCardData::DataSets() const { return {Asset.DataSet(), Accessories.DataSet(), Photos.DataSet()}; }
