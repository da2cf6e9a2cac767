#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// Backup and restore of the whole ledger. On the SQLite file a backup is
// taken with SQLite's online backup, so a file that is being written is
// copied in a consistent state; on PostgreSQL with pg_dump in custom format.
namespace Backup {

// The plan stored in the backup table: TypeId 0 none, 1 every time the
// program ends, 2 on Mondays, 3 on the first day of a month.
struct RBackupSettings {
    int TypeId = 0;
    QString BackDir;
    int Keep = 10; // automatic backups kept in BackDir; older ones are removed
};

// Key of the keyvalue row that holds how many automatic backups are kept.
constexpr int kKeepKeyId = 30;
constexpr int kDefaultKeep = 10;

RBackupSettings ReadSettings();
// Writes the plan and the directory (to every row of the backup table) and the number kept.
void WriteSettings(const RBackupSettings &settings);
// The directory with one trailing separator ("/" when empty).
QString WithTrailingSeparator(const QString &dir);

// Writes a backup of the connected ledger to `fileName`. The copy is written
// beside it and checked (SQLite: "pragma integrity_check"; PostgreSQL: the
// dump program's exit status and the archive's table of contents) before it
// replaces an older file of that name; a copy that fails the check is
// discarded and the ledger is reported as damaged. Raises EZoError.
void BackupTo(const QString &fileName);
// Replaces the connected ledger with the backup in `fileName`, after checking
// that the file is an undamaged ledger of a known version holding nothing this
// program would not create. On the SQLite file the replaced ledger is kept
// beside it (".before-restore", numbered when taken) and its name returned.
// Raises EZoError with the ledger untouched on refusal.
QString RestoreFrom(const QString &fileName);
// True when plan `typeId` backs up on `day`.
bool IsDue(int typeId, const QDate &day);
// "<dir>bak<yyyymmdd>.bak".
QString AutoFileName(const QString &dir, const QDate &day);
// Runs the stored plan as on `day`: backs up when due and then keeps only the
// newest `Keep` automatic backups. Returns the file written (empty when not due).
QString AutoBackup(const QDate &day);
// Says how many automatic backups are kept and where that is set.
QString KeepText(int keep);
// Removes all but the newest `keep` automatic backups (bakYYYYMMDD.bak) of
// `dir`; other files are never touched. Returns the files removed.
QStringList Prune(const QString &dir, int keep);

} // namespace Backup
