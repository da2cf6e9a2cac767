/*
 * Wraps POSIX calls that place, replace and create ledger files, so that a name is overwritten
 * only by Replace and renames reach the disk. It also finds and describes the copies an
 * interrupted restore left beside a ledger. Failures raise EZoError carrying the system's error
 * text.
 */
#include "data/LedgerFile.h"
#include "data/Exceptions.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace LedgerFile {

bool PlaceIfAbsent(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    // A hard link, or a rename that refuses to replace where the file system has no links.
    bool placed = ::link(source.constData(), target.constData()) == 0;
    if (placed)
        ::unlink(source.constData());
    else if (errno != EEXIST)
        placed = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0;
    if (placed)
        return true;
    if (errno == EEXIST)
        return false;
    throw EZoError(QStringLiteral("无法创建文件 %1: %2").arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

void Replace(const QString &from, const QString &to, const QString &what)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EZoError(QStringLiteral("%1: 无法把%2改名为%3: %4.").arg(what, from, to, QString::fromLocal8Bit(std::strerror(errno))));
    SyncFolderOf(to);
}

void SyncFolderOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // If the folder cannot be opened, nothing is synced and no error is raised.
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void CreatePrivateFile(const QString &path)
{
    // O_EXCL makes creation fail when the file already exists, and the 0600 mode is applied at
    // creation.
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EZoError(QStringLiteral("无法创建文件 %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

QString BeforeRestoreName(const QString &ledger) { return ledger + QStringLiteral(".before-restore"); }

QStringList RestoreLeftovers(const QString &ledger)
{
    const QFileInfo info(ledger);
    const QString aside = QFileInfo(BeforeRestoreName(ledger)).fileName(), staged = info.fileName() + QStringLiteral(".restore");
    QFileInfoList found;
    // QDir::Time sorts newest first, which gives the returned order.
    for (const QFileInfo &f : QDir(info.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time)) {
        const QString name = f.fileName();
        // SQLite side files and unfinished copies are skipped, so "x.before-restore-wal" is not
        // listed as a ledger.
        if (name.endsWith(QStringLiteral(".part")) || name.endsWith(QStringLiteral("-wal")) || name.endsWith(QStringLiteral("-shm")) ||
            name.endsWith(QStringLiteral("-journal")))
            continue;
        if (name == staged || name == aside || name.startsWith(aside + u'.'))
            found.append(f);
    }
    QStringList paths;
    for (const QFileInfo &f : found)
        paths.append(f.absoluteFilePath());
    return paths;
}

QString MissingLedgerText(const QString &ledger)
{
    const QStringList leftovers = RestoreLeftovers(ledger);
    if (leftovers.isEmpty())
        return {};
    QString list;
    for (const QString &f : leftovers)
        list += QStringLiteral("\r\n  %1 (%2)").arg(f, QFileInfo(f).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return QStringLiteral("账套文件 %1 不存在, 但旁边有恢复账套时留下的账套副本:%2\r\n"
                          "恢复可能被中断了. 程序没有新建空账套; 请确认其中哪一个是要使用的账套, 把它改名为 %1 后再启动.")
        .arg(ledger, list);
}

} // namespace LedgerFile
