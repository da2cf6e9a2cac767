#pragma once
#include "ledger/Accessories.h"
#include "ledger/Asset.h"
#include "ledger/AssetImages.h"

// What the asset card prints: the asset as the register lists it ("d0"), its
// accessories ("d1") and its photos ("d2").
class TAssetCardData {
public:
    void Open(int assetId);
    // The card's three sets; the disposal print hands over the first alone.
    QList<TDataSet *> DataSets() const;

    TAssetsSet Asset;
    TAccessoriesSet Accessories;
    TAssetImageSet Photos;
};

// The report groups of the card and of its disposal tab.
constexpr int AssetCardReportGroup = 5;
constexpr int DisposalReportGroup = 6;
