#include "maintenance/SqliteFile.h"
#include "data/Exceptions.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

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

void renameOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EZoError(u"无法把%1改名为%2: %3."_s.arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace

namespace SqliteFile {

void Copy(const QString &from, const QString &to)
{
    const QString part = to + u".part"_s;
    QFile::remove(part);
    try {
        THandle source(from, SQLITE_OPEN_READONLY);
        {
            THandle target(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
            sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source.get(), "main");
            if (!backup)
                target.fail(u"无法备份%1"_s.arg(from));
            // One step holds one read transaction from the first page to the
            // last: the copy is the state of one moment, whatever others write.
            int rc = SQLITE_OK;
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) {
                if (rc == SQLITE_NOTADB)
                    throw EZoError(u"文件%1不是 SQLite 数据库文件."_s.arg(from));
                throw EZoError(u"复制%1失败: %2."_s.arg(from, QString::fromUtf8(sqlite3_errstr(rc))));
            }
            target.exec("pragma journal_mode=delete");
        }
        renameOver(part, to);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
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
        if (line != u"ok"_s && problems.size() < 5)
            problems.append(line);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        problems.append(QString::fromUtf8(sqlite3_errstr(rc)));
    if (!problems.isEmpty())
        throw EZoError(u"文件%1已损坏, 完整性检查没有通过:\r\n%2"_s.arg(shownName, problems.join(u"\r\n"_s)));
}

void MoveAside(const QString &from, const QString &to)
{
    for (const QString &suffix : {u"-wal"_s, u"-shm"_s}) {
        QFile::remove(to + suffix);
        if (QFileInfo::exists(from + suffix))
            renameOver(from + suffix, to + suffix);
    }
    renameOver(from, to);
}

void Place(const QString &from, const QString &to)
{
    renameOver(from, to);
}

} // namespace SqliteFile
