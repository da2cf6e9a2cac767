#pragma once
#include "data/FieldRules.h"
#include "ledger/AssetBook.h"
#include <QList>
#include <QString>
#include <utility>

struct RAsset;

// The opening balances of an asset taken over part depreciated (期初累计折旧,
// 已提月份, 期初减值准备 in RAssetBook), as the card, the import and the export
// name and check them. How depreciation continues from them: TDepreciationBook.
namespace OpeningBalance {
// The import and export columns: field name and title.
const QList<std::pair<QString, QString>> &Columns();
bool Has(const RAssetBook &book);
// Why the asset cannot carry these balances, naming the column, nothing when it
// can: a negative value, 期初累计折旧 beyond 原值 − 残值, 期初累计折旧 + 期初减值准备
// beyond 原值, 已提月份 beyond the life.
std::optional<FieldRules::RBreach> Breach(const RAsset &asset, const RAssetBook &book);
// Breach() raised as EZoError naming the asset.
void Require(const RAsset &asset, const RAssetBook &book);
// The value of a column of Columns() and the value assigned to it (an
// absent or empty value is 0); raises EConvertError for text that is not a number.
QVariant Value(const RAssetBook &book, const QString &field);
void Assign(RAssetBook &book, const QString &field, const QVariant &value);
} // namespace OpeningBalance
