#pragma once
#include "data/Exceptions.h"
#include <QList>
#include <QString>
#include <functional>

// Whole-file operations on SQLite databases, done through SQLite itself so
// that a file another connection is writing is read in a consistent state.
namespace SqliteFile {

// Another connection held the database's write lock for longer than allowed.
class EBusy : public EZoError {
public:
    using EZoError::EZoError;
};

// Copies the database `from` to `to` with the online backup API. The copy is
// written beside `to` ("<to>.part", readable by its owner only unless the
// umask is stricter), made a self-contained file (no write-ahead log), passed
// to `verify` when one is given, synced, and only then renamed over `to`. On
// any failure the partial copy is removed and `to` is left as it was.
void Copy(const QString &from, const QString &to, const std::function<void(const QString &copy)> &verify = {});
// The same, but an existing file is never replaced: the copy gets `to` or,
// when that is taken, "<to>.2", "<to>.3", ... Returns the name it got.
QString CopyToFreeName(const QString &from, const QString &to);
// Replaces the content of the database `target` by that of `from` in one
// write transaction of `target`, through the online backup API: every
// connection then reads the new content, and a crash leaves the old content or
// the new one, never neither. Waits at most `waitMs` for another writer, then
// raises EBusy with nothing changed. `whileLocked` runs once the write lock is
// held and before the first page is written; a failure there (or later) leaves
// `target` as it was.
void CopyInto(const QString &from, const QString &target, int waitMs, const std::function<void()> &whileLocked);
// Raises EZoError when "pragma integrity_check" of `path` finds damage;
// `shownName` names the file in the message.
void CheckIntegrity(const QString &path, const QString &shownName);

// One entry of the schema table: a table, index, trigger or view.
struct RSchemaObject {
    QString Type, Name, Sql;
};
// The schema entries of the database `path` and its "pragma user_version".
struct RSchema {
    QList<RSchemaObject> Objects;
    int UserVersion = 0;
};
RSchema ReadSchema(const QString &path);

} // namespace SqliteFile
