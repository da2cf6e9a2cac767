#pragma once

class TDatabase;

namespace IdCounter {
// Gives a ledger made before keys were counted its table idcounter, seeded so that
// no key that was ever used can be handed out again: for every keyed table its
// largest key, and for assets, classes and departments also the largest key that
// any other row still names (history and records of deleted assets). No stored key
// changes.
void EnsureTable(TDatabase &db);
} // namespace IdCounter
