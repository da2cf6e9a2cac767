#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built zokamo-cli (ZK_CLI, defined by the test's CMakeLists.txt)
// and returns its exit status (-1 when it crashed) and both outputs.
namespace ZkTest {
struct RCliRun {
    int exitCode;
    QString out, errors;
    QByteArray bytes;  // the output as written, for byte-for-byte comparisons
    QStringList lines; // the output's CRLF lines, empty ones left out
};

inline RCliRun RunCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), args);
    if (!p.waitForFinished(300000))
        qFatal("zokamo-cli did not finish");
    const QByteArray bytes = p.readAllStandardOutput();
    const QString out = QString::fromUtf8(bytes);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out, QString::fromUtf8(p.readAllStandardError()), bytes,
            out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)};
}
} // namespace ZkTest
