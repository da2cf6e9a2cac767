/*
 * Sends file opens, web addresses and program starts through the opener or starter installed in
 * the current application context, falling back to the desktop services and QProcess when none is
 * installed. SetOpener and SetStarter swap the installed function with std::exchange and hand back
 * the previous one so callers can restore it.
 */
#include "app/Launcher.h"
#include "app/AppContext.h"
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace Launcher {

Opener SetOpener(Opener opener) { return std::exchange(TAppContext::Require().Opener, std::move(opener)); }

namespace {

// xdg-open reports success as soon as it starts, whether or not some program
// takes the file; the desktop's associations tell beforehand. When they
// cannot be asked, the desktop is left to try.
bool desktopHasApplicationFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A directory is assumed to have a file manager.
    if (QFileInfo(path).isDir())
        return true;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // Without xdg-mime the associations cannot be queried, so the attempt is left to the desktop.
    if (xdgMime.isEmpty())
        return true;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // A query that takes over five seconds or crashes is treated the same way.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit)
        return true;
    // xdg-mime prints nothing when no default application is set for the file's MIME type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace

bool OpenFile(const QString &path)
{
    // Current() may be null, and the fallback then works without any context.
    const TAppContext *context = TAppContext::Current();
    if (context && context->Opener)
        return context->Opener(path);
    return desktopHasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenAddress(const QString &address)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->Opener)
        return context->Opener(address);
    // The address is parsed as a URL as given, not as a local path.
    return QDesktopServices::openUrl(QUrl(address));
}

Starter SetStarter(Starter starter) { return std::exchange(TAppContext::Require().Starter, std::move(starter)); }

bool StartProgram(const QString &program, const QStringList &arguments)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->Starter)
        return context->Starter(program, arguments);
    return QProcess::startDetached(program, arguments);
}

} // namespace Launcher
