/*
 * Registers the composition and stocktake commands and provides the depreciation summary. Each one
 * checks its options, connects to the ledger, runs the ledger calculation and prints CSV to
 * standard output. Exit code 3 reports differences or failures; 0 means none were found.
 */
#include "cli/AnalysisCommands.h"
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationSummary.h"
#include "ledger/DepreciationTable.h"
#include "reports/AssetSum.h"
#include "reports/CollectedData.h"
#include "reports/ExportWriters.h"
#include <QHash>

using namespace Qt::StringLiterals;

namespace {

const QList<std::pair<QString, QString>> &dimensionWords()
{
    // Maps each --by word to the asset field the summary groups by.
    static const QList<std::pair<QString, QString>> words = {
        {u"dept"_s, u"UseDeptCode"_s},  {u"class"_s, u"CataCode"_s}, {u"addkind"_s, u"AddKind"_s}, {u"state"_s, u"UseState"_s},
        {u"keeper"_s, u"Depositary"_s}, {u"name"_s, u"Name"_s},      {u"place"_s, u"LayPlace"_s}};
    return words;
}

int runComposition(const TCliArgs &args)
{
    QString field;
    // The words are distinct, so at most one matches; any other value leaves `field` empty and
    // gives the usage error.
    for (const auto &[word, name] : dimensionWords())
        if (args.Value(u"--by"_s) == word)
            field = name;
    if (field.isEmpty())
        throw EUsageError(u"--by 应为 dept, class, addkind, state, keeper, name 或 place."_s);
    // Usage errors are raised before Cli::Connect, so a bad command line never opens the ledger.
    if (args.Has(u"--held"_s) && args.Has(u"--disposed"_s))
        throw EUsageError(u"--held 和 --disposed 不能同时使用."_s);
    Cli::Connect(args);
    RAssetWhere where;
    ClearWhere(where);
    // With neither flag, Reduced keeps the value ClearWhere gave it, and the summary covers all
    // assets.
    if (args.Has(u"--held"_s))
        where.Reduced = false;
    if (args.Has(u"--disposed"_s))
        where.Reduced = true;
    TCustomAssetSumset sum;
    sum.Summarize(where, field);
    Cli::Out(Csv::FromDataSet(*sum.DataSet()));
    return 0;
}

// One line per counted asset that differs, per bar code of no asset, and per held asset never counted.
QString stocktakeLines(const TStocktake &take)
{
    QString text = ExportWriters::CsvLine({u"类别"_s, u"条形码"_s, u"资产编码"_s, u"资产名称"_s, u"原来数量"_s, u"盘点数量"_s, u"相差"_s});
    for (const TStocktake::RDiffering &d : take.Differing()) {
        const RStockAsset &a = d.Asset;
        // The difference is computed in qint64 so that it cannot overflow int: quantity 5 counted
        // as 3 gives -2.
        text += ExportWriters::CsvLine({u"差异"_s, a.BarCode, a.Code, a.Name, QString::number(a.Qty), QString::number(d.Counted),
                                        QString::number(qint64(d.Counted) - a.Qty)});
    }
    for (const RSurplusCount &s : take.Surplus())
        text += ExportWriters::CsvLine(
            {u"盘盈"_s, s.BarCode, QString(), QString(), QString(), QString::number(s.Count), QString::number(s.Count)});
    for (const RStockAsset &a : take.Missing())
        text += ExportWriters::CsvLine(
            {u"盘亏"_s, a.BarCode, a.Code, a.Name, QString::number(a.Qty), QString(), QString::number(-qint64(a.Qty))});
    return text;
}

int runStocktake(const TCliArgs &args)
{
    const QString file = args.Value(u"--file"_s);
    if (file.isEmpty())
        throw EUsageError(u"缺少选项 --file."_s);
    Cli::Connect(args);
    TStocktake take;
    take.CompareFile(file);
    Cli::Out(stocktakeLines(take));
    if (args.Has(u"--apply"_s))
        Cli::Err(u"已更新 %1 项资产的数量.\n"_s.arg(take.Apply()));
    // 3 signals at least one difference, surplus or missing asset.
    return take.AllAgree() ? 0 : 3;
}

TCliRegistration composition({u"composition"_s,
                              u"资产构成分析(CSV), 按当前月计算净值; 不给 --held/--disposed 时为全部资产"_s,
                              {{u"--by"_s, u"dept|class|addkind|state|keeper|name|place"_s}, {u"--held"_s, {}}, {u"--disposed"_s, {}}},
                              runComposition});
TCliRegistration stocktake({u"stocktake"_s,
                            u"用数据采集器文件盘点: 列出差异、盘盈(无此条形码的资产)和盘亏(未盘到的现有资产), 有任何一项时退出码为 3; "
                            "--apply 把盘点数量写入账套(一个事务)"_s,
                            {{u"--file"_s, u"FILE"_s}, {u"--apply"_s, {}}},
                            runStocktake});

} // namespace

namespace AnalysisCli {

int RunDepreciationSummary(const TCliArgs &args)
{
    // Both options are required, so Integer's default of 0 is never used here.
    if (!args.Has(u"--year"_s) || !args.Has(u"--month"_s))
        throw EUsageError(u"--summary 需要 --year 和 --month."_s);
    const int year = args.Integer(u"--year"_s, 0, 1900, 9999);
    const int month = args.Integer(u"--month"_s, 0, 1, 12);
    Cli::Connect(args);
    TDepreciation monthly;
    TDepreciationSummary summary;
    summary.Summarize(monthly, year, month, args.Value(u"--class"_s), args.Value(u"--dept"_s));
    Cli::Out(Csv::FromDataSet(*summary.DataSet()));
    // The summary is printed even when some assets failed; the exit code is then 3.
    return monthly.Failures().isEmpty() ? 0 : 3;
}

} // namespace AnalysisCli
