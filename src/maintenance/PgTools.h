#pragma once
#include <QString>
#include <QStringList>

// The PostgreSQL client programs pg_dump and pg_restore, run against the
// database of a connection string (custom-format archives).
namespace PgTools {
// Writes an archive of the database to `fileName`: written beside it (mode
// 0600 unless the umask is stricter), taken only when pg_dump succeeded and
// the archive's table of contents reads back with every one of `tables`, and
// then renamed over `fileName`. The file is written on this computer, the
// client of the server. On failure `fileName` is left as it was.
void Dump(const QString &connectionString, const QString &fileName, const QStringList &tables = {});
// Raises EZoError unless `fileName` is an archive that holds every one of
// `tables`. When `ownObjects` (the tables and indexes the program creates) is
// given, an entry of any other table or index, or of anything that carries
// code (a trigger, function, view, rule, ...), is refused by name as well.
void CheckDump(const QString &fileName, const QStringList &tables, const QStringList &ownObjects = {});
// Replaces the database's objects with those of the archive in one
// transaction: a failure leaves the database as it was.
void Restore(const QString &connectionString, const QString &fileName);
} // namespace PgTools
