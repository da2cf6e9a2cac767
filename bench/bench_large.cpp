// A ledger of a million assets: the main list's queries, the keyword search and the
// long commands, each beside the same rows read bare (forward-only through
// the same QtSql driver) in the same run. The ledger is an SQLite file built
// once with zokamo-cli (init, then demo) in $ZK_BENCH_DATA, by default the
// source tree's bench-data/ folder, which git ignores; $ZK_BENCH_LEDGER names
// another ledger file and $ZK_BENCH_CLI another zokamo-cli (an older build).
// On a shared machine the CPU times (user and system) are the figures that
// compare; the wall times follow the load.
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/Startup.h"
#include "data/RecordSet.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

namespace {

constexpr int kAssets = 1000000;
QString g_ledger;

QString dataFolder()
{
    const QString folder = qEnvironmentVariable("ZK_BENCH_DATA");
    return folder.isEmpty() ? QStringLiteral(ZK_BENCH_DATA) : folder;
}

// Runs zokamo-cli with its output thrown away: wall and CPU seconds, peak resident megabytes.
struct RCliFigure {
    double Seconds = 0, CpuSeconds = 0, PeakMB = 0;
};

RCliFigure runCli(const QStringList &arguments)
{
    const QByteArray program = qEnvironmentVariableIsEmpty("ZK_BENCH_CLI") ? QByteArrayLiteral(ZK_BENCH_CLI) : qgetenv("ZK_BENCH_CLI");
    QList<QByteArray> bytes{program};
    for (const QString &a : arguments)
        bytes.append(a.toUtf8());
    bytes += {"--database", g_ledger.toUtf8()};
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "zokamo-cli %s ended with status %d\n", qPrintable(arguments.join(u' ')), status);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {timer.nsecsElapsed() / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
}

// Reads the ledger file once, so that neither a command nor its bare twin pays
// for the disk when it happens to run first after the file left the page cache.
void warmFileCache(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::vector<char> buffer(size_t(1) << 20);
    while (file.read(buffer.data(), qint64(buffer.size())) > 0) {
    }
}

// Every column of every row of a statement, read forward-only: the bare figure.
int readBare(const QString &sql, const TDBParameters &params = {})
{
    QSqlQuery q = AppDatabase().Select(sql, params);
    const int columns = q.record().count();
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

RAssetWhere heldWhere()
{
    RAssetWhere w;
    ClearWhere(w);
    w.Reduced = false;
    return w;
}

QString statementOf(const RAssetWhere &where, TDBParameters *params, const QString &select = TAssetsSet::SelectText())
{
    const TAssetQuery q = BuildAssetQuery(where, AppDatabase().Dialect());
    *params = q.Params;
    return select + q.WhereClause;
}

void cliFigure(benchmark::State &state, const QStringList &arguments)
{
    RCliFigure figure;
    for (auto _ : state) {
        figure = runCli(arguments);
        state.SetIterationTime(figure.Seconds);
    }
    state.counters["cpu_s"] = figure.CpuSeconds;
    state.counters["peak_MB"] = figure.PeakMB;
}

void BM_cli_assets(benchmark::State &state) { cliFigure(state, {QStringLiteral("assets")}); }
void BM_cli_assets_bare(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = readBare(TAssetsSet::SelectText() + QStringLiteral(" order by a.Id"));
}

RAssetWhere depreciatingWhere()
{
    RAssetWhere w = heldWhere();
    w.Depreciating = true;
    return w;
}

void BM_cli_depreciation_month(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"), QStringLiteral("6")});
}
void BM_cli_depreciation_year(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2025")});
}
void BM_cli_depreciation_bare(benchmark::State &state)
{
    TDBParameters params;
    const QString sql = statementOf(depreciatingWhere(), &params) + QStringLiteral(" order by a.Id");
    for (auto _ : state)
        state.counters["rows"] = readBare(sql, params);
}

// What the main list needs first, read bare: the held Ids in order, the count and the footer sums, the first
// screen of full rows. The window's own figure is bench_mainwindow's, run on the same ledger.
void BM_list_ready_bare(benchmark::State &state)
{
    TDBParameters params;
    const RAssetWhere held = heldWhere();
    const QString keys = statementOf(held, &params, QStringLiteral("select a.Id from assets a")) + QStringLiteral(" order by a.Id");
    const QString sums = statementOf(held, &params, QStringLiteral("select count(*), sum(a.OriginValue), sum(a.EndValue) from assets a"));
    const QString page = statementOf(held, &params) + QStringLiteral(" order by a.Id limit 100");
    for (auto _ : state) {
        state.counters["rows"] = readBare(keys, params);
        readBare(sums, params);
        readBare(page, params);
    }
}

// 资产名称 and 原值: the ordered keys alone.
void BM_sort_keys_bare(benchmark::State &state, const char *column)
{
    TDBParameters params;
    const QString sql = statementOf(heldWhere(), &params, QStringLiteral("select a.Id from assets a")) +
                        QStringLiteral(" order by %1, a.Id").arg(QLatin1StringView(column));
    for (auto _ : state)
        state.counters["rows"] = readBare(sql, params);
}

RAssetWhere keywordWhere()
{
    RAssetWhere w = heldWhere();
    w.Keyword = QStringLiteral("电脑");
    return w;
}

// A search as the list makes it: short lists are kept whole, long ones keep keys only...
void BM_search(benchmark::State &state, RAssetWhere (*where)())
{
    TAssetsSet assets;
    for (auto _ : state)
        state.counters["rows"] = assets.Search(where());
}

// ...and every row of the same search read bare.
void BM_search_bare(benchmark::State &state, RAssetWhere (*where)())
{
    TDBParameters params;
    const QString sql = statementOf(where(), &params) + QStringLiteral(" order by a.Id");
    for (auto _ : state)
        state.counters["rows"] = readBare(sql, params);
}

// A class of the tree: 台式电脑 (about 31,000 held of a million, 3,000 of 100,000).
RAssetWhere classWhere()
{
    RAssetWhere w = heldWhere();
    w.CataCode = QStringLiteral("030000");
    return w;
}

// A tree click as the list made it before, every row read whole by one statement...
void BM_class_search_one_statement(benchmark::State &state)
{
    TAssetsSet assets;
    TDBParameters params;
    const QString sql = statementOf(classWhere(), &params) + QStringLiteral(" order by a.Id");
    for (auto _ : state)
        state.counters["rows"] = assets.Open(sql, params);
}

// ...and its keys and totals read bare.
void BM_class_search_bare(benchmark::State &state)
{
    TDBParameters params;
    const RAssetWhere w = classWhere();
    const QString keys = statementOf(w, &params, QStringLiteral("select a.Id from assets a left join catalog c on a.CataId=c.Id")) +
                         QStringLiteral(" order by a.Id");
    const QString sums = statementOf(w, &params, QStringLiteral("select count(*), sum(a.OriginValue), sum(a.EndValue) from assets a "
                                                                "left join catalog c on a.CataId=c.Id"));
    for (auto _ : state) {
        state.counters["rows"] = readBare(keys, params);
        readBare(sums, params);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_search, class, classWhere)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_class_search_one_statement)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_class_search_bare)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_cli_assets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_assets_bare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_cli_depreciation_month)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_depreciation_year)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_depreciation_bare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_search, keyword, keywordWhere)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_search_bare, keyword, keywordWhere)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_sort_keys_bare, name, "a.Name")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_sort_keys_bare, origin_value, "a.OriginValue")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_list_ready_bare)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    context.RightsChecker = [](TRight) { return true; };
    g_ledger = qEnvironmentVariable("ZK_BENCH_LEDGER");
    if (g_ledger.isEmpty())
        g_ledger = dataFolder() + QStringLiteral("/ledger-1m.db");
    if (!QFile::exists(g_ledger))
        qFatal("%s is missing: build it with zokamo-cli init --database FILE, then demo --assets %d --database FILE",
               qPrintable(g_ledger), kAssets);
    warmFileCache(g_ledger);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(g_ledger));
    std::fprintf(stderr, "%s: %d assets\n", qPrintable(g_ledger), QueryValue(QStringLiteral("select count(*) from assets")).toInt());
    ZoStartup::LoadStartupSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
