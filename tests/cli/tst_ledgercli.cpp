/*
 * Runs the command-line program as a child process on fresh data homes and on file or PostgreSQL
 * ledgers. It checks exit codes (2 for a command line not understood, 1 for a refused or failed
 * run), standard error, and that refused runs print nothing and create no ledger.
 * `TServerDatabase` gives each test its own empty server database, and `initialisedLedger` runs
 * `init` on it or on a file and returns the options that name that ledger. Later runs take those
 * options. Several tests start two children at once to see that concurrent runs do not fill or
 * alter a ledger twice. Some tests also connect the in-process database to the same ledger to
 * count rows directly, then call `ResetAppDatabase`.
 */
#include "ZkTest.h"
#include "app/Configer.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace ZkTest;

class TestLedgerCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoThenTablesOnAFreshHome();
    void commandLineNotUnderstood_data();
    void commandLineNotUnderstood();
    void helpPrintsTheUsage();
    void argumentOutsideTheSystemEncodingIsRefused();
    void demoRunTwiceAtOnceFillsOnce_data();
    void demoRunTwiceAtOnceFillsOnce();
    void serverLedgerGivesTheFileLedgersTables();
    void narrowLinkColumnsWidenedByTwoProgramsAtOnce();
    void initRefusesADatabaseWithLedgerTables();
    void listFailingHalfwayPrintsNothing();
};

// Standard output split on CRLF, without empty parts; exitCode is -1 when the child did not exit
// normally.
struct CliResult {
    int exitCode;
    QStringList lines;
    QString errors;
};

// Takes an already started process, so a test can start two children before waiting for either.
static CliResult finished(QProcess &p)
{
    if (!p.waitForFinished(300000))
        qFatal("zokamo-cli did not finish");
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError())};
}

static CliResult runCli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), args);
    return finished(p);
}

// An empty database on the test server for the life of the object, and its
// libpq connection string.
class TServerDatabase {
public:
    TServerDatabase()
    {
        static int counter = 0;
        m_name = QStringLiteral("zk_cli%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        // The admin statements run on the postgres database, since PostgreSQL will not drop the
        // database a session is connected to.
        admin(QStringLiteral("drop database if exists %1").arg(m_name));
        admin(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(m_name));
    }
    // with (force) drops the database even if sessions are still connected to it.
    ~TServerDatabase() { admin(QStringLiteral("drop database if exists %1 with (force)").arg(m_name)); }
    QString ConnInfo() const
    {
        const QStringList server = qEnvironmentVariable("ZOKAMO_TEST_PG").split(u':');
        // The form --pg takes on the command line; the user name is single-quoted, which the
        // program's keyword parser must accept.
        return QStringLiteral("host=%1 port=%2 dbname=%3 user='%4'").arg(server.value(0), server.value(1), m_name, server.value(2));
    }
    // The string used by this process's own connection, as opposed to the command-line form above.
    QString ConnectionString() const { return PgConnectionString(m_name); }

private:
    void admin(const QString &sql)
    {
        TDatabase db;
        db.Connect(PgConnectionString(QStringLiteral("postgres")));
        db.Execute(sql);
    }
    QString m_name;
};

// The connection options of a fresh, initialised ledger on `backend`.
static QStringList initialisedLedger(const QString &backend, const TServerDatabase *server, const QString &folder)
{
    // The file ledger has a non-ASCII name. Later tests open it again through where.last().
    const QStringList where = server ? QStringList{QStringLiteral("--pg"), server->ConnInfo()}
                                     : QStringList{QStringLiteral("--database"), folder + QStringLiteral("/账套.db")};
    const CliResult init = runCli(QStringList{QStringLiteral("init")} + where);
    if (init.exitCode != 0)
        qFatal("init failed: %s", qPrintable(init.errors));
    return where;
}

void TestLedgerCli::demoThenTablesOnAFreshHome()
{
    TFreshHome home; // the child processes inherit ZOKAMO_HOME
    const CliResult demo = runCli({QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("400")});
    QVERIFY2(demo.exitCode == 0, qPrintable(demo.errors));

    const CliResult monthly = runCli({QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"),
                                      QStringLiteral("--month"), QStringLiteral("11")});
    QVERIFY2(monthly.exitCode == 0, qPrintable(monthly.errors));
    QCOMPARE(monthly.lines.value(0), QStringLiteral("ID,资产编码,资产名称,规格型号,资产分类,使用部门,启用日期,原值,残值,残值率,折旧年限,"
                                                    "增加方式,折旧法,本月增加,本月折旧,累计折旧,净值,减值准备,账面价值"));
    // The last three columns must each be an amount with two decimals, possibly negative.
    const QRegularExpression amounts(QStringLiteral(",-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d$"));
    for (const QString &line : monthly.lines.mid(1))
        QVERIFY2(amounts.match(line).hasMatch(), qPrintable(line));

    const CliResult yearly = runCli({QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"),
                                     QStringLiteral("--class"), QStringLiteral("03")});
    QVERIFY2(yearly.exitCode == 0, qPrintable(yearly.errors));
    // The yearly table has one column per month plus a yearly total; only the last two months and
    // the total are checked.
    QVERIFY(yearly.lines.value(0).contains(QStringLiteral(",折旧|11月,折旧|12月,折旧|年度累计")));

    const CliResult disposed = runCli({QStringLiteral("assets"), QStringLiteral("--disposed")});
    QCOMPARE(disposed.exitCode, 0);
    QVERIFY(disposed.lines.value(0).startsWith(QStringLiteral("Id,资产编码,条形码,资产分类,资产名称")));

    // The same ledger read directly: the tables list the depreciating assets held in their first month.
    AppDatabase().Connect(TConfiger::DefaultDatabaseConnectionString());
    QCOMPARE(monthly.lines.size() - 1,
             Scalar(QStringLiteral("select count(*) from assets where (ReduceDate is null or ReduceDate>='2026-11-01') "
                                   "and MethodId>0"))
                 .toInt());
    // Class code 03 is matched as a prefix, so classes below 03 are counted too.
    QCOMPARE(yearly.lines.size() - 1,
             Scalar(QStringLiteral("select count(*) from assets a join catalog c on a.CataId=c.Id where "
                                   "(ReduceDate is null or ReduceDate>='2026-01-01') and MethodId>0 and c.Code like '03%'"))
                 .toInt());
    QCOMPARE(disposed.lines.size() - 1, Scalar(QStringLiteral("select count(*) from assets where ReduceDate is not null")).toInt());
    QVERIFY(disposed.lines.size() > 1);
    QVERIFY(Scalar(QStringLiteral("select count(*) from modification")).toInt() > 0);
    QVERIFY(Scalar(QStringLiteral("select count(*) from repair")).toInt() > 0);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from catalog where length(Code)=6")).toInt() > 0, true);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from department where length(Code)=6")).toInt() > 0, true);
    ResetAppDatabase();

    // Errors go to standard error with a non-zero exit.
    const QList<QStringList> wrong = {
        {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("13")},
        {QStringLiteral("depreciation"), QStringLiteral("--month"), QStringLiteral("1")},
        {QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("10")}, // the ledger is no longer empty
        {QStringLiteral("assets"), QStringLiteral("--held"), QStringLiteral("--disposed")},
        {QStringLiteral("assets"), QStringLiteral("--database"), home.Path() + QStringLiteral("/missing.db")},
    };
    // Each refusal must give a non-zero exit and a reason on standard error, with nothing on
    // standard output.
    for (const QStringList &args : wrong) {
        const CliResult r = runCli(args);
        QVERIFY2(r.exitCode != 0 && !r.errors.trimmed().isEmpty() && r.lines.isEmpty(), qPrintable(args.join(u' ')));
    }
}

void TestLedgerCli::commandLineNotUnderstood_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    // Each row gives the arguments and a text that the error message must contain.
    const auto row = [](const char *name, const QStringList &args, const QString &named) { QTest::newRow(name) << args << named; };
    row("no command", {}, QStringLiteral("缺少命令"));
    row("unknown command", {QStringLiteral("export")}, QStringLiteral("export"));
    row("option without its value", {QStringLiteral("assets"), QStringLiteral("--keyword")}, QStringLiteral("--keyword"));
    row("value taken for the next option", {QStringLiteral("assets"), QStringLiteral("--class"), QStringLiteral("--held")},
        QStringLiteral("--class"));
    row("unknown option", {QStringLiteral("assets"), QStringLiteral("--colour"), QStringLiteral("red")}, QStringLiteral("--colour"));
    row("option of another command", {QStringLiteral("assets"), QStringLiteral("--year"), QStringLiteral("2026")},
        QStringLiteral("--year"));
    row("extra word", {QStringLiteral("assets"), QStringLiteral("--held"), QStringLiteral("extra")}, QStringLiteral("extra"));
    // --held is a flag, so giving it a value is refused.
    row("flag given a value", {QStringLiteral("assets"), QStringLiteral("--held=1")}, QStringLiteral("--held"));
    // The two spellings, separate value and =value, still count as the same option given twice.
    row("repeated option", {QStringLiteral("assets"), QStringLiteral("--keyword"), QStringLiteral("a"), QStringLiteral("--keyword=b")},
        QStringLiteral("--keyword"));
    row("held and disposed", {QStringLiteral("assets"), QStringLiteral("--held"), QStringLiteral("--disposed")},
        QStringLiteral("--disposed"));
    row("month out of range",
        {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("13")},
        QStringLiteral("--month"));
    row("year missing", {QStringLiteral("depreciation"), QStringLiteral("--month"), QStringLiteral("1")}, QStringLiteral("--year"));
    row("not a number", {QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("ten")}, QStringLiteral("ten"));
    row("file and server",
        {QStringLiteral("info"), QStringLiteral("--database"), QStringLiteral("a.db"), QStringLiteral("--pg"), QStringLiteral("dbname=a")},
        QStringLiteral("--pg"));
    row("unsupported connection keyword", {QStringLiteral("info"), QStringLiteral("--pg"), QStringLiteral("host=x sslmode=require")},
        QStringLiteral("sslmode"));
    row("unclosed quote", {QStringLiteral("info"), QStringLiteral("--pg"), QStringLiteral("dbname='a b")}, QStringLiteral("dbname"));
    row("keyword without value", {QStringLiteral("info"), QStringLiteral("--pg"), QStringLiteral("host")}, QStringLiteral("host"));
    row("help with an unknown option", {QStringLiteral("help"), QStringLiteral("--man"), QStringLiteral("--x")}, QStringLiteral("--x"));
    // Unknown options are refused even when help is asked for.
    row("help of help", {QStringLiteral("--help"), QStringLiteral("--x")}, QStringLiteral("--x"));
    row("unknown option beside --help", {QStringLiteral("assets"), QStringLiteral("--help"), QStringLiteral("--x")}, QStringLiteral("--x"));
}

void TestLedgerCli::commandLineNotUnderstood()
{
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    TFreshHome home;
    const CliResult r = runCli(args);
    // Exit 2 is kept for a command line that is not understood, as opposed to 1 for a run that
    // failed.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.errors.contains(named), qPrintable(r.errors));
    // The message carries either the usage heading or the line of common options.
    QVERIFY(r.errors.contains(QStringLiteral("用法")) || r.errors.contains(QStringLiteral("--database FILE")));
    QVERIFY(r.lines.isEmpty());
    QVERIFY(!QFile::exists(home.Path() + QStringLiteral("/zokamo.db"))); // stopped before touching a ledger
}

void TestLedgerCli::helpPrintsTheUsage()
{
    TFreshHome home;
    const CliResult all = runCli({QStringLiteral("--help")});
    QCOMPARE(all.exitCode, 0);
    const QString usage = all.lines.join(QString());
    // The general usage lists every command and the server option.
    for (const char *command : {"init", "info", "demo", "assets", "depreciation", "--pg CONNINFO"})
        QVERIFY2(usage.contains(QString::fromUtf8(command)), command);
    // --help after other options prints only that command's usage, on standard output, with exit
    // 0.
    const CliResult one = runCli({QStringLiteral("assets"), QStringLiteral("--keyword"), QStringLiteral("x"), QStringLiteral("--help")});
    QCOMPARE(one.exitCode, 0);
    QVERIFY(one.lines.join(QString()).contains(QStringLiteral("[--keyword K]")));
    QVERIFY(one.errors.isEmpty());
    QVERIFY(!QFile::exists(home.Path() + QStringLiteral("/zokamo.db")));
}

void TestLedgerCli::argumentOutsideTheSystemEncodingIsRefused()
{
    TFreshHome home;
    // A file name in Latin-1 on a UTF-8 system; a shell passes the byte 0xE9 through unchanged.
    QProcess p;
    p.setWorkingDirectory(home.Path());
    // sh passes the program path as $0. printf's octal 351 puts the single byte 0xE9 into the
    // argument, which is not valid UTF-8.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("exec \"$0\" init --database \"$(printf 'caf\\351.db')\""), QStringLiteral(ZK_CLI)});
    const CliResult refused = finished(p);
    QCOMPARE(refused.exitCode, 2);
    // The refusal shows the bad byte escaped as \xe9, and no file of any name is created.
    QVERIFY2(refused.errors.contains(QStringLiteral("caf\\xe9.db")), qPrintable(refused.errors));
    QCOMPARE(QDir(home.Path()).entryList(QDir::Files), QStringList());
    // The same name in the system's encoding is taken as it is.
    const QString name = home.Path() + QStringLiteral("/café.db");
    QCOMPARE(runCli({QStringLiteral("init"), QStringLiteral("--database"), name}).exitCode, 0);
    QVERIFY(QFile::exists(name));
}

void TestLedgerCli::demoRunTwiceAtOnceFillsOnce_data() { AddBackendRows(); }

void TestLedgerCli::narrowLinkColumnsWidenedByTwoProgramsAtOnce()
{
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server");
    TFreshHome home;
    TServerDatabase server;
    const QStringList where = initialisedLedger(QStringLiteral("postgresql"), &server, home.Path());
    // A ledger made when the path columns took 20 characters.
    AppDatabase().Connect(server.ConnectionString());
    // Only the three path columns are narrowed; Title keeps its width, which the check on title
    // below confirms.
    AppDatabase().Execute(
        QStringLiteral("alter table link alter column lpFile type varchar(20), alter column lpParameters type varchar(20), "
                       "alter column Note type varchar(20)"));
    AppDatabase().Execute(
        QStringLiteral("insert into link(GroupId, Title, lpFile, lpParameters, Note) values(0, '计算器', 'gnome-calc', '', '')"));
    ResetAppDatabase();

    QProcess first, second;
    // Two programs open the same narrow ledger at once; both must succeed while the columns are
    // widened.
    for (QProcess *p : {&first, &second})
        p->start(QStringLiteral(ZK_CLI), QStringList{QStringLiteral("info")} + where);
    const CliResult a = finished(first), b = finished(second);
    QVERIFY2(a.exitCode == 0 && b.exitCode == 0, qPrintable(a.errors + b.errors));

    AppDatabase().Connect(server.ConnectionString());
    // information_schema holds unquoted names in lower case, hence the lower-case column names.
    const auto width = [](const char *column) {
        return Scalar(QStringLiteral("select character_maximum_length from information_schema.columns "
                                     "where table_schema=current_schema() and table_name='link' and column_name='%1'")
                          .arg(QLatin1String(column)))
            .toInt();
    };
    QCOMPARE(width("lpfile"), 4096);
    QCOMPARE(width("lpparameters"), 4096);
    QCOMPARE(width("note"), 250);
    QCOMPARE(width("title"), 20);
    // A path of over 300 characters must now be stored and read back unchanged.
    const QString path = QStringLiteral("/home/会计/文档/") + QString(300, u'x') + QStringLiteral(".xlsx");
    AppDatabase().Execute(QStringLiteral("update link set lpFile=:F"), {DBParam(QStringLiteral("F"), path)});
    QCOMPARE(Scalar(QStringLiteral("select lpFile from link")).toString(), path);
    QCOMPARE(Scalar(QStringLiteral("select Title from link")).toString(), QStringLiteral("计算器")); // rows kept
    ResetAppDatabase();
}

void TestLedgerCli::demoRunTwiceAtOnceFillsOnce()
{
    QFETCH(QString, backend);
    TFreshHome home;
    // A null server makes initialisedLedger use a file ledger.
    std::unique_ptr<TServerDatabase> server(backend == QStringLiteral("postgresql") ? new TServerDatabase : nullptr);
    const QStringList where = initialisedLedger(backend, server.get(), home.Path());
    QProcess first, second;
    for (QProcess *p : {&first, &second})
        p->start(QStringLiteral(ZK_CLI), QStringList{QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("400")} + where);
    const CliResult a = finished(first), b = finished(second);
    // Exactly one of the two runs may succeed.
    QCOMPARE(QList<int>({a.exitCode, b.exitCode}).count(0), 1);
    const CliResult &loser = a.exitCode == 0 ? b : a;
    QCOMPARE(loser.exitCode, 1);
    // The loser finds the ledger filled, or, on a loaded machine, gives up
    // waiting for the winner's transaction; either way it writes nothing.
    QVERIFY2(loser.errors.contains(QStringLiteral("演示数据只能装入空的账套")) || loser.errors.contains(QStringLiteral("正被其他程序使用")),
             qPrintable(loser.errors));

    AppDatabase().Connect(server ? server->ConnectionString() : TConfiger::LocalFileConnectionString(where.last()));
    // 400 assets with 400 distinct codes and 5 top-level classes show that only one run filled the
    // ledger and that the two fills did not mix.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from assets")).toInt(), 400);
    QCOMPARE(Scalar(QStringLiteral("select count(*) from catalog where length(Code)=2")).toInt(), 5);
    QCOMPARE(Scalar(QStringLiteral("select count(distinct Code) from assets")).toInt(), 400);
    ResetAppDatabase();
}

void TestLedgerCli::serverLedgerGivesTheFileLedgersTables()
{
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server");
    TFreshHome home;
    TServerDatabase server;
    QMap<QString, QList<CliResult>> outputs;
    for (const QString &backend : {QStringLiteral("sqlite"), QStringLiteral("postgresql")}) {
        const QStringList where = initialisedLedger(backend, backend == QStringLiteral("sqlite") ? nullptr : &server, home.Path());
        // The same seed on both back ends must give the same demo data, so the tables can be
        // compared line by line below.
        const CliResult demo = runCli(QStringList{QStringLiteral("demo"), QStringLiteral("--assets"), QStringLiteral("200"),
                                                  QStringLiteral("--seed"), QStringLiteral("7")} +
                                      where);
        QVERIFY2(demo.exitCode == 0, qPrintable(demo.errors));
        // Two single months, a whole year, and a year limited to class 01.
        for (const QStringList &table :
             {QStringList{QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--month"), QStringLiteral("11")},
              QStringList{QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"), QStringLiteral("3")},
              QStringList{QStringLiteral("--year"), QStringLiteral("2026")},
              QStringList{QStringLiteral("--year"), QStringLiteral("2019"), QStringLiteral("--class"), QStringLiteral("01")}}) {
            const CliResult r = runCli(QStringList{QStringLiteral("depreciation")} + table + where);
            QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
            QVERIFY(r.lines.size() > 10);
            outputs[backend].append(r);
        }
        const CliResult info = runCli(QStringList{QStringLiteral("info")} + where);
        QVERIFY(info.lines.join(QString()).contains(QStringLiteral("Assets: 200")));
    }
    for (int i = 0; i < outputs[QStringLiteral("sqlite")].size(); ++i)
        QCOMPARE(outputs[QStringLiteral("postgresql")][i].lines, outputs[QStringLiteral("sqlite")][i].lines);

    // The server ledger carries the same seed rows and default report templates as a new file.
    AppDatabase().Connect(server.ConnectionString());
    // Joins the first three columns of each row with "|". The method query fills its third column
    // with '' to fit.
    const auto rows = [](const QString &sql) {
        QStringList out;
        QSqlQuery q = AppDatabase().Select(sql);
        while (q.next())
            out.append(q.value(0).toString() + u'|' + q.value(1).toString() + u'|' + q.value(2).toString());
        return out;
    };
    const QString reports = QStringLiteral("select Id, GrpId, Title from report order by Id");
    const QString seeded = QStringLiteral("select Id, Name, '' from method order by Id");
    const QStringList serverReports = rows(reports), serverMethods = rows(seeded);
    // The server ledger must carry more than 5 report templates with a file.
    QVERIFY(Scalar(QStringLiteral("select count(*) from report where Fr3File is not null")).toInt() > 5);
    // The file ledger made in the loop above, under the same home.
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(home.Path() + QStringLiteral("/账套.db")));
    QCOMPARE(serverReports, rows(reports));
    QCOMPARE(serverMethods, rows(seeded));
    ResetAppDatabase();
}

void TestLedgerCli::initRefusesADatabaseWithLedgerTables()
{
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server");
    TFreshHome home;
    TServerDatabase server;
    AppDatabase().Connect(server.ConnectionString());
    // One table with a ledger table's name and one unrelated table.
    AppDatabase().Execute(QStringLiteral("create table assets (Id integer)"));
    AppDatabase().Execute(QStringLiteral("create table notes (Id integer)"));
    ResetAppDatabase();
    const CliResult refused = runCli({QStringLiteral("init"), QStringLiteral("--pg"), server.ConnInfo()});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.errors.contains(QStringLiteral("已有账套的数据表(assets)")), qPrintable(refused.errors));
    AppDatabase().Connect(server.ConnectionString());
    // Both tables are still there and nothing was added.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from information_schema.tables where table_schema='public'")).toInt(), 2);
    ResetAppDatabase();

    // A second init of a complete server ledger is refused the same way and changes nothing.
    TServerDatabase fresh;
    QCOMPARE(runCli({QStringLiteral("init"), QStringLiteral("--pg"), fresh.ConnInfo()}).exitCode, 0);
    const CliResult again = runCli({QStringLiteral("init"), QStringLiteral("--pg"), fresh.ConnInfo()});
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.errors.contains(QStringLiteral("只能在空的数据库中创建账套")));
    AppDatabase().Connect(fresh.ConnectionString());
    // A single operator row shows that the second init seeded nothing again.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from operator")).toInt(), 1);
    ResetAppDatabase();
}

// A list whose statement fails after some rows were read prints none of them:
// exit status 1 and the reason on standard error.
void TestLedgerCli::listFailingHalfwayPrintsNothing()
{
    TFreshHome home;
    const QStringList where = initialisedLedger(QStringLiteral("sqlite"), nullptr, home.Path());
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(where.last()));
    for (int id = 1; id <= 5; ++id)
        AppDatabase().Execute(QStringLiteral("insert into assets(Id, Code, MethodId, AccountDate, UseYears, OriginValue, EndValue) "
                                             "values(:Id, :Code, 1, '2020-01-01', 5, 1000, 10)"),
                              {DBParam(QStringLiteral("Id"), id), DBParam(QStringLiteral("Code"), QStringLiteral("ZC%1").arg(id))});
    // A column the list reads along that cannot be computed for the last asset.
    AppDatabase().Execute(QStringLiteral("alter table assets add column Broken integer "
                                         "generated always as (case when Id=5 then abs(-9223372036854775808) end) virtual"));
    ResetAppDatabase();
    // The asset list and both depreciation tables must each fail the same way: exit 1, no lines on
    // standard output, and SQLite's overflow message on standard error.
    for (const QStringList &command : {QStringList{QStringLiteral("assets")},
                                       QStringList{QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026"),
                                                   QStringLiteral("--month"), QStringLiteral("1")},
                                       QStringList{QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2026")}}) {
        const CliResult r = runCli(command + where);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.lines, QStringList());
        QVERIFY2(r.errors.contains(QStringLiteral("integer overflow")), qPrintable(r.errors));
    }
}

QTEST_GUILESS_MAIN(TestLedgerCli)
#include "tst_ledgercli.moc"
