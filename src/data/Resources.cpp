/*
 * Locates the directory of the shipped resource files, trying an environment override, then an
 * installed share directory beside the executable, then a path fixed at build time.
 */
#include "data/Resources.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ZoResources {

QString Dir()
{
    const QString env = qEnvironmentVariable("ZOKAMO_RESOURCES");
    if (!env.isEmpty())
        return env;
    // applicationDirPath needs an application object, so without one the installed lookup is
    // skipped.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zokamo");
        if (QFileInfo::exists(installed + QStringLiteral("/sql")))
            return QDir(installed).absolutePath();
    }
    return QStringLiteral(ZK_SOURCE_RESOURCES);
}

QString File(const QString &relativePath) { return Dir() + u'/' + relativePath; }

} // namespace ZoResources
