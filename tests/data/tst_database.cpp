/*
 * Exercises the application database layer on each backend named by AddBackendRows, covering
 * parameter binding, error text, blobs, transactions, key allocation under concurrency, date
 * literals, connection strings and the refusal of files that are not ledgers. Each data-driven
 * test fetches the backend and builds a TLedger for it. It then writes through AppDatabase() and
 * reads back with Scalar or TRecordSet. Concurrent tests give each thread its own TDatabase,
 * connected through the ledger's connection string. The data-less tests pick their own setup: a
 * PostgreSQL-only ledger, a default ledger, or a fresh home with no ledger at all.
 */
#include "ZkTest.h"
#include "data/ConnectionString.h"
#include "data/RecordSet.h"
#include <QDir>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>

using namespace ZkTest;

// Each slot ending in _data adds the rows that the matching test reads with QFETCH, and QtTest
// runs that test once per row.
class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void execSqlCountsRowsAndBindsQuotes_data() { AddBackendRows(); }
    void execSqlCountsRowsAndBindsQuotes();
    void errorsCarryStatementAndMissingParameterRunsNothing_data() { AddBackendRows(); }
    void errorsCarryStatementAndMissingParameterRunsNothing();
    void blobRoundTrip_data() { AddBackendRows(); }
    void blobRoundTrip();
    void rolledBackTransactionLeavesNothing_data() { AddBackendRows(); }
    void rolledBackTransactionLeavesNothing();
    void keysStartAtOneAndFollowTheLargest_data() { AddBackendRows(); }
    void keysStartAtOneAndFollowTheLargest();
    // This test has no data rows because it targets PostgreSQL only, and it skips when HasPostgres
    // reports no test server.
    void concurrentWritersBothSucceed();
    void fourWritersNeverFailAndKeysStayDense_data() { AddBackendRows(); }
    void fourWritersNeverFailAndKeysStayDense();
    void rolledBackInnerUnitMakesOuterCommitRaise_data() { AddBackendRows(); }
    void rolledBackInnerUnitMakesOuterCommitRaise();
    void failingStepRaisesLikeAFailingStatement_data() { AddBackendRows(); }
    void failingStepRaisesLikeAFailingStatement();
    void dateLiteralComparesWithStoredDates_data() { AddBackendRows(); }
    void dateLiteralComparesWithStoredDates();
    // This test uses a TLedger built without a backend, which it expects to be a local SQLite
    // file.
    void connectionValues();
    void connectFailureRaisesReason();
    // This data slot supplies kind and expected columns instead of the backend column.
    void notALedgerIsRefusedAndLeftUnchanged_data();
    void notALedgerIsRefusedAndLeftUnchanged();
    void schemaHasEveryTableAndSeed_data() { AddBackendRows(); }
    void schemaHasEveryTableAndSeed();
};

// ExecSQL must return the number of affected rows, and bound values must reach the database
// unchanged. The test uses a quote, a semicolon, a comment marker and a colon-prefixed word for
// this.
void TestDatabase::execSqlCountsRowsAndBindsQuotes()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    const QString insert = QStringLiteral("insert into upgrade (Id, Version, SqlText) values (:Id, :Version, :SqlText)");
    // Ids 1 and 2 get Version a'b and Id 3 gets c, so the update by Version below must report
    // exactly 2.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(db.ExecSQL(insert, {DBParam(QStringLiteral("Id"), i),
                                     DBParam(QStringLiteral("Version"), i < 3 ? QStringLiteral("a'b") : QStringLiteral("c")),
                                     DBParam(QStringLiteral("SqlText"), QStringLiteral("中文 ; -- :x"))}),
                 1);
    QCOMPARE(db.ExecSQL(QStringLiteral("update upgrade set SqlText=:T where Version=:V"),
                        {DBParam(QStringLiteral("T"), QStringLiteral("x")), DBParam(QStringLiteral("V"), QStringLiteral("a'b"))}),
             2);
    // No row has Id 99, so an update that matches nothing returns 0 rather than raising.
    QCOMPARE(db.ExecSQL(QStringLiteral("update upgrade set SqlText='y' where Id=:Id"), {DBParam(QStringLiteral("Id"), 99)}), 0);
    // Id 3 was not touched by the update on a'b, so it still holds the inserted text with its
    // semicolon, comment marker and :x.
    QCOMPARE(Scalar(QStringLiteral("select SqlText from upgrade where Id=3")).toString(), QStringLiteral("中文 ; -- :x"));
    // A literal that looks like a parameter stays a literal.
    QCOMPARE(db.ExecSQL(QStringLiteral("update upgrade set Version=':Id' where Id=:Id"), {DBParam(QStringLiteral("Id"), 3)}), 1);
    QCOMPARE(Scalar(QStringLiteral("select Version from upgrade where Id=3")).toString(), QStringLiteral(":Id"));
}

// The error message is the provider's text, then CRLF, then the failing statement. A parameter
// whose name is not in the statement raises before anything is written.
void TestDatabase::errorsCarryStatementAndMissingParameterRunsNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const QString bad = QStringLiteral("insert into nosuchtable (a) values (1)");
    try {
        AppDatabase().ExecSQL(bad);
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        QVERIFY(!e.ProviderMessage().isEmpty());
        QCOMPARE(e.Message(), e.ProviderMessage() + QStringLiteral("\r\n") + bad);
    }
    const QString insert = QStringLiteral("insert into upgrade (Id, Version) values (:Id, :Version)");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             AppDatabase().ExecSQL(insert, {DBParam(QStringLiteral("Id"), 1), DBParam(QStringLiteral("Nope"), 2)}));
    // A count of zero shows the statement with the unknown parameter Nope was never run. An insert
    // that ran and then reported the error would leave a row.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from upgrade")).toInt(), 0);
    // A statement parameter left out of the list stays NULL.
    AppDatabase().ExecSQL(insert, {DBParam(QStringLiteral("Id"), 1)});
    QVERIFY(Scalar(QStringLiteral("select Version from upgrade")).isNull());
}

void TestDatabase::blobRoundTrip()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // 4096 bytes cycle through every byte value 0..255 sixteen times. Any text conversion,
    // truncation at a zero byte or re-encoding of high bytes would change the bytes read back.
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(i % 256));
    // Execute takes ordinary parameters and blob parameters as two separate lists. Here the text
    // parameter carries non-ASCII characters next to the binary one.
    AppDatabase().Execute(QStringLiteral("insert into assetimages (Id, AssetId, Subject, Ext, Photo) values (1, 1, :S, 'bin', :Photo)"),
                          {DBParam(QStringLiteral("S"), QStringLiteral("正面"))}, {DBBlobParam(QStringLiteral("Photo"), bytes)});
    TRecordSet rs;
    rs.Open(QStringLiteral("select Photo from assetimages where Id=1"));
    QCOMPARE(rs.FieldByName(QStringLiteral("Photo"))->AsBytes(), bytes);
}

void TestDatabase::rolledBackTransactionLeavesNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    // The second insert reuses Id 1 and throws inside the transaction. Leaving the try block
    // destroys the uncommitted TTransaction, and the count of 0 afterwards shows the first insert
    // was undone with it.
    try {
        TTransaction work(db);
        db.Execute(QStringLiteral("insert into upgrade (Id, Version) values (1, 'a')"));
        db.Execute(QStringLiteral("insert into upgrade (Id, Version) values (1, 'dup')")); // fails
        work.Commit();
        QFAIL("duplicate key accepted");
    } catch (const EDatabaseError &) {
    }
    QCOMPARE(Scalar(QStringLiteral("select count(*) from upgrade")).toInt(), 0);
    {
        // A new transaction on the same connection must work after the failed one. InTransaction
        // must be false once it has committed.
        TTransaction work(db);
        db.Execute(QStringLiteral("insert into upgrade (Id, Version) values (2, 'b')"));
        work.Commit();
    }
    QCOMPARE(Scalar(QStringLiteral("select count(*) from upgrade")).toInt(), 1);
    QVERIFY(!db.InTransaction());
}

void TestDatabase::keysStartAtOneAndFollowTheLargest()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    // NextId gives 1 on an empty table and the largest Id plus one afterwards. After Id 41 it
    // returns 42 and ignores the gap below.
    QCOMPARE(db.NextId(QStringLiteral("assets")), 1);
    db.Execute(QStringLiteral("insert into assets (Id, Code) values (41, 'x')"));
    QCOMPARE(db.NextId(QStringLiteral("assets")), 42);
    // Inside a transaction a taken key is retried without spoiling the transaction.
    TTransaction work(db);
    int calls = 0;
    // On its first call the callback takes key 42 itself with 'other' and then collides inserting
    // 'mine'. The expected result is id 42, two calls and 'mine' stored at 42. This shows the
    // failed attempt's row is undone inside the open transaction and the retry is offered 42
    // again.
    const int id = db.InsertWithNewId(QStringLiteral("assets"), [&](int newId) {
        if (++calls == 1)
            db.Execute(QStringLiteral("insert into assets (Id, Code) values (:Id, 'other')"), {DBParam(QStringLiteral("Id"), newId)});
        db.Execute(QStringLiteral("insert into assets (Id, Code) values (:Id, 'mine')"), {DBParam(QStringLiteral("Id"), newId)});
    });
    work.Commit();
    QCOMPARE(id, 42);
    QCOMPARE(calls, 2);
    QCOMPARE(Scalar(QStringLiteral("select Code from assets where Id=42")).toString(), QStringLiteral("mine"));
}

void TestDatabase::concurrentWritersBothSucceed()
{
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server");
    TLedger ledger(QStringLiteral("postgresql"));
    const QString cs = ledger.ConnectionString();
    // Two threads each insert 60 repair rows through InsertWithNewId on their own connections. 120
    // distinct Ids at the end show no key was given to both writers.
    constexpr int perWriter = 60;
    QAtomicInt failures = 0;
    auto writer = [&] {
        TDatabase db;
        try {
            db.Connect(cs);
        } catch (const EZoError &) {
            failures.ref();
            return;
        }
        for (int i = 0; i < perWriter; ++i) {
            try {
                db.InsertWithNewId(QStringLiteral("repair"), [&](int id) {
                    db.Execute(QStringLiteral("insert into repair (Id, AssetId) values (:Id, 1)"), {DBParam(QStringLiteral("Id"), id)});
                });
            } catch (const EZoError &) {
                failures.ref();
            }
        }
    };
    std::unique_ptr<QThread> a(QThread::create(writer)), b(QThread::create(writer));
    a->start();
    b->start();
    // The writers capture locals by reference, so both threads must finish before the function
    // returns. Each thread gets up to 120 s.
    QVERIFY(a->wait(120000) && b->wait(120000));
    QCOMPARE(failures.loadRelaxed(), 0);
    QCOMPARE(Scalar(QStringLiteral("select count(distinct Id) from repair")).toInt(), 2 * perWriter);
}

// Several programs adding rows to one ledger at once: none is refused, and
// the keys are still the largest plus one, without gaps.
void TestDatabase::fourWritersNeverFailAndKeysStayDense()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const QString cs = ledger.ConnectionString();
    // 4 writers × 500 rows give 2000 rows. With keys that have no gaps, both count(distinct Id)
    // and max(Id) must equal 2000.
    constexpr int writers = 4, perWriter = 500;
    QAtomicInt failures = 0;
    QStringList errors;
    QMutex errorsLock;
    // An exception ends that writer's loop. Its message is appended under errorsLock, because all
    // four threads share the errors list that QVERIFY2 prints at the end.
    auto writer = [&] {
        try {
            TDatabase db;
            db.Connect(cs);
            auto add = [&] {
                db.InsertWithNewId(QStringLiteral("repair"), [&](int id) {
                    db.Execute(QStringLiteral("insert into repair (Id, AssetId) values (:Id, 1)"), {DBParam(QStringLiteral("Id"), id)});
                });
            };
            for (int i = 0; i < perWriter; ++i) {
                // Even iterations insert on their own and odd ones inside a TTransaction, so each
                // writer takes both paths 250 times.
                if (i % 2 == 0) {
                    add();
                    continue;
                }
                // Inside a larger unit of work, as a save that writes more than one row.
                TTransaction work(db);
                add();
                work.Commit();
            }
        } catch (const EZoError &e) {
            failures.ref();
            QMutexLocker locked(&errorsLock);
            errors.append(e.Message());
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back(QThread::create(writer));
        threads.back()->start();
    }
    for (auto &t : threads)
        QVERIFY(t->wait(300000));
    QVERIFY2(failures.loadRelaxed() == 0, qPrintable(errors.join(u'\n')));
    QCOMPARE(Scalar(QStringLiteral("select count(distinct Id) from repair")).toInt(), writers * perWriter);
    // Max equal to the row count means the keys are exactly 1..2000, with none skipped by a retry.
    QCOMPARE(Scalar(QStringLiteral("select max(Id) from repair")).toInt(), writers * perWriter);
}

// A unit of work nested in another that gives up undoes the whole: the outer
// one can neither go on writing nor commit what is left.
void TestDatabase::rolledBackInnerUnitMakesOuterCommitRaise()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    const QString insert = QStringLiteral("insert into upgrade (Id, Version) values (:Id, 'x')");
    {
        TTransaction outer(db);
        db.Execute(insert, {DBParam(QStringLiteral("Id"), 1)});
        {
            TTransaction inner(db);
            db.Execute(insert, {DBParam(QStringLiteral("Id"), 2)});
        } // no commit: rolled back
        // After the inner rollback the outer unit refuses any further statement, and its Commit
        // raises instead of committing row 1.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, db.Execute(insert, {DBParam(QStringLiteral("Id"), 3)}));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, outer.Commit());
    }
    // Leaving the scope after the failed Commit must still end the transaction on the connection.
    QVERIFY(!db.InTransaction());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from upgrade")).toInt(), 0);
    // The next unit of work starts afresh; nested units that commit keep everything.
    {
        TTransaction outer(db);
        db.Execute(insert, {DBParam(QStringLiteral("Id"), 4)});
        {
            TTransaction inner(db);
            db.Execute(insert, {DBParam(QStringLiteral("Id"), 5)});
            inner.Commit();
        }
        outer.Commit();
    }
    // Rows 4 and 5 are both kept because the inner unit committed before the outer one.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from upgrade")).toInt(), 2);
}

// A result that fails after some rows must not pass for a shorter result.
void TestDatabase::failingStepRaisesLikeAFailingStatement()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // The fifth row fails while it is computed: an integer overflow on SQLite, a division by zero on PostgreSQL.
    const QString sql = backend == QStringLiteral("sqlite")
                            ? QStringLiteral("with recursive n(x) as (select 1 union all select x+1 from n where x<10) "
                                             "select abs(case when x=5 then -9223372036854775807-1 else x end) as v from n")
                            : QStringLiteral("select 10/(5-x) as v from generate_series(1,10) as x");
    QSqlQuery q = AppDatabase().Select(sql);
    int rows = 0;
    try {
        // NextRow must raise on the failing step rather than return false, which would look like
        // the end of the result. rows counts only the rows read before the error.
        while (NextRow(q, sql))
            ++rows;
        QFAIL("the failing row passed for the end of the result");
    } catch (const EDatabaseError &e) {
        QVERIFY(!e.ProviderMessage().isEmpty());
        QCOMPARE(e.Message(), e.ProviderMessage() + QStringLiteral("\r\n") + sql);
    }
    // Only rows before x=5 can have been read, so fewer than 5 are counted.
    QVERIFY(rows < 5);
    TRecordSet rs;
    try {
        rs.Open(sql);
        QFAIL("a short list was taken as complete");
    } catch (const EDatabaseError &e) {
        // TRecordSet::Open wraps the error in a longer message: a fixed header, the SQL, a blank
        // line, then a second header before the provider text.
        QVERIFY(e.Message().startsWith(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n")));
    }
    // A failed Open leaves the record set inactive with no rows, not holding the rows fetched
    // before the error.
    QVERIFY(!rs.Active());
    QCOMPARE(rs.DataSet()->RecordCount(), 0);
}

void TestDatabase::dateLiteralComparesWithStoredDates()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    const QDate day(2012, 1, 5);
    // DateLiteral differs by backend: SQLite gets the day with a midnight time part, PostgreSQL
    // the bare day.
    QCOMPARE(db.DateLiteral(day),
             backend == QStringLiteral("sqlite") ? QStringLiteral("'2012-01-05 00:00:00'") : QStringLiteral("'2012-01-05'"));
    // Row 1 holds the day at midnight and row 2 the next day at 08:30. A literal that compares as
    // midnight matches only row 1 with <= and both rows with >=.
    db.Execute(QStringLiteral("insert into assets (Id, AccountDate) values (1, :D)"), {DBParam(QStringLiteral("D"), day)});
    db.Execute(QStringLiteral("insert into assets (Id, AccountDate) values (2, :D)"),
               {DBParam(QStringLiteral("D"), QDateTime(day.addDays(1), QTime(8, 30)))});
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets where AccountDate <= %1").arg(db.DateLiteral(day))).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets where AccountDate >= %1").arg(db.DateLiteral(day))).toInt(), 2);
    TRecordSet rs;
    // AccountDate is declared as a DateTime field before Open, and the read-back value for row 2
    // must keep its 08:30 time.
    rs.AddField(TFieldKind::DateTime, QStringLiteral("AccountDate"), -1, true, QString());
    rs.Open(QStringLiteral("select AccountDate from assets order by Id"));
    rs.DataSet()->Last();
    QCOMPARE(rs.FieldByName(QStringLiteral("AccountDate"))->AsDateTime(), QDateTime(day.addDays(1), QTime(8, 30)));
    const QDateTime now = db.ServerNow();
    // The server clock must be within 120 s of the local clock. A time-zone mix-up or clock skew
    // fails here, and the failure message shows the server time.
    QVERIFY2(qAbs(now.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(now.toString()));
}

void TestDatabase::connectionValues()
{
    TLedger ledger;
    QCOMPARE(AppDatabase().ProviderName(), QStringLiteral("SQLite"));
    // The default ledger is a local SQLite file inside ledger.Path(), so IsServerBackEnd is false.
    QCOMPARE(AppDatabase().DataSourceName(), ledger.Path() + QStringLiteral("/zokamo.db"));
    QVERIFY(!AppDatabase().IsServerBackEnd());
    // Values with ';' survive the "Key=Value;" form.
    TConnectionString cs;
    cs.Set(QStringLiteral("Password"), QStringLiteral("a;b\"c"));
    cs.Set(QStringLiteral("Data Source"), QStringLiteral("srv"));
    // The value is round-tripped through ToString and parsed back. Looking it up as "password"
    // shows keys match regardless of case.
    const TConnectionString back(cs.ToString());
    QCOMPARE(back.Value(QStringLiteral("password")), QStringLiteral("a;b\"c"));
    QCOMPARE(back.Value(QStringLiteral("Data Source")), QStringLiteral("srv"));
    // The spaces around '=' are trimmed, so "Mode = ReadWrite" yields ReadWrite.
    QCOMPARE(TConnectionString(QStringLiteral("Provider=SQLite;Mode = ReadWrite;Data Source=x")).Value(QStringLiteral("Mode")),
             QStringLiteral("ReadWrite"));
}

void TestDatabase::connectFailureRaisesReason()
{
    TFreshHome home;
    TDatabase db;
    // The first string points PostgreSQL at port 1 on loopback and the second puts the SQLite file
    // under a folder that does not exist. Both must fail.
    const QStringList unreachable = {QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;User ID=x;Initial Catalog=y;"),
                                     QStringLiteral("Provider=SQLite;Data Source=/nonexistent/dir/x.db;")};
    for (const QString &cs : unreachable) {
        try {
            db.Connect(cs);
            QFAIL("connected");
        } catch (const EDatabaseError &e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("连接时失败,提示如下:\r\n")), qPrintable(e.Message()));
            // The length check shows that some reason text follows the fixed prefix.
            QVERIFY(e.Message().size() > 20);
        }
        QVERIFY(!db.Connected());
    }
    // The failed SQLite connect must not create the file or its folder.
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/dir/x.db")));
    QVERIFY(home.Prompter().Messages.isEmpty()); // the caller decides how to show it
}

// Files that are not ledgers: each is refused by name and left byte for byte as it was.
void TestDatabase::notALedgerIsRefusedAndLeftUnchanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("expected");
    // In both database rows the expected text lists two missing table names, not every table the
    // ledger needs.
    QTest::newRow("empty file") << "empty"
                                << "不是 SQLite 数据库文件";
    QTest::newRow("text file") << "text"
                               << "不是 SQLite 数据库文件";
    QTest::newRow("another program's database") << "foreign"
                                                << "没有账套的数据表 assets, catalog";
    QTest::newRow("only an assets table") << "assets"
                                          << "没有账套的数据表 catalog, department";
}

// The file is built according to kind. Text and empty files are written raw. The two database
// kinds go through Qt's QSQLITE driver on a separately named connection, so AppDatabase is left
// alone.
void TestDatabase::notALedgerIsRefusedAndLeftUnchanged()
{
    QFETCH(QString, kind);
    QFETCH(QString, expected);
    TFreshHome home;
    const QString path = home.Path() + QStringLiteral("/other.db");
    if (kind == QStringLiteral("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Id,Name\n1,桌子\n");
    } else if (kind == QStringLiteral("empty")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        // Built by another program: a rollback-journal database with tables of its own.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(kind == QStringLiteral("assets") ? QStringLiteral("create table assets (Id integer, Code text)")
                                                        : QStringLiteral("create table notes (Id integer, Body text)")));
        QVERIFY(q.exec(QStringLiteral("insert into %1 values (1, 'x')")
                           .arg(kind == QStringLiteral("assets") ? QStringLiteral("assets") : QStringLiteral("notes"))));
        // The query and the handle are released before removeDatabase, because Qt removes a
        // connection cleanly only when nothing still refers to it.
        q = QSqlQuery();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    // The bytes and the folder listing are taken before the connect attempt. Any change to the
    // file, or any journal or side file the attempt leaves, shows up in the comparisons at the
    // end.
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    const QStringList filesBefore = QDir(home.Path()).entryList(QDir::Files);

    TDatabase db;
    try {
        db.Connect(TConnectionString::LocalFile(path));
        QFAIL("accepted as a ledger");
    } catch (const EDatabaseError &e) {
        QVERIFY2(e.Message().contains(QStringLiteral("文件“%1”不是固定资产账套").arg(path)), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(expected), qPrintable(e.Message()));
        // The refusal must not carry the SQL text of a statement.
        QVERIFY(!e.Message().contains(QStringLiteral("select")));
    }
    QVERIFY(!db.Connected());
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), bytes);
    // The unchanged listing shows the refused connect left no new file in the folder.
    QCOMPARE(QDir(home.Path()).entryList(QDir::Files), filesBefore);
}

void TestDatabase::schemaHasEveryTableAndSeed()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // Each table must answer select count(*) with a valid value, so a missing table or a wrongly
    // spelled name fails with that table's name.
    const QStringList tables = {QStringLiteral("assets"),       QStringLiteral("catalog"),      QStringLiteral("department"),
                                QStringLiteral("method"),       QStringLiteral("modification"), QStringLiteral("repair"),
                                QStringLiteral("accessories"),  QStringLiteral("assetimages"),  QStringLiteral("reduce"),
                                QStringLiteral("depreciation"), QStringLiteral("operator"),     QStringLiteral("keyvalue"),
                                QStringLiteral("Company"),      QStringLiteral("report"),       QStringLiteral("link"),
                                QStringLiteral("syscols"),      QStringLiteral("backup"),       QStringLiteral("upgrade")};
    for (const QString &t : tables)
        QVERIFY2(Scalar(QStringLiteral("select count(*) from %1").arg(t)).isValid(), qPrintable(t));
    // The seed data is an sa operator with an empty password, one Company row, a backup row with
    // TypeId 0, and the five depreciation methods in Id order.
    QCOMPARE(Scalar(QStringLiteral("select Password from operator where LoginId='sa'")).toString(), QString());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from Company")).toInt(), 1);
    QCOMPARE(Scalar(QStringLiteral("select TypeId from backup")).toInt(), 0);
    TRecordSet methods;
    methods.Open(QStringLiteral("select Name from method order by Id"));
    QCOMPARE(methods.JoinValues(QStringLiteral("Name"), QStringLiteral(",")),
             QStringLiteral("直线法,年数总和法,双倍余额递减法,不计提折旧,工作量法"));
    // The database hands out link keys itself.
    AppDatabase().Execute(QStringLiteral("insert into link (GroupId, Title) values (0, 'a')"));
    AppDatabase().Execute(QStringLiteral("insert into link (GroupId, Title) values (0, 'b')"));
    // The two inserts give no Id, so distinct keys must come from the database.
    QCOMPARE(Scalar(QStringLiteral("select count(distinct Id) from link")).toInt(), 2);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
