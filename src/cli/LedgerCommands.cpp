/*
 * Registers the demo, assets and depreciation commands. The two table commands write CSV through
 * TSpooledCsv, a TCsvWriter whose flush callback appends to a temporary file. That file is copied
 * to standard output only in Finish, after the whole table has been produced, so an exception
 * before then leaves standard output empty. Options are checked before Cli::Connect, so a usage
 * error never opens the database.
 */
#include "app/CustomLabels.h"
#include "cli/AnalysisCommands.h"
#include "cli/AssetFilter.h"
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "data/FieldRules.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/DepreciationTable.h"
#include "ledger/RegisterAsOf.h"
#include <QDate>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The table goes to a scratch file as it is read and to standard output only once
// the whole of it has been: a list that fails halfway prints nothing rather than part of itself.
class TSpooledOut {
public:
    TSpooledOut()
    {
        // A temporary file that cannot be opened throws before anything is written.
        if (!m_file.open())
            throw EZoError(u"无法创建临时文件: %1"_s.arg(m_file.errorString()));
    }
    void Write(QByteArrayView bytes)
    {
        // A short write throws, which ends the command before Finish copies anything out.
        if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
            throw EZoError(u"写临时文件失败: %1"_s.arg(m_file.errorString()));
    }
    void Finish()
    {
        // Rewinds and copies in 1 MiB blocks; read returns 0 at the end and -1 on an error, and
        // both end the loop.
        m_file.seek(0);
        std::vector<char> buffer(size_t(1) << 20);
        for (qint64 n; (n = m_file.read(buffer.data(), qint64(buffer.size()))) > 0;)
            std::fwrite(buffer.data(), 1, size_t(n), stdout);
    }

private:
    QTemporaryFile m_file;
};

// CSV written to a spooled output as it is made.
class TSpooledCsv : public TCsvWriter {
public:
    // The callback uses m_out, which is built after the base class. This works because the
    // callback is only called from EndRow or Flush, after construction is done.
    TSpooledCsv() : TCsvWriter([this](QByteArrayView bytes) { m_out.Write(bytes); }) {}
    void Finish()
    {
        // Flush comes first so that the last partial chunk reaches the file before it is copied
        // out.
        Flush();
        m_out.Finish();
    }

private:
    TSpooledOut m_out;
};

int runDemo(const TCliArgs &args)
{
    // Defaults to 1000 assets; the count may range from 0 to 10,000,000.
    const int count = args.Integer(u"--assets"_s, 1000, 0, 10000000);
    const auto seed = quint32(args.Integer(u"--seed"_s, 20261101, 0, 2147483647));
    Cli::Connect(args);
    DemoLedger::Fill(count, seed);
    Cli::Out(u"已生成演示账套: %1 项资产\n"_s.arg(count));
    return 0;
}

int runAssets(const TCliArgs &args)
{
    RAssetWhere where;
    Cli::ReadAssetFilter(args, where);
    const QDate asOf = args.Date(u"--as-of"_s);
    // --as-of selects the assets in use on a day, which clashes with the held/disposed filters, so
    // combining them is refused before connecting.
    if (asOf.isValid() && (args.Has(u"--held"_s) || args.Has(u"--disposed"_s)))
        throw EUsageError(u"--as-of 列出当日在用的资产, 不能与 --held 或 --disposed 同用."_s);
    Cli::Connect(args);
    CustomLabels::Load();
    TAssetsSet assets;
    TSpooledCsv csv;
    // The header comes from TAssetsSet's fields in both branches, so the as-of listing has the
    // same columns.
    csv.Header(*assets.DataSet());
    if (asOf.isValid())
        RegisterAsOf::SearchInto(asOf, where, csv);
    else
        assets.SearchInto(where, csv);
    csv.Finish();
    return 0;
}

int runDepreciation(const TCliArgs &args)
{
    if (!args.Has(u"--year"_s))
        throw EUsageError(u"缺少选项 --year."_s);
    if (args.Has(u"--summary"_s))
        return AnalysisCli::RunDepreciationSummary(args);
    // An absent --month gives 0, which chooses the yearly table below; a --month that is given
    // must be 1 to 12.
    const int year = args.Integer(u"--year"_s, 0, FieldRules::FirstYear, FieldRules::LastYear);
    const int month = args.Integer(u"--month"_s, 0, 1, 12);
    const QString catalog = args.Value(u"--class"_s), department = args.Value(u"--dept"_s);
    Cli::Connect(args);
    // The table is written as it is computed, without keeping its rows.
    TSpooledCsv csv;
    // Writes the header, makes the CSV writer the table's row sink, then builds the table. Exit
    // status 3 means some rows failed.
    auto write = [&csv](TDepreciationTableBase &table, const std::function<void()> &buildIt) {
        csv.Header(*table.DataSet());
        table.SetRowSink(&csv);
        buildIt();
        csv.Finish();
        return table.Failures().isEmpty() ? 0 : 3; // the failures went to standard error
    };
    if (month > 0) {
        TDepreciation monthly;
        return write(monthly, [&] { monthly.BuildTable(year, month, catalog, department); });
    }
    TDepreciationByYear yearly;
    return write(yearly, [&] { yearly.BuildTable(year, catalog, department); });
}

// Shared option descriptions.
const TCliOption classOption{u"--class"_s, u"CODE"_s}, deptOption{u"--dept"_s, u"CODE"_s};

TCliRegistration demo({u"demo"_s, u"向空的账套装入演示数据"_s, {{u"--assets"_s, u"N"_s}, {u"--seed"_s, u"S"_s}}, runDemo});
TCliRegistration assets({u"assets"_s, u"资产清单(CSV); --as-of 为该日终了时在用的资产及其当日的原值、部门等"_s,
                         Cli::AssetFilterOptions() + QList<TCliOption>{{u"--as-of"_s, u"DATE"_s}}, runAssets});
TCliRegistration depreciation({u"depreciation"_s,
                               u"折旧表(CSV): 给 --month 时为月折旧表, 否则为年折旧表; --summary 为月折旧表按部门和类别的汇总"_s,
                               {{u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}, classOption, deptOption, {u"--summary"_s, {}}},
                               runDepreciation});

} // namespace
