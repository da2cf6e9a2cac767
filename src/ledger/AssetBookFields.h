#pragma once
#include "data/FieldRules.h"
#include "ledger/AssetBook.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

struct RAsset;

// An asset's row of assetbook field by field, as the import, the asset list
// and its export name them (总工作量, 工作量单位, 期初累计折旧, 已提月份,
// 期初减值准备, 税法折旧方法, 税法折旧年限, 一次性税前扣除), and the one check of
// the whole row against its asset that the card and the import make before
// they store it.
namespace AssetBookFields {
// Field name and title of every column, in the order of the import.
const QList<std::pair<QString, QString>> &Columns();
// The title of a field of Columns().
QString Title(const QString &field);
// A column's value as the import's confirmation list shows it: the tax
// method by its name, the one-time deduction as 是 or 否.
QVariant Value(const RAssetBook &book, const QString &field);
// Stores a cell (or typed text) into a column; an absent or empty value is the
// default. Raises EConvertError with the reason for a value the column cannot take.
void Assign(RAssetBook &book, const QString &field, const QVariant &value);
// The first rule the row breaks, naming its field, nothing when it keeps them
// all: the total workload (Workload::TotalRefusal), the opening balances
// (OpeningBalance::Breach) and the tax choices (TaxBook::Breach, with the
// tax category of the asset's class).
std::optional<FieldRules::RBreach> Breach(const RAsset &asset, const RAssetBook &book, const QString &taxCategory);
// Breach() raised as EZoError naming the asset and the column.
void Require(const RAsset &asset, const RAssetBook &book, const QString &taxCategory);
} // namespace AssetBookFields
