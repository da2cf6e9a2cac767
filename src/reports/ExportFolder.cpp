#include "reports/ExportFolder.h"
#include "app/Paths.h"
#include "data/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ExportFolder {

QString Path()
{
    const QString path = ZoPaths::DataHome() + QStringLiteral("/exports");
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return path;
}

QString NewFile(const QString &suffix)
{
    const QDir dir(Path());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"));
    // The name is taken by creating the (empty) file, so two exports never share one.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? QStringLiteral("zokamo-%1.%2").arg(stamp, suffix)
                                    : QStringLiteral("zokamo-%1-%2.%3").arg(stamp).arg(n).arg(suffix);
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) // as private as the ledger
            return file.fileName();
        if (n > 1000)
            throw EZoError(QStringLiteral("无法在文件夹 \"%1\" 中创建导出文件: %2").arg(dir.path(), file.errorString()));
    }
}

int ClearOlderThan(const QDateTime &cutoff)
{
    int removed = 0;
    const QFileInfoList files = QDir(Path()).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (file.lastModified() < cutoff && QFile::remove(file.absoluteFilePath()))
            ++removed;
    return removed;
}

int ClearStale()
{
    return ClearOlderThan(QDateTime::currentDateTime().addDays(-1));
}

} // namespace ExportFolder
