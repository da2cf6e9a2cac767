/*
 * Registers the rollforward command, which checks its date range and grouping option, connects,
 * builds a TRollForward table for the period grouped by asset class or by department, and hands
 * that table's data set to Cli::Out as CSV text.
 */
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "reports/RollForward.h"

using namespace Qt::StringLiterals;

namespace {

int runRollForward(const TCliArgs &args)
{
    // Both dates are required, and the check runs before Cli::Connect, so a usage mistake fails
    // without opening any database.
    if (!args.Has(u"--from"_s) || !args.Has(u"--to"_s))
        throw EUsageError(u"需要 --from 和 --to."_s);
    const QDate from = args.Date(u"--from"_s), to = args.Date(u"--to"_s);
    const QString by = args.Value(u"--by"_s, u"class"_s);
    // --by defaults to class; every other word except dept is refused here, so Build only ever
    // gets Class or Department.
    if (by != u"class"_s && by != u"dept"_s)
        throw EUsageError(u"--by 应为 class 或 dept."_s);
    Cli::Connect(args);
    TRollForward table;
    table.Build(from, to, by == u"class"_s ? TRollForward::TBy::Class : TRollForward::TBy::Department);
    Cli::Out(Csv::FromDataSet(*table.DataSet()));
    return 0;
}

TCliRegistration
    rollForward({u"rollforward"_s,
                 u"固定资产增减变动表(CSV), 按类别或使用部门: 原值和累计折旧各为期初、本期增加、本期减少、变动增加、变动减少、期末, "
                 "再为期末净值, 其后减值准备的同样六列和期末账面价值; 末行合计"_s,
                 {{u"--from"_s, u"DATE"_s}, {u"--to"_s, u"DATE"_s}, {u"--by"_s, u"class|dept"_s}},
                 runRollForward});

} // namespace
