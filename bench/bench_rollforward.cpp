// The roll-forward table of a year beside one full read of the change history,
// on a demonstration ledger of 100,000 assets to which a year of confirmed
// changes is added: a change of 原值 for every fifth asset and a move to another
// department for every seventh (an SQLite file kept between runs in
// $ZK_BENCH_HOME, default /tmp/zk-bench-ledger). ZK_BENCH_CLOSED=N runs the same
// on a copy whose first N months are closed.
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/Startup.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "ledger/DemoLedger.h"
#include "ledger/Modification.h"
#include "ledger/MonthClose.h"
#include "ledger/RegisterAsOf.h"
#include "reports/RollForward.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kAssets = 100000, kYear = 2026;

// A year of changes on the assets held at its start, written as a confirmed change
// writes them: the change row and the asset's new values.
void addChanges()
{
    TDatabase &db = AppDatabase();
    QStringList departments;
    QList<int> departmentIds;
    for (QSqlQuery q = db.Select(QStringLiteral("select Id, Name from department order by Id")); q.next();)
        departmentIds.append(q.value(0).toInt()), departments.append(q.value(1).toString());
    TTransaction work(db);
    int id = db.NextId(QStringLiteral("modification"));
    QSqlQuery q = db.Select(QStringLiteral("select a.Id, a.OriginValue, a.UseDeptId from assets a where a.ReduceDate is null "
                                           "and a.AccountDate<'2026-01-01' order by a.Id"));
    int n = 0;
    while (q.next()) {
        ++n;
        const bool value = n % 5 == 0, move = n % 7 == 0;
        if (!value && !move)
            continue;
        const int asset = q.value(0).toInt();
        const double before = q.value(1).toDouble(), after = value ? before + (n % 2 ? 500.0 : -100.0) : before;
        const int deptIndex = departmentIds.indexOf(q.value(2).toInt());
        const int newIndex = move ? (deptIndex + 1) % int(departmentIds.size()) : deptIndex;
        const QDateTime date(QDate(kYear, 1 + n % 11, 1 + n % 28), QTime(0, 0));
        db.Execute(QStringLiteral("insert into modification(Id, AssetId, ModifyDate, UseDept1, UseDept2, OriginalValue1, OriginalValue2, "
                                  "Checkman, CheckTime) values(:Id, :AssetId, :Date, :D1, :D2, :V1, :V2, 'sa', :Date)"),
                   {DBParam(QStringLiteral("Id"), id++), DBParam(QStringLiteral("AssetId"), asset), DBParam(QStringLiteral("Date"), date),
                    DBParam(QStringLiteral("D1"), departments.value(deptIndex)), DBParam(QStringLiteral("D2"), departments.value(newIndex)),
                    DBParam(QStringLiteral("V1"), before), DBParam(QStringLiteral("V2"), after)});
        db.Execute(QStringLiteral("update assets set OriginValue=:V, UseDeptId=:D where Id=:Id"),
                   {DBParam(QStringLiteral("V"), after), DBParam(QStringLiteral("D"), departmentIds.value(newIndex)),
                    DBParam(QStringLiteral("Id"), asset)});
    }
    work.Commit();
}

void connectLedger()
{
    QString home = qEnvironmentVariable("ZK_BENCH_HOME");
    if (home.isEmpty())
        home = QStringLiteral("/tmp/zk-bench-ledger");
    QDir().mkpath(home);
    const QString file = home + QStringLiteral("/ledger-100k-changes.db");
    const bool fresh = !QFile::exists(file);
    if (fresh)
        ZoSchema::CreateDatabaseFile(file);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    if (fresh) {
        std::fprintf(stderr, "building the demonstration ledger of %d assets with a year of changes in %s ...\n", kAssets,
                     qPrintable(file));
        DemoLedger::Fill(kAssets);
        addChanges();
    }
    if (QueryValue(QStringLiteral("select count(*) from assets")).toInt() != kAssets)
        qFatal("%s does not hold %d assets; remove it to rebuild", qPrintable(file), kAssets);
}

// With ZK_BENCH_CLOSED=N, a copy of the ledger whose first N months of the year
// are closed (posted), so the roll-forward reads the books' posted rows.
void connectClosedCopy()
{
    const int months = qEnvironmentVariableIntValue("ZK_BENCH_CLOSED");
    if (months <= 0)
        return;
    const QString source = AppDatabase().Connection().databaseName();
    const QString file = source.chopped(3) + QStringLiteral("-closed%1.db").arg(months);
    const bool fresh = !QFile::exists(file);
    AppDatabase().SetConnected(false);
    if (fresh && !QFile::copy(source, file))
        qFatal("cannot copy %s", qPrintable(source));
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    if (fresh) {
        for (int m = 1; m <= months; ++m) {
            QElapsedTimer t;
            t.start();
            const int rows = MonthClose::Close({kYear, m});
            std::fprintf(stderr, "closed %d-%02d: %d rows posted in %lld ms\n", kYear, m, rows, t.elapsed());
        }
    }
}

void rollForward(benchmark::State &state, TRollForward::TBy by)
{
    TRollForward table;
    for (auto _ : state)
        table.Build(QDate(kYear, 1, 1), QDate(kYear, 12, 31), by);
    state.counters["groups"] = double(table.Lines().size());
}

void BM_a_RollForwardYearByClass(benchmark::State &state) { rollForward(state, TRollForward::TBy::Class); }
void BM_b_RollForwardYearByDept(benchmark::State &state) { rollForward(state, TRollForward::TBy::Department); }

// The change history as its window reads it: every change with its asset.
void BM_c_ReadChangeHistory(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        TModificationSet changes;
        changes.Search(RModificationWhere{});
        rows = changes.DataSet()->RecordCount();
    }
    state.counters["rows"] = rows;
}

// Every column of every row of a statement read once, forward only, nothing kept.
qint64 readBare(const QString &sql)
{
    QSqlQuery q(AppDatabase().Connection());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    const int columns = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

// The change history read bare: each column of every change with its asset.
void BM_d_ReadChangeHistoryBare(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state)
        rows = readBare(TModificationSet::SelectText());
    state.counters["rows"] = double(rows);
}

// The whole asset table read bare, which any table of the register of a day must read.
void BM_f_ReadAssetsBare(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state)
        rows = readBare(QStringLiteral("select * from assets"));
    state.counters["rows"] = double(rows);
}

void BM_e_RegisterAsOfYearEnd(benchmark::State &state)
{
    size_t held = 0;
    for (auto _ : state)
        held = RegisterAsOf::Read(QDate(kYear, 12, 31)).size();
    state.counters["held"] = double(held);
}

} // namespace

BENCHMARK(BM_a_RollForwardYearByClass)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_b_RollForwardYearByDept)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_c_ReadChangeHistory)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_d_ReadChangeHistoryBare)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_e_RegisterAsOfYearEnd)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_f_ReadAssetsBare)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    connectLedger();
    connectClosedCopy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
