#pragma once
#include <QString>
#include <QStringList>

// The PostgreSQL client programs pg_dump and pg_restore, run against the
// database of a connection string (custom-format archives).
namespace PgTools {
// Writes an archive of the database to `fileName` (complete or not at all).
void Dump(const QString &connectionString, const QString &fileName);
// Raises EZoError unless `fileName` is an archive that holds every one of `tables`.
void CheckDump(const QString &fileName, const QStringList &tables);
// Replaces the database's objects with those of the archive in one
// transaction: a failure leaves the database as it was.
void Restore(const QString &connectionString, const QString &fileName);
} // namespace PgTools
