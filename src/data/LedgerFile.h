#pragma once
#include <QString>
#include <QStringList>

// Names and placement of the files that belong to an SQLite ledger file.
namespace LedgerFile {
// Gives the finished file `from` the name `to` unless something already has
// it; returns false when it does. Never overwrites. Throws EZoError on failure.
bool PlaceIfAbsent(const QString &from, const QString &to);
// Gives the finished file `from` the name `to`, replacing what has it, in one
// step, and makes the new name survive a power cut. Throws EZoError, naming
// `what` ("备份失败"), when it cannot; `from` is then left where it was.
void Replace(const QString &from, const QString &to, const QString &what);
// Makes a rename or link of a file in the folder of `path` survive a power cut.
void SyncFolderOf(const QString &path);
// Creates the new, empty file `path` with mode 0600 (less when the umask says
// so): ledgers and their copies are for their owner's eyes only. Throws
// EZoError when it cannot, also when the file exists.
void CreatePrivateFile(const QString &path);
// The name a restore keeps the replaced ledger under: "<ledger>.before-restore";
// when that is taken, "<ledger>.before-restore.2", ".3", ...
QString BeforeRestoreName(const QString &ledger);
// The copies a restore of `ledger` left beside it (replaced ledgers, and the
// staged "<ledger>.restore" of earlier versions of the program), newest first.
// Unfinished copies (".part") are not counted.
QStringList RestoreLeftovers(const QString &ledger);
// Why a missing ledger is neither opened nor made anew, naming the copies
// beside it; empty when there are none.
QString MissingLedgerText(const QString &ledger);
} // namespace LedgerFile
