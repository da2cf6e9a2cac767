#pragma once

class TDatabase;

// Brings an older ledger up to one-code-one-asset, automatic numbering and
// class defaults: the class columns of the defaults, the numbering counter
// and the unique index of asset codes. A ledger whose assets share codes
// keeps working without the index: the shared codes are reported through the
// prompter, for the user to settle, and nothing about them is written.
namespace AssetCodesCatchUp {
void Run(TDatabase &db);
// True when the unique index of asset codes exists.
bool HasUniqueIndex(TDatabase &db);
} // namespace AssetCodesCatchUp
