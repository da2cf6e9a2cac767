#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built zokamo-cli (ZK_CLI, defined by the test's CMakeLists.txt)
// and returns its exit status (-1 when it crashed) and both outputs.
namespace ZkTest {
struct RCliRun {
    int exitCode;
    QString out, errors;
};

inline RCliRun RunCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), args);
    if (!p.waitForFinished(300000))
        qFatal("zokamo-cli did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
} // namespace ZkTest
