// Timings of the analysis windows on a demonstration ledger of 100,000 assets
// (made by "zokamo-cli demo --assets 100000 --database FILE"; the file is
// $ZK_BENCH_LEDGER, default /tmp/zk-bench-analysis/ledger-100k.db, built here
// when missing). Each window figure has its baseline next to it:
//   depreciation window 打开 (month, year)  vs  the table build alone;
//   composition by department              vs  the bare search that reads the same rows;
//   a collector file of 100,000 lines       vs  reading the file plus the asset list.
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/Rights.h"
#include "app/Startup.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/DepreciationTable.h"
#include "reports/AssetSum.h"
#include "reports/CollectedData.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/windows/analysis/Depreciation.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// kAssets is the count the ledger must hold, and connectLedger stops the run on any other count.
// kCollectorLines is the collector file's fixed length, whatever the register holds.
constexpr int kAssets = 100000, kCollectorLines = 100000;
// This is set once by writeCollectorFile before any benchmark runs. Both BM_g and BM_h read this
// same path.
QString collectorFile;
// The ticker raises this value, and openInWindow resets it after its setup. The counter therefore
// holds the largest gap across all timed opens of one window benchmark.
qint64 longestPaintGapMs = 0;

void connectLedger()
{
    QString file = qEnvironmentVariable("ZK_BENCH_LEDGER");
    if (file.isEmpty())
        file = QStringLiteral("/tmp/zk-bench-analysis/ledger-100k.db");
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Whether the file is fresh has to be known before CreateDatabaseFile makes the file exist.
    // The same flag later decides whether the demonstration data is filled in after connecting.
    const bool fresh = !QFile::exists(file);
    if (fresh)
        ZoSchema::CreateDatabaseFile(file);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    if (fresh) {
        std::fprintf(stderr, "building the demonstration ledger of %d assets in %s ...\n", kAssets, qPrintable(file));
        DemoLedger::Fill(kAssets);
    }
    // This check also covers a ledger that already existed, so a file of another size, or one
    // whose fill was cut short, stops the run instead of timing the wrong data.
    if (QueryValue(QStringLiteral("select count(*) from assets")).toInt() != kAssets)
        qFatal("%s does not hold %d assets", qPrintable(file), kAssets);
}

// 100,000 count lines from the register's bar codes: most agree, every 40th differs,
// every 100th is a bar code of no asset, and the rest repeat earlier codes.
void writeCollectorFile()
{
    collectorFile = QDir::temp().filePath(QStringLiteral("zk-bench-counts.txt"));
    QFile out(collectorFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(collectorFile));
    // Only assets with a non-empty bar code are read, and ordering by Id makes the same ledger
    // give the same file every time.
    QSqlQuery q = AppDatabase().Select(QStringLiteral("select BarCode, Qty from assets where BarCode <> '' order by Id"));
    QByteArray text;
    int lines = 0;
    QList<QByteArray> codes;
    while (q.next() && lines < kCollectorLines) {
        const QByteArray code = q.value(0).toString().toLatin1();
        codes.append(code);
        const int qty = q.value(1).toInt() + (lines % 40 == 0 ? 1 : 0);
        text += lines % 100 == 99 ? QByteArray("NOSUCH") + QByteArray::number(lines) + ",1\n" : code + ',' + QByteArray::number(qty) + '\n';
        ++lines;
    }
    for (int i = 0; lines < kCollectorLines; ++i, ++lines)
        text += codes[i % codes.size()] + ",0\n";
    out.write(text);
}

// The program's ticker: repaint at most every 80 ms, and remember the longest stretch without a repaint.
void installTicker()
{
    TAppContext::Require().LoadTicker = [] {
        // The timer is static, so it lives across calls and across benchmarks. It is invalid only
        // on the first call, which paints without recording a gap.
        static QElapsedTimer sinceLast;
        // Calls within 80 ms of the last repaint do nothing. A gap is measured only when a later
        // call ends it.
        if (!sinceLast.isValid() || sinceLast.elapsed() > 80) {
            if (sinceLast.isValid())
                longestPaintGapMs = std::max(longestPaintGapMs, sinceLast.elapsed());
            // Paint and timer events run, but no user input is delivered in the middle of the
            // work.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceLast.restart();
        }
    };
}

void BM_a_MonthlyTableAlone(benchmark::State &state)
{
    TDepreciation table;
    for (auto _ : state)
        table.BuildTable(2026, 11, QString(), QString());
    // The row count comes from the last build.
    state.counters["rows"] = table.DataSet()->RecordCount();
}

void openInWindow(benchmark::State &state, TDepreciationFrm::TMode mode)
{
    TDepreciationFrm frm;
    frm.show();
    frm.Edit1->setText(QStringLiteral("2026"));
    frm.Edit2->setText(QStringLiteral("11"));
    frm.SetMode(mode);
    // This lets the show and the mode change settle before timing, so the first timed open does
    // not pay for them.
    QApplication::processEvents();
    longestPaintGapMs = 0;
    for (auto _ : state) {
        frm.Open();
        QApplication::processEvents(); // the grid shows the new rows
    }
    state.counters["rows"] =
        mode == TDepreciationFrm::TMode::Yearly ? frm.Yearly().DataSet()->RecordCount() : frm.Monthly().DataSet()->RecordCount();
    state.counters["longest_unpainted_ms"] = double(longestPaintGapMs);
}

void BM_b_MonthlyOpenInWindow(benchmark::State &state) { openInWindow(state, TDepreciationFrm::TMode::Monthly); }

void BM_c_YearlyTableAlone(benchmark::State &state)
{
    TDepreciationByYear table;
    for (auto _ : state)
        table.BuildTable(2026, QString(), QString());
    state.counters["rows"] = table.DataSet()->RecordCount();
}

void BM_d_YearlyOpenInWindow(benchmark::State &state) { openInWindow(state, TDepreciationFrm::TMode::Yearly); }

RAssetWhere heldAssets()
{
    RAssetWhere w;
    ClearWhere(w);
    // BM_e and BM_f share this filter, so the bare search reads exactly the rows the composition
    // summarizes.
    w.Reduced = false;
    return w;
}

void BM_e_SearchHeldAssets(benchmark::State &state)
{
    for (auto _ : state) {
        TAssetsSet assets;
        benchmark::DoNotOptimize(assets.Search(heldAssets()));
    }
}

void BM_f_CompositionByDepartment(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        TAssetsSet assets;
        assets.Search(heldAssets());
        TCustomAssetSumset sum;
        // The searched set must outlive Summarize, and here both live in the same iteration.
        sum.SourceSet = &assets;
        sum.Summarize(QStringLiteral("UseDeptCode"));
        rows = sum.DataSet()->RecordCount();
    }
    state.counters["groups"] = rows;
}

void BM_g_ReadFileAndAssetList(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(collectorFile);
        f.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(QStringView(text).split(u'\n').size());
        // This filter is only cleared, with Reduced left as ClearWhere sets it, so the baseline
        // reads the full asset list.
        RAssetWhere all;
        ClearWhere(all);
        TAssetsSet assets;
        benchmark::DoNotOptimize(assets.Search(all));
    }
}

void BM_h_CollectorFileReadAndCompared(benchmark::State &state)
{
    int differing = 0;
    for (auto _ : state) {
        // Each iteration starts from a new object, so nothing read earlier carries over.
        TCollectedData data;
        data.ReadCollectorFile(collectorFile);
        differing = data.DiscrepancyCount();
    }
    state.counters["discrepancies"] = differing;
}

} // namespace

// Each benchmark repeats for at least three seconds and reports in milliseconds.
BENCHMARK(BM_a_MonthlyTableAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_b_MonthlyOpenInWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_c_YearlyTableAlone)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_d_YearlyOpenInWindow)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_e_SearchHeldAssets)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_f_CompositionByDepartment)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_g_ReadFileAndAssetList)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_h_CollectorFileReadAndCompared)->Unit(benchmark::kMillisecond)->MinTime(3);

int main(int argc, char **argv)
{
    // An offscreen platform is used unless one is already set, so windows open without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    // Every right is granted, so no window action is refused during the runs.
    Rights::SetChecker([](TRight) { return true; });
    // The order matters: the collector file reads the connected ledger's bar codes. The ticker is
    // installed only afterwards, so building the ledger processes no events.
    connectLedger();
    writeCollectorFile();
    installTicker();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
