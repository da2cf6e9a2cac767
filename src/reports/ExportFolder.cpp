#include "reports/ExportFolder.h"
#include "app/Paths.h"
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
    QString name = QStringLiteral("zokamo-%1.%2").arg(stamp, suffix);
    for (int n = 2; dir.exists(name); ++n)
        name = QStringLiteral("zokamo-%1-%2.%3").arg(stamp).arg(n).arg(suffix);
    return dir.filePath(name);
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
