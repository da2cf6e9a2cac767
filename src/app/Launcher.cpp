#include "app/Launcher.h"
#include "app/AppContext.h"
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace Launcher {

Opener SetOpener(Opener opener)
{
    return std::exchange(TAppContext::Require().Opener, std::move(opener));
}

bool OpenFile(const QString &path)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->Opener)
        return context->Opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool OpenAddress(const QString &address)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->Opener)
        return context->Opener(address);
    return QDesktopServices::openUrl(QUrl(address));
}

Starter SetStarter(Starter starter)
{
    return std::exchange(TAppContext::Require().Starter, std::move(starter));
}

bool StartProgram(const QString &program, const QStringList &arguments)
{
    const TAppContext *context = TAppContext::Current();
    if (context && context->Starter)
        return context->Starter(program, arguments);
    return QProcess::startDetached(program, arguments);
}

} // namespace Launcher
