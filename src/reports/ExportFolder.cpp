/*
 * Keeps export files in one folder under the data home and chooses where files the user keeps are
 * offered. Path creates the folder when it is missing, NewFile claims a fresh time-stamped name in
 * it by creating the file, and ClearOlderThan and ClearStale prune it by modification time.
 * SuggestedPath and RememberChosen share the "Export"/"Folder" key of the config file, so a folder
 * remembered by one is the first choice of the other.
 */
#include "reports/ExportFolder.h"
#include "app/IniFile.h"
#include "app/Paths.h"
#include "data/Exceptions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace ExportFolder {

QString Path()
{
    const QString path = ZoPaths::DataHome() + QStringLiteral("/exports");
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(path);
        // Permissions are set only in the branch where the folder was missing; a folder that
        // already exists keeps its own.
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
        // The first try is "zokamo-<stamp>.<suffix>", the second "zokamo-<stamp>-2.<suffix>", and
        // so on; NewOnly makes open fail when the name already exists.
        const QString name =
            n == 1 ? QStringLiteral("zokamo-%1.%2").arg(stamp, suffix) : QStringLiteral("zokamo-%1-%2.%3").arg(stamp).arg(n).arg(suffix);
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)) // as private as the ledger
            return file.fileName();
        // The test comes after a failed open, so 1001 names are tried before giving up, and the
        // last open error is the reason given.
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

int ClearStale() { return ClearOlderThan(QDateTime::currentDateTime().addDays(-1)); }

QString SuggestedPath(const QString &fileName)
{
    QString folder = TIniFile(ZoPaths::ConfigFile()).ReadString(QStringLiteral("Export"), QStringLiteral("Folder"));
    // A remembered folder that no longer exists falls through to the documents folder, then to the
    // home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(fileName);
}

void RememberChosen(const QString &path)
{
    TIniFile ini(ZoPaths::ConfigFile());
    ini.WriteString(QStringLiteral("Export"), QStringLiteral("Folder"), QFileInfo(path).absolutePath());
    ini.Save();
}

QString FileNameOf(const QString &name)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\r\\n\\t]+"));
    // Each run of forbidden characters becomes a single underscore, so "a//b:c" gives "a_b_c"; a
    // name left empty after trimming becomes the default name.
    QString safe = QString(name).replace(unsafe, QStringLiteral("_")).trimmed();
    return safe.isEmpty() ? QStringLiteral("导出") : safe;
}

} // namespace ExportFolder
