#pragma once
#include <QString>

// Whole-file operations on SQLite databases, done through SQLite itself so
// that a file another connection is writing is read in a consistent state.
namespace SqliteFile {
// Copies the database `from` to `to` with the online backup API. The copy is
// written beside `to`, made a self-contained file (no write-ahead log),
// readable by its owner only, and then renamed over `to`. Raises EZoError.
void Copy(const QString &from, const QString &to);
// Raises EZoError when "pragma integrity_check" of `path` finds damage;
// `shownName` names the file in the message.
void CheckIntegrity(const QString &path, const QString &shownName);
// Renames a closed database file with its -wal and -shm files; a file
// already at `to` is replaced. Raises EZoError.
void MoveAside(const QString &from, const QString &to);
// Renames `from` over `to`. Raises EZoError.
void Place(const QString &from, const QString &to);
} // namespace SqliteFile
