#pragma once

class TDatabase;

namespace LedgerCatchUp {
// Brings a ledger made by an earlier version up to what this one needs, right
// after connecting: the asset history table and the wide tool-link columns.
// The program's login and every zokamo-cli command call this one function.
void AfterConnect(TDatabase &db);
} // namespace LedgerCatchUp
