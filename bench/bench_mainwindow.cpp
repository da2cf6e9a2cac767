// Timings of the main window on the demonstration ledger of 100,000 assets
// that bench_ledger builds ($ZK_BENCH_HOME, default /tmp/zk-bench-ledger), or
// on the ledger file $ZK_BENCH_LEDGER names (bench_large's million):
// start-up to a painted list, keyword search, filter change and scrolling.
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/Startup.h"
#include "data/RecordSet.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/MainFrm.h"
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TmainFrm> g_frm;

TmainFrm &mainWindow()
{
    if (!g_frm) {
        g_frm = std::make_unique<TmainFrm>();
        g_frm->resize(1280, 800);
        g_frm->show();
        QApplication::processEvents();
    }
    return *g_frm;
}

// Paints the window now, as the event loop would after the change.
void paint(TmainFrm &frm)
{
    frm.Grid()->viewport()->repaint();
    QApplication::processEvents();
}

// The resident size in bytes.
qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().split(' ').value(1).toLongLong() * 4096;
}

void BM_a_StartupToUsableList(benchmark::State &state)
{
    qint64 grown = 0;
    for (auto _ : state) {
        g_frm.reset();
        const qint64 before = residentBytes();
        paint(mainWindow());
        grown = residentBytes() - before;
    }
    const int rows = mainWindow().Assets().DataSet()->RecordCount();
    state.counters["rows"] = rows;
    state.counters["bytes_per_row"] = rows > 0 ? double(grown) / rows : 0;
}

void BM_b_KeywordSearch(benchmark::State &state)
{
    TmainFrm &frm = mainWindow();
    frm.findChild<TzoEdit *>(QStringLiteral("cmbPartNo1"))->setText(QStringLiteral("电脑"));
    for (auto _ : state) {
        frm.KeywordSearch();
        paint(frm);
    }
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

void BM_c_FilterChange(benchmark::State &state)
{
    TmainFrm &frm = mainWindow();
    auto *range = frm.findChild<TComboBox *>(QStringLiteral("cmbState1"));
    int index = 0;
    for (auto _ : state) {
        range->setCurrentIndex(index);
        Q_EMIT range->activated(index); // as choosing the entry does
        paint(frm);
        index = index == 0 ? 1 : 0; // 不限 and 现有资产 in turn
    }
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

// One page of scrolling through the whole list, painted.
void BM_d_ScrollPage(benchmark::State &state)
{
    TmainFrm &frm = mainWindow();
    QScrollBar *bar = frm.Grid()->verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        paint(frm);
    }
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

// Jumping to the end of the list and back to its start, painted: two pages anywhere in it.
void BM_f_JumpToEnds(benchmark::State &state)
{
    TmainFrm &frm = mainWindow();
    QScrollBar *bar = frm.Grid()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() == bar->maximum() ? 0 : bar->maximum());
        paint(frm);
    }
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

// Ctrl+End and Ctrl+Home as a user presses them in the grid, painted: each
// lands on the last or first row and reads only the page it lands on.
void BM_h_EndHomeKeys(benchmark::State &state)
{
    TmainFrm &frm = mainWindow();
    TKamoDBGrid *grid = frm.Grid();
    bool toEnd = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, toEnd ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(grid, &press);
        paint(frm);
        toEnd = !toEnd;
    }
    state.counters["row"] = grid->currentIndex().row();
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

// Sorting by a column as a click on its title does, painted.
void BM_g_Sort(benchmark::State &state, const char *column)
{
    TmainFrm &frm = mainWindow();
    bool descending = false;
    for (auto _ : state) {
        frm.Assets().DataSet()->Sort(QLatin1StringView(column) + (descending ? QStringLiteral(" DESC") : QString()));
        paint(frm);
        descending = !descending;
    }
    frm.Assets().DataSet()->Sort(QStringLiteral("Id"));
    state.counters["rows"] = frm.Assets().DataSet()->RecordCount();
}

// The search behind the default list without the window: what the window adds is the rest.
void BM_e_SearchAlone(benchmark::State &state)
{
    TAssetsSet assets;
    RAssetWhere held;
    held.Reduced = false;
    for (auto _ : state)
        state.counters["rows"] = assets.Search(held);
}

} // namespace

BENCHMARK(BM_a_StartupToUsableList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_b_KeywordSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_c_FilterChange)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_d_ScrollPage)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_f_JumpToEnds)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_h_EndHomeKeys)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_g_Sort, name, "Name")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_g_Sort, origin_value, "OriginValue")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_e_SearchAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    context.RightsChecker = [](TRight) { return true; };
    QString home = qEnvironmentVariable("ZK_BENCH_HOME");
    if (home.isEmpty())
        home = QStringLiteral("/tmp/zk-bench-ledger");
    QString file = qEnvironmentVariable("ZK_BENCH_LEDGER");
    if (file.isEmpty())
        file = home + QStringLiteral("/ledger-100k.db");
    if (!QFile::exists(file))
        qFatal("%s is missing: run bench_ledger first, which builds it", qPrintable(file));
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    ZoStartup::LoadStartupSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_frm.reset();
    return 0;
}
