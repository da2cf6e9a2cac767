/*
 * Writes user files through a partial file beside the target. Partial creates it with the target's
 * mode, a writer fills it, and Commit syncs it to disk and hands it to LedgerFile::Replace under
 * the final name. Place ties the three together and removes the partial file when the writer or
 * the commit throws, so the old file stays until the new one is whole.
 */
#include "data/OutputFile.h"
#include "data/Exceptions.h"
#include "data/LedgerFile.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OutputFile {

namespace {
// Reads errno at the moment of the call, so it must run right after the failing system call,
// before anything else can change errno.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }
} // namespace

QString Partial(const QString &path)
{
    // QTemporaryFile replaces the XXXXXX with a unique suffix, so the partial file lands in the
    // target's own directory without clashing with another writer.
    QTemporaryFile partial(QFileInfo(path).absoluteFilePath() + QStringLiteral(".partial-XXXXXX")); // mode 0600
    // The file must outlive this object, because its name is returned and it stays until Commit
    // renames it or the caller removes it.
    partial.setAutoRemove(false);
    if (!partial.open())
        throw EZoError(QStringLiteral("无法写入文件 %1: %2").arg(path, partial.errorString()));
    const QString name = partial.fileName();
    struct stat existing {};
    // Only the permission bits of an existing target are copied. When there is no target, or
    // fchmod fails, the partial file keeps the mode QTemporaryFile gave it.
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0)
        ::fchmod(partial.handle(), existing.st_mode & 07777);
    partial.close();
    return name;
}

void Commit(const QString &partial, const QString &path)
{
    const QByteArray name = QFile::encodeName(partial);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close, which could change errno, so the reason names the open or fsync that
    // failed.
    const QString why = systemError();
    if (fd >= 0)
        ::close(fd);
    try {
        if (!synced)
            throw EZoError(QStringLiteral("无法写入文件 %1: %2").arg(path, why));
        LedgerFile::Replace(partial, path, QStringLiteral("无法写入文件 %1").arg(path));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

void Place(const QString &path, const std::function<void(const QString &partial)> &write)
{
    const QString partial = Partial(path);
    try {
        write(partial);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    Commit(partial, path);
}

void Write(const QString &path, const QByteArray &bytes)
{
    Place(path, [&](const QString &partial) {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            throw EZoError(QStringLiteral("写入文件 \"%1\" 失败: %2").arg(path, file.errorString()));
    });
}

} // namespace OutputFile
