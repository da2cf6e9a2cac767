#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Opens files and pages with the desktop's default application and starts
// other programs. Tests install their own opener and starter in the
// application context so that nothing is launched.
namespace Launcher {
using Opener = std::function<bool(const QString &path)>;
using Starter = std::function<bool(const QString &program, const QStringList &arguments)>;
// Installs `opener` in the application context and returns the previous one;
// an empty opener restores the desktop's.
Opener SetOpener(Opener opener);
// True when some application accepted the file.
bool OpenFile(const QString &path);
// Opens a web address in the default browser, through the same opener.
bool OpenAddress(const QString &address);
// Installs `starter` in the application context and returns the previous one;
// an empty starter restores the real one.
Starter SetStarter(Starter starter);
// Starts `program` on its own (it outlives this one); true when it started.
bool StartProgram(const QString &program, const QStringList &arguments = {});
} // namespace Launcher
