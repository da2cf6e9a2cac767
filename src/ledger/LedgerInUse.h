#pragma once

// Whether the current ledger holds no asset yet: the welcome page shows and
// the demonstration ledger is offered only then.
namespace LedgerInUse {
bool HoldsNoAssets();
} // namespace LedgerInUse
