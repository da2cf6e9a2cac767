/*
 * Checks how TProject finds helper programs on PATH and starts them through the Launcher, with
 * PATH pointed at a temporary folder of stub scripts and put back afterwards. Where a program is
 * started, the Launcher's starter is replaced by a function that only records or accepts the call.
 */
#include "ZkTest.h"
#include "app/Launcher.h"
#include "app/Project.h"
#include "data/Exceptions.h"
#include <QFile>

using namespace ZkTest;

class TestProject : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsTheFirstInstalledProgram();
    void startsTheProgramThroughTheLauncher();
    void missingCalculatorIsReported();
};

// A PATH holding only the given executables.
static QByteArray fakePath(const QTemporaryDir &dir, const QStringList &programs)
{
    // Each stub is a shell script that exits 0, made executable for its owner so a PATH search
    // accepts it; the folder's path becomes the whole PATH.
    for (const QString &p : programs) {
        QFile f(dir.filePath(p));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir.path().toUtf8();
}

void TestProject::findsTheFirstInstalledProgram()
{
    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir dir;
    qputenv("PATH", fakePath(dir, {QStringLiteral("kcalc"), QStringLiteral("xcalc"), QStringLiteral("mousepad")}));
    // With two calculators present, the one listed first among the candidates wins.
    QCOMPARE(TProject::FindProgram(TProject::CalculatorCandidates()), dir.filePath(QStringLiteral("kcalc")));
    QCOMPARE(TProject::FindProgram(TProject::EditorCandidates()), dir.filePath(QStringLiteral("mousepad")));
    qputenv("PATH", saved);
}

void TestProject::startsTheProgramThroughTheLauncher()
{
    TFreshHome home;
    QStringList started;
    Launcher::SetStarter([&](const QString &program, const QStringList &) {
        started.append(program);
        return true;
    });
    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir dir;
    qputenv("PATH", fakePath(dir, {QStringLiteral("xcalc"), QStringLiteral("kate")}));
    TProject::Calculator();
    TProject::Notepad();
    qputenv("PATH", saved);
    // The starter receives the full path found on PATH, in the order the commands ran.
    QCOMPARE(started, (QStringList{dir.filePath(QStringLiteral("xcalc")), dir.filePath(QStringLiteral("kate"))}));
    QVERIFY(home.Prompter().Messages.isEmpty());
}

// Raised, not shown: the command's boundary shows it once.
void TestProject::missingCalculatorIsReported()
{
    TFreshHome home;
    Launcher::SetStarter([](const QString &, const QStringList &) { return true; });
    const QByteArray saved = qgetenv("PATH");
    QTemporaryDir dir;
    // An empty folder, so no candidate is found.
    qputenv("PATH", fakePath(dir, {}));
    QString message;
    try {
        TProject::Calculator();
    } catch (const EZoError &e) {
        message = e.Message();
    }
    qputenv("PATH", saved);
    QCOMPARE(message, QStringLiteral("没有找到计算器程序,请先安装(例如 gnome-calculator)."));
    QVERIFY(home.Prompter().Messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
