/*
 * Exercises Upgrade::RunScript and the TUpgradeSet store against the ledger that each test's own
 * TLedger sets up. Effects are checked through SQL on the method, assets and upgrade tables, and
 * through the prompter's recorded texts and scripted answers. Each script is CRLF-separated text
 * whose first line names a ledger file; the remaining lines are comments, messages, questions or
 * SQL. The failure cases check that a cancelled or failing script leaves no rows behind and that
 * the connection still accepts statements afterward.
 */
#include "ZkTest.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/Upgrade.h"

using namespace Qt::StringLiterals;
using namespace ZkTest;

// Upgrade scripts: comments, messages, questions, a failing statement, an
// attached older ledger, and the script store.
class TestUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scriptRunsItsStatementsAndMessages();
    void cancelOrFailureKeepsNothing_data();
    void cancelOrFailureKeepsNothing();
    void scriptReadsAnAttachedOlderLedger();
    void scriptStoreWritesItsChanges();
};

namespace {
// Taken before and after a script, so both added rows and rolled-back rows show up as a difference
// in this count.
int methodCount() { return Scalar(u"select count(*) from method"_s).toInt(); }
} // namespace

void TestUpgrade::scriptRunsItsStatementsAndMessages()
{
    TLedger ledger;
    const int before = methodCount();
    // The first line, oldserver, is the file that %mdb resolves to under ScriptDir(), and %DIR
    // becomes ScriptDir() itself. The comment and the blank line add no rows, so exactly two
    // inserts are expected.
    Upgrade::RunScript(u"oldserver\r\n// a comment\r\n\r\nmsg:Done\r\ninsert into method(Id, Name) values(50, '%DIR')\r\n"
                       "insert into method(Id, Name) values(51, '%mdb')"_s);
    QCOMPARE(methodCount(), before + 2);
    QCOMPARE(Scalar(u"select Name from method where Id=50"_s).toString(), Upgrade::ScriptDir());
    QCOMPARE(Scalar(u"select Name from method where Id=51"_s).toString(), Upgrade::ScriptDir() + u"/oldserver"_s);
    // The msg: line reaches the prompter with its prefix removed and a CRLF placed before the
    // text.
    QCOMPARE(ledger.Prompter().Texts(), QStringList{u"\r\nDone"_s});

    // This script has the file-name line and no statements, and the run must not throw.
    Upgrade::RunScript(u"only the first line"_s); // an empty transaction is a success
    try {
        // A script of only spaces and a line break counts as blank and is rejected with an
        // EZoError rather than run.
        Upgrade::RunScript(u"  \r\n"_s);
        QFAIL("an empty script ran");
    } catch (const EZoError &e) {
        QCOMPARE(e.Message(), u"升级文件为空白"_s);
    }
}

void TestUpgrade::cancelOrFailureKeepsNothing_data()
{
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<QString>("expected"); // empty: a silent abort
    QTest::newRow("cancelled question") << u"cnf:继续吗?"_s << QString();
    // This message ends with the statement that failed, after the fixed header checked below.
    QTest::newRow("failing statement") << u"insert into nosuchtable values(1)"_s << u"附当时语句是:insert into nosuchtable values(1)"_s;
    // Leading spaces stop the line from counting as a comment, so it is sent as SQL and fails like
    // any bad statement.
    QTest::newRow("indented comment") << u"  // not a comment"_s << u"附当时语句是:  // not a comment"_s;
}

void TestUpgrade::cancelOrFailureKeepsNothing()
{
    QFETCH(QString, lastLine);
    QFETCH(QString, expected);
    TLedger ledger;
    // The single false answer declines the cnf: question; the other rows never ask one.
    ledger.Prompter().Answers = {false};
    const int before = methodCount();
    try {
        // Row 60 is inserted before the last line acts, so the count check below proves it was
        // rolled back.
        Upgrade::RunScript(u"x\r\ninsert into method(Id, Name) values(60, 'A')\r\n"_s + lastLine);
        QFAIL("the script succeeded");
    } catch (const EAbort &) {
        // A declined question raises EAbort instead of EZoError, so only the row with an empty
        // expectation may land here.
        QVERIFY(expected.isEmpty());
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().startsWith(u"\r\n对不起! 数据库升级失败.详细如下:\r\n"_s) && e.Message().endsWith(expected),
                 qPrintable(e.Message()));
    }
    QCOMPARE(methodCount(), before);
    AppDatabase().Execute(u"insert into method(Id, Name) values(61, 'B')"_s); // the connection goes on
}

void TestUpgrade::scriptReadsAnAttachedOlderLedger()
{
    TLedger ledger;
    // The file is created under DataHome, the directory the script's first line is resolved
    // against.
    const QString oldFile = ZoPaths::DataHome() + u"/old.db"_s;
    QVERIFY(ZoSchema::CreateDatabaseFile(oldFile));
    {
        // The inner scope closes this second connection before the script attaches the same file.
        TDatabase old;
        old.Connect(TConnectionString::LocalFile(oldFile));
        old.Execute(u"insert into assets(Id, Code, Name) values(1, 'OLD1', '旧电脑'), (2, 'OLD2', '旧桌子')"_s);
    }
    // The attached file is reachable under the schema name old, so its two rows replace the
    // current assets.
    Upgrade::RunScript(u"old.db\r\ndelete from assets\r\ninsert into assets(Id, Code, Name) select Id, Code, Name from old.assets"_s);
    QCOMPARE(Scalar(u"select count(*) from assets where Code like 'OLD%'"_s).toInt(), 2);
    // Detached afterwards; a missing file is named.
    try {
        // select 1 on its own would succeed, so the only possible failure is the missing gone.db,
        // reported with its full path.
        Upgrade::RunScript(u"gone.db\r\nselect 1"_s);
        QFAIL("a missing file was accepted");
    } catch (const EZoError &e) {
        QCOMPARE(e.Message(), u"旧版数据库文件不存在:"_s + ZoPaths::DataHome() + u"/gone.db"_s);
    }
}

void TestUpgrade::scriptStoreWritesItsChanges()
{
    TLedger ledger;
    // Ids 7 and 9 leave a gap; rows appended later are numbered after the highest Id, 9.
    AppDatabase().Execute(u"insert into upgrade(Id, Version, SqlText) values(7, 'v1', 'a'), (9, 'v2', 'b')"_s);
    TUpgradeSet set;
    set.Reload();
    QCOMPARE(set.Versions(), (QStringList{u"v1"_s, u"v2"_s}));
    QVERIFY(set.FindVersion(u"v1"_s));
    // Marks the v1 row found just above for deletion.
    set.MarkDeleted();
    set.Reload(); // not applied: kept
    QCOMPARE(set.Versions().size(), 2);

    QVERIFY(set.FindVersion(u"v2"_s));
    set.Current().SqlText = u"changed"_s;
    // Appended rows carry no SqlText, which is why their output rows end after the version once
    // trimmed.
    set.Append(u"v3"_s);
    set.Append(u"v4"_s);
    QVERIFY(set.FindVersion(u"v1"_s));
    set.MarkDeleted();
    // Writes the edit to v2, the two appends as Ids 10 and 11, and the deletion of v1 together, as
    // the final row list shows.
    set.ApplyChanges();
    QSqlQuery q = AppDatabase().Select(u"select Id, Version, SqlText from upgrade order by Id"_s);
    QStringList rows;
    while (NextRow(q))
        rows.append(u"%1 %2 %3"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString()).trimmed());
    QCOMPARE(rows, (QStringList{u"9 v2 changed"_s, u"10 v3"_s, u"11 v4"_s}));
}

QTEST_GUILESS_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
