/*
 * Registers workload, which reads per-asset workload figures for one month from the file given by
 * --file and saves them through WorkloadImport::FromFile on the application database. It then
 * prints the month's text and the count that FromFile returned. The year bounds come from
 * FieldRules, so they match what the entry fields accept.
 */
#include "cli/CliCommand.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "maintenance/WorkloadImport.h"

using namespace Qt::StringLiterals;

namespace {

int runWorkload(const TCliArgs &args)
{
    if (!args.Has(u"--year"_s) || !args.Has(u"--month"_s) || !args.Has(u"--file"_s))
        throw EUsageError(u"缺少选项 --year, --month 或 --file."_s);
    const RPeriod month{args.Integer(u"--year"_s, 0, FieldRules::FirstYear, FieldRules::LastYear), args.Integer(u"--month"_s, 0, 1, 12)};
    Cli::Connect(args);
    // Connect must come first, because AppDatabase() answers with the current context's
    // connection.
    const int rows = WorkloadImport::FromFile(AppDatabase(), month, args.Value(u"--file"_s));
    Cli::Out(u"%1的工作量已保存: %2 项\n"_s.arg(month.Text()).arg(rows));
    return 0;
}

TCliRegistration workload({u"workload"_s,
                           u"录入工作量法资产该月的工作量: 从 .xlsx 或 UTF-8 .csv 文件读入(列: 资产编码, 工作量), "
                           "全部正确才保存"_s,
                           {{u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}, {u"--file"_s, u"F"_s}},
                           runWorkload});

} // namespace
