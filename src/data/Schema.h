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
// The tables every ledger holds.
QStringList LedgerTables();
// Splits a script into statements at the semicolons that end a line.
QStringList SplitScript(const QString &script);
QString ReadScript(const QString &name);
} // namespace ZoSchema
