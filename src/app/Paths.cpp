/*
 * Finds where the program keeps its per-user data, its settings file and its default ledger, and
 * forwards resource lookups.
 */
#include "app/Paths.h"
#include "data/Resources.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZoPaths {

QString DataHome()
{
    // ZOKAMO_HOME wins; otherwise XDG_DATA_HOME, or ~/.local/share, with "/zokamo" appended.
    QString home = qEnvironmentVariable("ZOKAMO_HOME");
    if (home.isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.isEmpty())
            xdg = QDir::homePath() + QStringLiteral("/.local/share");
        home = xdg + QStringLiteral("/zokamo");
    }
    // Only a directory created here is limited to its owner (rwx------); an existing one keeps its
    // permissions.
    if (!QFileInfo::exists(home)) {
        QDir().mkpath(home);
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return QDir(home).absolutePath();
}

QString ResourcesDir() { return ZoResources::Dir(); }
QString Resource(const QString &relativePath) { return ZoResources::File(relativePath); }

QString ConfigFile() { return DataHome() + QStringLiteral("/cfg.ini"); }
QString DefaultDatabase() { return DataHome() + QStringLiteral("/zokamo.db"); }

} // namespace ZoPaths
