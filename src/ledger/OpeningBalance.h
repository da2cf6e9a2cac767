#pragma once
#include "data/FieldRules.h"
#include "ledger/AssetBook.h"
#include <QString>

struct RAsset;

// The opening balances of an asset taken over part depreciated (期初累计折旧,
// 已提月份, 期初减值准备 in RAssetBook) and their rules; the card, the import
// and the export name them through AssetBookFields. How depreciation
// continues from them: TDepreciationBook.
namespace OpeningBalance {
bool Has(const RAssetBook &book);
// Why the asset cannot carry these balances, naming the column, nothing when it
// can: a negative value, 期初累计折旧 beyond 原值 − 残值, 期初累计折旧 + 期初减值准备
// beyond 原值, 已提月份 beyond the life.
std::optional<FieldRules::RBreach> Breach(const RAsset &asset, const RAssetBook &book);
// Breach() raised as EZoError naming the asset.
void Require(const RAsset &asset, const RAssetBook &book);
} // namespace OpeningBalance
