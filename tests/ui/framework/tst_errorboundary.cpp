/*
 * Checks that TZoApplication::Guard runs a throwing command, returns false, and sends each
 * exception kind to one place only. Database and user errors go to the prompter's texts. Other
 * standard exceptions go to the installed error handler. An abort goes nowhere.
 */
#include "ZkTest.h"
#include "data/Exceptions.h"
#include "ui/framework/application/ZoApplication.h"

using namespace ZkTest;

// The one place where errors raised by commands are shown.
class TestErrorBoundary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsEachKindOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("reported");
        QTest::newRow("silent abort") << 0 << QStringList() << QStringList();
        // A database error is shown as its message and then its statement, each preceded by CRLF,
        // with a trailing tab.
        QTest::newRow("database error") << 1 << QStringList{QStringLiteral("\r\n语句错误\r\nselect 1\t")} << QStringList();
        QTest::newRow("message for the user") << 2 << QStringList{QStringLiteral("\r\n没有找到计算器程序.\t")} << QStringList();
        QTest::newRow("fault of the program") << 3 << QStringList() << QStringList{QStringLiteral("bad_alloc")};
    }
    void showsEachKindOnce()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, reported);
        TFreshHome home;
        QStringList report;
        // Collecting into a local list shows what went to fault reporting rather than to the
        // prompter.
        TZoApplication::SetErrorHandler([&](const QString &message) { report.append(message); });
        const bool finished = TZoApplication::Guard([kind] {
            switch (kind) {
            case 0:
                throw EAbort();
            case 1:
                throw EDatabaseError(QStringLiteral("语句错误"), QStringLiteral("select 1"));
            case 2:
                throw EZoError(QStringLiteral("没有找到计算器程序."));
            default:
                throw std::runtime_error("bad_alloc");
            }
        });
        QVERIFY(!finished);
        QCOMPARE(home.Prompter().Texts(), shown);
        QCOMPARE(report, reported);
    }
};

QTEST_GUILESS_MAIN(TestErrorBoundary)
#include "tst_errorboundary.moc"
