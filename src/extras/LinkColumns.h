#pragma once

class TDatabase;

// Ledgers made before the link table's path columns took a full path keep
// narrow columns on the server; every connection runs the back end's column
// script (resources/sql/columns-<back end>.sql, when it has one), which
// widens them once and changes nothing afterwards. Two programs opening the
// same old ledger at once take turns.
namespace LinkColumns {
void Widen(TDatabase &db);
} // namespace LinkColumns
