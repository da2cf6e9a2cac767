// A ledger of a million assets: the main list's queries, the keyword search and the
// long commands, each beside the same rows and joins read bare through SQLite's
// C interface in the same run. A command's peak memory is its own: each run is
// started by a fresh, small measuring process (this program started again with
// --measure-child) whose wait4 reports the command's rusage; a command forked
// straight from here would count this process's memory as its own. The ledger is an SQLite file built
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
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

QByteArray g_self; // this program, started again to measure a command

// The measuring child: starts the command given after --measure-child with its
// output thrown away, waits for it and writes "status wall cpu maxrss_kb" to
// standard error. It runs before anything else of this program is loaded, so the
// command's peak resident memory starts from a small process.
int measureChild(char **argv)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    clock_gettime(CLOCK_MONOTONIC, &end);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    std::fprintf(stderr, "%d %.6f %.6f %ld\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128,
                 double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9, seconds(usage.ru_utime) + seconds(usage.ru_stime),
                 usage.ru_maxrss);
    return 0;
}

RCliFigure runCli(const QStringList &arguments, int expectedStatus = 0)
{
    const QByteArray program = qEnvironmentVariableIsEmpty("ZK_BENCH_CLI") ? QByteArrayLiteral(ZK_BENCH_CLI) : qgetenv("ZK_BENCH_CLI");
    QList<QByteArray> bytes{g_self, "--measure-child", program};
    for (const QString &a : arguments)
        bytes.append(a.toUtf8());
    bytes += {"--database", g_ledger.toUtf8()};
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    int report[2];
    if (pipe(report) != 0)
        qFatal("pipe failed");
    const pid_t measurer = fork();
    if (measurer == 0) {
        dup2(report[1], STDERR_FILENO);
        close(report[0]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(report[1]);
    QByteArray text;
    char buffer[256];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(report[0]);
    waitpid(measurer, nullptr, 0);
    const QList<QByteArray> fields = text.trimmed().split('\n').last().split(' ');
    if (fields.size() != 4 || fields[0].toInt() != expectedStatus)
        std::fprintf(stderr, "zokamo-cli %s: %s\n", qPrintable(arguments.join(u' ')), text.constData());
    return {fields.value(1).toDouble(), fields.value(2).toDouble(), fields.value(3).toDouble() / 1024.0};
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

// Every column of every row of a statement read through SQLite's C interface:
// the bare figure. Integers and reals as numbers, texts as their bytes.
int readBare(const QString &sql, const TDBParameters &params = {}, const std::function<void(sqlite3_stmt *)> &perRow = {})
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(g_ledger.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(g_ledger));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sqlite3_errmsg(db), qPrintable(sql));
    for (const TDBParameter &p : params) {
        const int at = sqlite3_bind_parameter_index(stmt, (u':' + p.Name).toUtf8().constData());
        if (at == 0)
            continue;
        switch (p.Value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            sqlite3_bind_int64(stmt, at, p.Value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, at, p.Value.toDouble());
            break;
        default:
            sqlite3_bind_text(stmt, at, p.Value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
    }
    const int columns = sqlite3_column_count(stmt);
    int rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                break;
            default:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
            }
        }
        if (perRow)
            perRow(stmt);
        ++rows;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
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

void cliFigure(benchmark::State &state, const QStringList &arguments, int expectedStatus = 0)
{
    RCliFigure figure;
    for (auto _ : state) {
        figure = runCli(arguments, expectedStatus);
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
    cliFigure(state, {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"),
                      QStringLiteral("6")});
}
void BM_cli_depreciation_year(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2025")});
}
// 结账 of the same month as the monthly table: the table computed and every row
// posted in one transaction. The month is reopened afterwards (not timed), so
// the ledger stays as it was.
void BM_cli_close_month(benchmark::State &state)
{
    cliFigure(state,
              {QStringLiteral("close"), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"), QStringLiteral("6")});
    runCli({QStringLiteral("reopen"), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"), QStringLiteral("6")}, 0);
}
void BM_cli_depreciation_bare(benchmark::State &state)
{
    TDBParameters params;
    const QString sql = statementOf(depreciatingWhere(), &params) + QStringLiteral(" order by a.Id");
    for (auto _ : state)
        state.counters["rows"] = readBare(sql, params);
}

// A collector file with every asset's scanned value (its bar code, or its code
// without one), counted as registered except every thousandth, one more.
QString collectorFile()
{
    const QString path = g_ledger + QStringLiteral(".collector.txt");
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray lines;
    int row = 0;
    readBare(QStringLiteral("select case when coalesce(BarCode,'')='' then Code else BarCode end, coalesce(Qty,0) from assets order by Id"),
             {}, [&](sqlite3_stmt *stmt) {
                 lines += reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
                 lines += ',' + QByteArray::number(sqlite3_column_int64(stmt, 1) + (++row % 1000 == 0 ? 1 : 0)) + '\n';
             });
    file.write(lines);
    return path;
}

void BM_cli_stocktake(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("stocktake"), QStringLiteral("--file"), collectorFile()}, 3);
}

// Bare: the file read and its values put in a hash, and the register's rows as stocktaking reads them, each looked up.
void BM_cli_stocktake_bare(benchmark::State &state)
{
    const QString path = collectorFile();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        std::unordered_map<std::string_view, long> counts;
        counts.reserve(size_t(kAssets));
        for (qsizetype at = 0; at < bytes.size();) {
            qsizetype end = bytes.indexOf('\n', at);
            if (end < 0)
                end = bytes.size();
            const qsizetype comma = bytes.indexOf(',', at);
            if (comma > at && comma < end)
                counts[std::string_view(bytes.constData() + at, size_t(comma - at))] += std::atol(bytes.constData() + comma + 1);
            at = end + 1;
        }
        long found = 0;
        state.counters["rows"] =
            readBare(QStringLiteral("select a.Id, a.BarCode, a.Code, a.Name, a.Qty, a.ReduceDate, d.Name as UseDeptName, a.LayPlace "
                                    "from assets a left join department d on a.UseDeptId=d.Id order by a.Id"),
                     {}, [&](sqlite3_stmt *stmt) {
                         const auto *bar = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
                         const int barBytes = sqlite3_column_bytes(stmt, 1);
                         const auto *code = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
                         const std::string_view key = barBytes > 0
                                                          ? std::string_view(bar, size_t(barBytes))
                                                          : std::string_view(code ? code : "", size_t(sqlite3_column_bytes(stmt, 2)));
                         found += counts.count(key);
                     });
        state.counters["found"] = double(found);
    }
}

void BM_cli_depreciation_summary(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("depreciation"), QStringLiteral("--year"), QStringLiteral("2025"), QStringLiteral("--month"),
                      QStringLiteral("6"), QStringLiteral("--summary")});
}

// Composition of every asset by department; bare: every asset's row with its joins.
void BM_cli_composition(benchmark::State &state)
{
    cliFigure(state, {QStringLiteral("composition"), QStringLiteral("--by"), QStringLiteral("dept")});
}
void BM_cli_composition_bare(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = readBare(TAssetsSet::SelectText() + QStringLiteral(" order by a.Id"));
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
    const QString sums = statementOf(w, &params,
                                     QStringLiteral("select count(*), sum(a.OriginValue), sum(a.EndValue) from assets a "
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
BENCHMARK(BM_cli_close_month)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
// The summary's bare figure is BM_cli_depreciation_bare: the same rows and joins.
BENCHMARK(BM_cli_depreciation_summary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_composition)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_composition_bare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_cli_stocktake)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_cli_stocktake_bare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_search, keyword, keywordWhere)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_search_bare, keyword, keywordWhere)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_sort_keys_bare, name, "a.Name")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_sort_keys_bare, origin_value, "a.OriginValue")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_list_ready_bare)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--measure-child") == 0)
        return measureChild(argv + 2);
    g_self = QByteArrayLiteral("/proc/self/exe"); // the measuring child is this program again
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
        qFatal("%s is missing: build it with zokamo-cli init --database FILE, then demo --assets %d --database FILE", qPrintable(g_ledger),
               kAssets);
    warmFileCache(g_ledger);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(g_ledger));
    std::fprintf(stderr, "%s: %d assets\n", qPrintable(g_ledger), QueryValue(QStringLiteral("select count(*) from assets")).toInt());
    ZoStartup::LoadStartupSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
