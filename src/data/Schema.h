#pragma once
#include <QString>
#include <QStringList>

class TDatabase;

namespace ZoSchema {
// Runs the shipped schema of the connection's back end, the seed rows and the
// default report templates, in one transaction; refuses (EZoError) a database
// that already holds a table of the ledger.
void CreateTables(TDatabase &db);
// Creates a new SQLite ledger at `path` from the shipped schema and seed,
// readable by its owner only. The ledger is built in a file of its own and
// appears at `path` complete or not at all; a file already there is never
// replaced: then nothing changes and the result is false (another process
// may have created the ledger at the same moment). Throws EZoError on failure.
bool CreateDatabaseFile(const QString &path);
// Creates those of the named tables that are missing, with their indexes, from
// the back end's schema script (so the two cannot drift apart), when a ledger
// made before them is opened. A read-only database and one that is not a ledger
// are left alone; another program creating them at the same moment is no error.
void EnsureTables(TDatabase &db, const QStringList &tables);
// Adds to an existing table the columns that its definition in the back end's
// schema script has and the table lacks (a ledger made before them), empty in
// every row, so no stored value changes. Same conditions as EnsureTables.
void EnsureColumns(TDatabase &db, const QString &table);
// Inserts the default templates of a report group that a ledger made before
// the group holds none of (a group the program added since).
void EnsureGroupReports(TDatabase &db, int groupId);
// Replaces a stored default template that is still exactly an earlier shipped
// version of it (templates.txt names their SHA-1) by the shipped one; a
// template the user has changed is left as it is.
void RenewShippedReports(TDatabase &db);
// The tables every ledger holds.
QStringList LedgerTables();
// Splits a script into statements at the semicolons that end a line.
QStringList SplitScript(const QString &script);
QString ReadScript(const QString &name);
} // namespace ZoSchema
