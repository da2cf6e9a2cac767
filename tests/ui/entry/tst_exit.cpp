// The real program, started as a user starts it, ends cleanly however it is left.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsWithStatusZero_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("login cancelled") << QStringLiteral("Escape");
        // Log in as sa (no password), decline the demonstration ledger a new home offers, leave the
        // company dialog offered at start, close the main window.
        QTest::newRow("main window closed") << QStringLiteral("Return;Escape;Escape;Close");
        // 退出系统 with the help window and a report window open: they close with the main window.
        QTest::newRow("exit with help and a report open")
            << QStringLiteral("Return;Escape;Escape;Action:N_HelpFile;Action:N_RepairReport;Action:N_ChangeReport;Action:N_Exit");
    }

    // The connection used to outlive Qt's connection registry and the process
    // crashed on the way out (status 139) after every run that had connected.
    void endsWithStatusZero()
    {
        QFETCH(QString, steps);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOKAMO_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(ZK_KEY_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("zkkeys:") + steps);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ZK_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end after the keys");
        }
        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!errors.contains("still in use"), errors.constData());
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("zokamo.db"))));
    }
};

QTEST_GUILESS_MAIN(TestExit)
#include "tst_exit.moc"
