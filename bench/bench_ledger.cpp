// Timings of the asset list and the depreciation tables on a demonstration
// ledger of 100,000 assets (an SQLite file kept between runs in
// $ZK_BENCH_HOME, default /tmp/zk-bench-ledger).
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/Startup.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/DepreciationTable.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The number of assets the ledger is built with and checked against in connectLedger; a file kept
// from a run with another count fails that check and has to be removed.
constexpr int kAssets = 100000;

// Assets not reduced and still depreciating, the filter BM_a_SearchForMonthlyTable times; fields
// left unset keep RAssetWhere's defaults.
RAssetWhere monthlyTableWhere()
{
    RAssetWhere w;
    w.Reduced = false;
    w.Depreciating = true;
    return w;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 procStatus(const char *key)
{
    // Where the file cannot be opened, every figure read here is 0, so the memory counters of
    // BM_e_ListMemory show zero rather than failing.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The colon keeps a key from matching a longer one that starts with it. Example: "VmRSS:
    // 123456 kB" leaves "123456 kB" after the prefix, the first word gives 123456, and the result
    // is 123456 * 1024 = 126418944 bytes; a missing key gives 0.
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

void connectLedger()
{
    QString home = qEnvironmentVariable("ZK_BENCH_HOME");
    if (home.isEmpty())
        home = QStringLiteral("/tmp/zk-bench-ledger");
    QDir().mkpath(home);
    const QString file = home + QStringLiteral("/ledger-100k.db");
    // Tested before CreateDatabaseFile makes the file, so one test decides both the schema
    // creation and the fill after connecting.
    const bool fresh = !QFile::exists(file);
    if (fresh)
        ZoSchema::CreateDatabaseFile(file);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    if (fresh) {
        std::fprintf(stderr, "building the demonstration ledger of %d assets in %s ...\n", kAssets, qPrintable(file));
        DemoLedger::Fill(kAssets);
    }
    // Guards against a file left half built by an interrupted first run: qFatal stops the process
    // before any timing.
    if (QueryValue(QStringLiteral("select count(*) from assets")).toInt() != kAssets)
        qFatal("%s does not hold %d assets; remove it to rebuild", qPrintable(file), kAssets);
}

void BM_a_SearchForMonthlyTable(benchmark::State &state)
{
    int rows = 0;
    // A new TAssetsSet each pass, so every timing includes setting up the set as well as the
    // search; rows keeps the last pass's count.
    for (auto _ : state) {
        TAssetsSet assets;
        rows = assets.Search(monthlyTableWhere());
    }
    state.counters["rows"] = rows;
}

void BM_b_MonthlyTable(benchmark::State &state)
{
    // One table is rebuilt on every pass, and the counter reads the rows of the last build.
    TDepreciation table;
    for (auto _ : state)
        table.BuildTable(2026, 11, QString(), QString());
    state.counters["rows"] = table.DataSet()->RecordCount();
}

void BM_c_YearlyTable(benchmark::State &state)
{
    TDepreciationByYear table;
    for (auto _ : state)
        table.BuildTable(2026, QString(), QString());
    state.counters["rows"] = table.DataSet()->RecordCount();
}

void BM_d_KeywordSearch(benchmark::State &state)
{
    RAssetWhere w;
    w.Keyword = QStringLiteral("电脑");
    int rows = 0;
    for (auto _ : state) {
        TAssetsSet assets;
        rows = assets.Search(w);
    }
    state.counters["rows"] = rows;
}

// The whole register as the main window lists it: what the rows cost in memory.
void BM_e_ListMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const qint64 before = procStatus("VmRSS");
        // The set stays alive until the end of the pass, after the second reading, so the growth
        // in resident size includes its rows; VmHWM is the peak of the whole process so far,
        // earlier benchmarks included.
        auto assets = std::make_unique<TAssetsSet>();
        const int rows = assets->Search(RAssetWhere());
        const qint64 held = procStatus("VmRSS") - before;
        state.counters["rows"] = rows;
        state.counters["list_MiB"] = double(held) / (1024 * 1024);
        state.counters["bytes_per_asset"] = rows > 0 ? double(held) / rows : 0;
        state.counters["process_peak_MiB"] = double(procStatus("VmHWM")) / (1024 * 1024);
    }
}

} // namespace

// Each timed benchmark runs for at least three seconds; the memory one runs once, since a second
// pass would start with memory the first already took.
BENCHMARK(BM_a_SearchForMonthlyTable)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_b_MonthlyTable)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_c_YearlyTable)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_d_KeywordSearch)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_e_ListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // The TAppContext must exist before connectLedger, because AppDatabase answers with the
    // connection of the innermost living context; benchmark::Initialize then takes its own flags
    // from argv.
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    connectLedger();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
