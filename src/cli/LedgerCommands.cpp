#include "app/CustomLabels.h"
#include "cli/AnalysisCommands.h"
#include "cli/AssetFilter.h"
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/DepreciationTable.h"
#include <QDate>
#include <QTemporaryFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Rows the long commands read and write at a time.
constexpr int kPageRows = 2000;

// The pages go to a scratch file as they are made and to standard output only once the
// whole list has been read: a list that fails halfway prints nothing rather than part of itself.
class TSpooledOut {
public:
    TSpooledOut()
    {
        if (!m_file.open())
            throw EZoError(u"无法创建临时文件: %1"_s.arg(m_file.errorString()));
    }
    void Write(const QString &text)
    {
        const QByteArray bytes = text.toUtf8();
        if (m_file.write(bytes) != bytes.size())
            throw EZoError(u"写临时文件失败: %1"_s.arg(m_file.errorString()));
    }
    void Finish()
    {
        m_file.seek(0);
        char buffer[1 << 16];
        for (qint64 n; (n = m_file.read(buffer, sizeof buffer)) > 0;)
            std::fwrite(buffer, 1, size_t(n), stdout);
    }

private:
    QTemporaryFile m_file;
};

int runDemo(const TCliArgs &args)
{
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
    Cli::Connect(args);
    CustomLabels::Load();
    TAssetsSet assets;
    TSpooledOut out;
    out.Write(Csv::Header(*assets.DataSet()));
    assets.SearchInPages(where, kPageRows, [&] { out.Write(Csv::Rows(*assets.DataSet())); });
    out.Finish();
    return 0;
}

int runDepreciation(const TCliArgs &args)
{
    if (!args.Has(u"--year"_s))
        throw EUsageError(u"缺少选项 --year."_s);
    if (args.Has(u"--summary"_s))
        return AnalysisCli::RunDepreciationSummary(args);
    const int year = args.Integer(u"--year"_s, 0, 1900, 9999);
    const int month = args.Integer(u"--month"_s, 0, 1, 12);
    const QString catalog = args.Value(u"--class"_s), department = args.Value(u"--dept"_s);
    Cli::Connect(args);
    // The table is written a page at a time as it is computed.
    TSpooledOut out;
    auto writePages = [&out](TDepreciationTableBase &table) {
        out.Write(Csv::Header(*table.DataSet()));
        table.SetOnPage([&out](const TDataSet &page) { out.Write(Csv::Rows(page)); });
    };
    std::unique_ptr<TDepreciationTableBase> table;
    if (month > 0) {
        auto monthly = std::make_unique<TDepreciation>();
        writePages(*monthly);
        monthly->BuildTable(year, month, catalog, department);
        table = std::move(monthly);
    } else {
        auto yearly = std::make_unique<TDepreciationByYear>();
        writePages(*yearly);
        yearly->BuildTable(year, catalog, department);
        table = std::move(yearly);
    }
    out.Finish();
    return table->Failures().isEmpty() ? 0 : 3; // the failures went to standard error
}

const TCliOption classOption{u"--class"_s, u"CODE"_s}, deptOption{u"--dept"_s, u"CODE"_s};

TCliRegistration demo({u"demo"_s, u"向空的账套装入演示数据"_s, {{u"--assets"_s, u"N"_s}, {u"--seed"_s, u"S"_s}}, runDemo});
TCliRegistration assets({u"assets"_s, u"资产清单(CSV)"_s, Cli::AssetFilterOptions(), runAssets});
TCliRegistration depreciation({u"depreciation"_s, u"折旧表(CSV): 给 --month 时为月折旧表, 否则为年折旧表; --summary 为月折旧表按部门和类别的汇总"_s,
                               {{u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}, classOption, deptOption, {u"--summary"_s, {}}},
                               runDepreciation});

} // namespace
