#pragma once
#include <QString>

// What a file must be before it may replace the ledger.
namespace RestoreCheck {
// Raises EZoError naming `file` unless it is an undamaged SQLite ledger of a
// version this program knows, whose schema holds only the tables, indexes,
// triggers and views that this program itself creates: the file is compared
// with a ledger freshly built from the shipped schema and brought up to date.
void RequireSqliteLedger(const QString &file);
} // namespace RestoreCheck
