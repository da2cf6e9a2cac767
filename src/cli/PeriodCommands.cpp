/*
 * Registers close and reopen. Each takes --year and --month, connects, and runs MonthClose on that
 * month.
 */
#include "cli/CliCommand.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "ledger/MonthClose.h"
#include "ledger/Workload.h"

using namespace Qt::StringLiterals;

namespace {

RPeriod monthOf(const TCliArgs &args)
{
    // Both options are required; their ranges are then checked by Integer.
    if (!args.Has(u"--year"_s) || !args.Has(u"--month"_s))
        throw EUsageError(u"缺少选项 --year 或 --month."_s);
    return {args.Integer(u"--year"_s, 0, FieldRules::FirstYear, FieldRules::LastYear), args.Integer(u"--month"_s, 0, 1, 12)};
}

int runClose(const TCliArgs &args)
{
    const RPeriod month = monthOf(args);
    Cli::Connect(args);
    // Missing workload is collected before the close and reported on standard error after it,
    // without stopping the close.
    const auto missing = Workload::Missing(AppDatabase(), month); // they depreciate 0; the close goes on
    const int rows = MonthClose::Close(month);
    if (!missing.empty())
        Cli::Err(Workload::MissingText(missing, month) + u'\n');
    Cli::Out(u"%1已结账: 计提折旧 %2 项\n"_s.arg(month.Text()).arg(rows));
    return 0;
}

int runReopen(const TCliArgs &args)
{
    const RPeriod month = monthOf(args);
    Cli::Connect(args);
    MonthClose::Reopen(month);
    Cli::Out(u"%1已反结账\n"_s.arg(month.Text()));
    return 0;
}

// Shared by both commands.
const QList<TCliOption> monthOptions{{u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}};
TCliRegistration close({u"close"_s, u"结账: 计提该月折旧并锁定该月(只能结账下一个月; 首次结账的月份为启用期间)"_s, monthOptions, runClose});
TCliRegistration reopen({u"reopen"_s, u"反结账: 删除最后一个已结账月份的计提折旧并重新打开该月"_s, monthOptions, runReopen});

} // namespace
