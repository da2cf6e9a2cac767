/*
 * Registers tax-depreciation, which needs a year, connects, builds the TTaxDifference table for
 * that year and writes its data set through Cli::Out as CSV.
 */
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "reports/TaxDifference.h"

using namespace Qt::StringLiterals;

namespace {

int runTaxDepreciation(const TCliArgs &args)
{
    // The year is checked for presence before Connect, so a missing option is a usage error and
    // needs no database.
    if (!args.Has(u"--year"_s))
        throw EUsageError(u"需要 --year."_s);
    const int year = args.Integer(u"--year"_s, 0, 1901, 9999);
    Cli::Connect(args);
    TTaxDifference table;
    table.Build(year);
    Cli::Out(Csv::FromDataSet(*table.DataSet()));
    return 0;
}

TCliRegistration
    taxDepreciation({u"tax-depreciation"_s,
                     u"资产折旧、摊销及纳税调整明细表(CSV), 一年: 按税法类别, 再为缩短年限或加速方法、一次性扣除的资产, 末行合计; "
                     "账载金额(原值、本年折旧、累计折旧), 税收金额(计税基础、税收折旧、享受加速政策计算的折旧、按一般规定计算的折旧、"
                     "加速折旧统计额、累计折旧), 纳税调整金额"_s,
                     {{u"--year"_s, u"YEAR"_s}},
                     runTaxDepreciation});

} // namespace
