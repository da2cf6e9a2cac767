#include "ZkTest.h"
#include "app/AppContext.h"
#include "app/Company.h"
#include "app/KeyValue.h"
#include "app/Launcher.h"
#include "app/Operator.h"
#include "app/ReportFrontEnd.h"
#include "app/Rights.h"
#include <QSqlDatabase>

using namespace ZkTest;

namespace {
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
}

class TNoReports : public TReportFrontEnd {
public:
    void Preview(TRep &, const TRptDocument &) override {}
    void Design(TRep &) override {}
    void ShowPrintMenu(TPrintMenu &) override {}
};
} // namespace

class TestAppContext : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The connection closes after the record sets that read through it and
    // before Qt's registry goes: nothing is left in the registry, nothing warns.
    void tearsDownInOrder()
    {
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        {
            TLedger ledger;
            QVERIFY(AppDatabase().Connected());
            KeyValues().Find(kDailyTipPrompt);
            QCOMPARE(QueryValue(QStringLiteral("select count(*) from operator")).toInt(), 1);
            CurrentOperator().LoginId = QStringLiteral("sa");
        }
        qInstallMessageHandler(previous);
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
        QCOMPARE(g_warnings, QStringList());
    }

    // What a test installs lives in its own context and goes with it, also
    // when the test stops halfway; outside any context nothing is granted,
    // nothing is shown in a window and the ledger cannot be reached.
    void nothingOutlivesItsContext()
    {
        {
            TFreshHome home;
            QVERIFY(Rights::Allowed(TRight::Operators));
            Rights::SetChecker([](TRight) { return false; });
            Launcher::SetOpener([](const QString &) { return true; });
            SetReportFrontEnd(std::make_unique<TNoReports>());
            QVERIFY(!Rights::Allowed(TRight::Operators));
            QVERIFY(ReportFrontEnd());
            QVERIFY(&Prompter() == &home.Prompter());
        }
        QVERIFY(!TAppContext::Current());
        QVERIFY(!Rights::Allowed(TRight::Options));
        QVERIFY(!ReportFrontEnd());
        QVERIFY(!dynamic_cast<TScriptedPrompter *>(&Prompter()));
        QVERIFY_THROWS_EXCEPTION(EZoError, AppDatabase());
        QVERIFY_THROWS_EXCEPTION(EZoError, CurrentOperator());
        {
            TFreshHome next;
            QVERIFY(Rights::Allowed(TRight::Operators));
            QVERIFY(!ReportFrontEnd());
            QVERIFY(CurrentCompany().CompanyName.isEmpty());
        }
    }

    // A context made inside another (a tool run from a test) hides it and gives it back.
    void nestedContextRestoresTheOuter()
    {
        TFreshHome outer;
        CurrentOperator().LoginId = QStringLiteral("outer");
        {
            TAppContext inner;
            QVERIFY(CurrentOperator().LoginId.isEmpty());
            QVERIFY(!Rights::Allowed(TRight::Options));
            QVERIFY(&AppDatabase() != &outer.Context().Database());
        }
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("outer"));
        QVERIFY(&AppDatabase() == &outer.Context().Database());
        QVERIFY(Rights::Allowed(TRight::Options));
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
