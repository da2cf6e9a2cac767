#pragma once
#include "cli/CliCommand.h"

struct RAssetWhere;

// The filters of the asset list on the command line, shared by every command
// that works on the main window's list: --keyword, --held, --disposed, --class, --dept.
namespace Cli {
const QList<TCliOption> &AssetFilterOptions();
// Checks the filters (usage errors) and sets them on a cleared `where`.
void ReadAssetFilter(const TCliArgs &args, RAssetWhere &where);
} // namespace Cli
