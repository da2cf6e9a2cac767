#pragma once
#include <QList>
#include <QStringList>
#include <functional>

struct RAsset;

// Disposal of assets and the clearing of whole groups of tables.
namespace Disposal {
using TStoreHandler = std::function<bool(RAsset &)>;

// Writes the five disposal columns of the asset and its history entry
// (disposed, or undone when ReduceDate is absent) in one transaction; false
// when no such asset exists.
bool WriteDisposal(const RAsset &asset);
// Asks "\r\n您确定要撤消资产的减少记录吗?\t"; on OK hands a copy of the asset
// with the disposal emptied to `store` and returns its result.
bool UndoDisposal(const RAsset &asset, const TStoreHandler &store);

// The ranges that can be cleared, in the order of ClearData's flags.
QStringList ClearRanges();
// Empties the tables of every range whose flag is set, in one transaction,
// and records it in the history. A failing statement raises with nothing cleared.
bool ClearData(const QList<bool> &flags);
} // namespace Disposal
