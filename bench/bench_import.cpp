// Importing 100,000 asset rows from an .xlsx workbook into a fresh SQLite
// ledger, against the floor: the same rows inserted with one prepared
// statement in one transaction. The workbook is written once into
// $ZK_BENCH_HOME (default /tmp/zk-bench-import).
#include "app/AppContext.h"
#include "app/Configer.h"
#include "app/CustomLabels.h"
#include "app/Startup.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/AssetImporter.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// kRows is the number of data rows in the workbook and also the count SaveAll must report.
constexpr int kRows = 100000;

QString home()
{
    QString dir = qEnvironmentVariable("ZK_BENCH_HOME");
    if (dir.isEmpty())
        dir = u"/tmp/zk-bench-import"_s;
    QDir().mkpath(dir);
    return dir;
}

// Both benchmarks build their data from this one row shape, so the import and its floor store the
// same values.
struct Row {
    QString Code, Name, PartNo, Place, Keeper;
    QDate Start;
    double Origin, End;
    int Qty, Years;
};

Row makeRow(int i)
{
    // For example, i = 7 gives code ZC000007, part M-7, a start date of 2010-01-08, an original
    // value of 1007.25, a quantity of 2 and 10 years.
    return {u"ZC%1"_s.arg(i, 6, 10, QLatin1Char('0')),
            (i % 3) ? u"台式电脑"_s : u"激光打印机"_s,
            u"M-%1"_s.arg(i % 900),
            (i % 2) ? u"三楼机房"_s : u"二楼办公室"_s,
            (i % 5) ? u"张三"_s : u"李四"_s,
            QDate(2010, 1, 1).addDays(i % 5000),
            1000.0 + (i % 9000) + 0.25,
            50.0,
            1 + i % 3,
            3 + i % 8};
}

// This is the header row, and column c of each data row holds the value titled kTitles[c].
const char *kTitles[] = {"资产编码", "资产名称", "规格型号", "资产分类", "使用部门", "折旧法",  "启用日期",
                         "原值",     "残值",     "数量",     "折旧年限", "存放地点", "保管人员"};

QString workbook()
{
    const QString path = home() + u"/assets-100k.xlsx"_s;
    // The workbook is written only once, and later runs reuse the existing file without looking at
    // its contents.
    if (QFile::exists(path))
        return path;
    lxw_workbook_options options = {};
    // With constant memory, libxlsxwriter flushes each row to disk instead of holding the sheet,
    // which requires writing rows in ascending order as the loop does.
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "资产清单");
    lxw_format *date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    for (int c = 0; c < 13; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), kTitles[c], nullptr);
    // Row 0 holds the titles, so the data for makeRow(i) lands in sheet row i.
    for (int i = 1; i <= kRows; ++i) {
        const Row r = makeRow(i);
        auto text = [&](int c, const QString &s) {
            worksheet_write_string(ws, lxw_row_t(i), lxw_col_t(c), s.toUtf8().constData(), nullptr);
        };
        text(0, r.Code);
        text(1, r.Name);
        text(2, r.PartNo);
        text(3, u"电子设备"_s);
        text(4, u"信息部"_s);
        text(5, u"直线法"_s);
        // The date is written as a real date cell with a date format rather than as text.
        lxw_datetime dt = {r.Start.year(), r.Start.month(), r.Start.day(), 0, 0, 0};
        worksheet_write_datetime(ws, lxw_row_t(i), 6, &dt, date);
        worksheet_write_number(ws, lxw_row_t(i), 7, r.Origin, nullptr);
        worksheet_write_number(ws, lxw_row_t(i), 8, r.End, nullptr);
        worksheet_write_number(ws, lxw_row_t(i), 9, r.Qty, nullptr);
        worksheet_write_number(ws, lxw_row_t(i), 10, r.Years, nullptr);
        text(11, r.Place);
        text(12, r.Keeper);
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        qFatal("the workbook could not be written");
    return path;
}

// A fresh ledger with the class and department the sheet names.
void freshLedger()
{
    const QString file = home() + u"/ledger.db"_s;
    // The connection is closed first, and the WAL and shared-memory side files are removed along
    // with the database. Otherwise leftovers from the previous run could be attached to the new
    // file.
    AppDatabase().SetConnected(false);
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(file + suffix);
    ZoSchema::CreateDatabaseFile(file);
    AppDatabase().Connect(TConfiger::LocalFileConnectionString(file));
    // The sheet's constant class and department names resolve to these rows. BM_b relies on the
    // same Id 1 for both.
    AppDatabase().Execute(u"insert into catalog(Id, Code, Name) values(1, '01', '电子设备')"_s);
    AppDatabase().Execute(u"insert into department(Id, Code, Name) values(1, '01', '信息部')"_s);
}

void BM_a_ImportXlsx(benchmark::State &state)
{
    const QString path = workbook();
    qint64 read = 0, prepare = 0, save = 0;
    for (auto _ : state) {
        // Rebuilding the ledger is kept outside the timed part of each iteration.
        state.PauseTiming();
        freshLedger();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        auto book = TWorkbook::Open(path);
        const TSheetTable sheet = book->ReadSheet(0);
        // Calling restart returns the time elapsed since the last start and resets the clock,
        // which splits one import into read, prepare and save.
        read += clock.restart();
        TAssetImporter importer;
        importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
        prepare += clock.restart();
        // A shortfall marks the benchmark as failed, but the timing of the split still completes.
        if (importer.SaveAll(false) != kRows)
            state.SkipWithError("not every row was imported");
        save += clock.elapsed();
    }
    // Where the time goes, in milliseconds per import.
    const double n = double(state.iterations());
    state.counters["read_ms"] = double(read) / n;
    state.counters["prepare_ms"] = double(prepare) / n;
    state.counters["save_ms"] = double(save) / n;
    state.counters["rows"] = kRows;
}

// The floor: the same values, already in memory, one prepared insert in one transaction.
void BM_b_PreparedInsert(benchmark::State &state)
{
    // All rows are built before the loop, so only the inserts are timed.
    QList<Row> rows;
    for (int i = 1; i <= kRows; ++i)
        rows.append(makeRow(i));
    for (auto _ : state) {
        state.PauseTiming();
        freshLedger();
        state.ResumeTiming();
        TDatabase &db = AppDatabase();
        TTransaction trans(db);
        QSqlQuery q(db.Connection());
        q.prepare(u"insert into assets(Id, Code, Name, PartNo, CataId, UseDeptId, MethodId, AccountDate, OriginValue, EndValue, "
                  "Qty, UseYears, LayPlace, Depositary) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        int id = 1;
        for (const Row &r : std::as_const(rows)) {
            // Ids are given explicitly, starting from 1 in each fresh ledger. The three foreign
            // keys are all 1, and the date is stored as yyyy-MM-dd text. The list order matches
            // the 14 placeholders, which are bound by position 0 to 13.
            const QVariantList values = {id++,     r.Code, r.Name, r.PartNo, 1,       1,       1, r.Start.toString(u"yyyy-MM-dd"_s),
                                         r.Origin, r.End,  r.Qty,  r.Years,  r.Place, r.Keeper};
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            // Any failed insert stops the process with the database error text.
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
        trans.Commit();
    }
    state.counters["rows"] = kRows;
}

} // namespace

// Each benchmark runs exactly three iterations, each on a freshly built ledger.
BENCHMARK(BM_a_ImportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_b_PreparedInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("ZOKAMO_RESOURCES"))
        qputenv("ZOKAMO_RESOURCES", ZK_BENCH_RESOURCES);
    ZoStartup::InitProcess();
    TAppContext context;
    CustomLabels::Reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
