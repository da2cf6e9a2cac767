/*
 * Copies and inspects SQLite database files through the SQLite C library, each connection held by
 * THandle, which closes it on every path. writeCopy makes a synced copy with the online backup
 * API; Copy and CopyToFreeName write it as "<to>.part" and rename it into place, removing the part
 * on failure. CopyInto instead overwrites an existing database within one write transaction.
 * CheckIntegrity and ReadSchema open files read-only.
 */
#include "maintenance/SqliteFile.h"
#include "data/Exceptions.h"
#include "data/LedgerFile.h"
#include "maintenance/FaultPoint.h"
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One sqlite3 connection of our own, closed on every path.
class THandle {
public:
    THandle(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK)
            fail(u"无法打开数据库文件%1"_s.arg(path));
        sqlite3_busy_timeout(m_db, 30000);
    }
    ~THandle() { sqlite3_close_v2(m_db); }
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;
    sqlite3 *get() const { return m_db; }
    [[noreturn]] void fail(const QString &what) const
    {
        // The handle may be null when SQLite could not allocate one, hence the fallback text.
        throw EZoError(u"%1: %2."_s.arg(what, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory")));
    }
    void exec(const char *sql) const
    {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QString::fromLatin1(sql));
    }

private:
    sqlite3 *m_db = nullptr;
};

QString stepFailure(int rc, const QString &from)
{
    if (rc == SQLITE_NOTADB)
        return u"文件%1不是 SQLite 数据库文件."_s.arg(from);
    return u"复制%1失败: %2."_s.arg(from, QString::fromUtf8(sqlite3_errstr(rc)));
}

// Writes a self-contained, synced copy of `from` to the new file `part`.
void writeCopy(const QString &from, const QString &part)
{
    // A leftover journal beside the part file could be taken by SQLite as belonging to the new
    // file, so both leftovers go first.
    for (const QString &stale : {part, part + u"-journal"_s})
        QFile::remove(stale);
    // SQLite gives its journal the mode of the database file.
    LedgerFile::CreatePrivateFile(part);
    THandle source(from, SQLITE_OPEN_READONLY);
    THandle target(part, SQLITE_OPEN_READWRITE);
    // Full synchronous mode syncs the copy to disk as its transaction commits.
    target.exec("pragma synchronous=full");
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
    if (!backup)
        target.fail(u"无法备份%1"_s.arg(from));
    // One step holds one read transaction from the first page to the
    // last: the copy is the state of one moment, whatever others write.
    int rc = SQLITE_OK;
    // Busy or locked results wait 50 ms and retry without limit; any other result ends the loop,
    // and only SQLITE_DONE means every page was copied.
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EZoError(stepFailure(rc, from));
    // Leaves the copy in rollback-journal mode, so it is one file with no write-ahead log beside
    // it.
    target.exec("pragma journal_mode=delete");
}

} // namespace

namespace SqliteFile {

void Copy(const QString &from, const QString &to, const std::function<void(const QString &copy)> &verify)
{
    const QString part = to + u".part"_s;
    try {
        writeCopy(from, part);
        // verify sees the finished copy under its part name; throwing from it removes the part and
        // leaves `to` as it was.
        if (verify)
            verify(part);
        FaultPoint("copy-written");
        LedgerFile::Replace(part, to, u"复制失败"_s);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

QString CopyToFreeName(const QString &from, const QString &to)
{
    const QString part = to + u".part"_s;
    try {
        writeCopy(from, part);
        FaultPoint("copy-written");
        // PlaceIfAbsent refusing a taken name moves on: with "x.db" and "x.db.2" taken, the copy
        // becomes "x.db.3".
        for (int n = 1;; ++n) {
            const QString name = n == 1 ? to : u"%1.%2"_s.arg(to).arg(n);
            if (LedgerFile::PlaceIfAbsent(part, name)) {
                LedgerFile::SyncFolderOf(name);
                return name;
            }
        }
    } catch (...) {
        QFile::remove(part);
        throw;
    }
}

void CopyInto(const QString &from, const QString &target, int waitMs, const std::function<void()> &whileLocked)
{
    THandle source(from, SQLITE_OPEN_READONLY);
    THandle dest(target, SQLITE_OPEN_READWRITE);
    // This timeout, not THandle's 30 seconds, governs how long the steps below wait for another
    // writer.
    sqlite3_busy_timeout(dest.get(), waitMs);
    sqlite3_backup *backup = sqlite3_backup_init(dest.get(), "main", source.get(), "main");
    if (!backup)
        dest.fail(u"无法写入%1"_s.arg(target));
    // Until the backup is finished with every page copied, finishing it rolls
    // the target's transaction back.
    auto finish = qScopeGuard([&] { sqlite3_backup_finish(backup); });
    // The wait is shown in whole seconds rounded down, so a waitMs of 1500 reads as 1.
    const auto check = [&](int rc) {
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            throw EBusy(u"%1正在被其他程序写入, 等待 %2 秒后仍未结束."_s.arg(target).arg(waitMs / 1000));
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            throw EZoError(stepFailure(rc, from));
        return rc;
    };
    // No page yet: this step only takes the target's write lock, held from
    // here to the end.
    check(sqlite3_backup_step(backup, 0));
    whileLocked();
    // With 16 pages or fewer the first step returns SQLITE_DONE and the rest is skipped; otherwise
    // the remaining pages follow in one step.
    if (check(sqlite3_backup_step(backup, 16)) == SQLITE_OK) {
        FaultPoint("restore-half-copied");
        check(sqlite3_backup_step(backup, -1));
    }
    // Dismissing the guard lets finish be called once here, with its result checked.
    finish.dismiss();
    const int rc = sqlite3_backup_finish(backup);
    if (rc != SQLITE_OK)
        throw EZoError(stepFailure(rc, from));
}

void CheckIntegrity(const QString &path, const QString &shownName)
{
    THandle db(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "pragma integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
        throw EZoError(u"文件%1不是 SQLite 数据库文件或已损坏: %2."_s.arg(shownName, QString::fromUtf8(sqlite3_errmsg(db.get()))));
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        // Only five problem lines are kept to bound the message; an error from stepping is added
        // after them.
        if (line != u"ok"_s && problems.size() < 5)
            problems.append(line);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        problems.append(QString::fromUtf8(sqlite3_errstr(rc)));
    if (!problems.isEmpty())
        throw EZoError(u"文件%1已损坏, 完整性检查没有通过:\r\n%2"_s.arg(shownName, problems.join(u"\r\n"_s)));
}

RSchema ReadSchema(const QString &path)
{
    THandle db(path, SQLITE_OPEN_READONLY);
    RSchema schema;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "select type, name, sql from sqlite_master", -1, &stmt, nullptr) != SQLITE_OK)
        db.fail(u"无法读取%1的结构"_s.arg(path));
    const auto text = [&](int column) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column))); };
    int rc;
    // Entries without SQL text, such as indexes of unique columns, give an empty string.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        schema.Objects.append({text(0), text(1), text(2)});
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        db.fail(u"无法读取%1的结构"_s.arg(path));
    if (sqlite3_prepare_v2(db.get(), "pragma user_version", -1, &stmt, nullptr) != SQLITE_OK)
        db.fail(u"无法读取%1的版本"_s.arg(path));
    if (sqlite3_step(stmt) == SQLITE_ROW)
        schema.UserVersion = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return schema;
}

} // namespace SqliteFile
