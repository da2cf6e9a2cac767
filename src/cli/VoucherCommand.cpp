/*
 * Registers voucher, which writes one month's voucher entries as CSV. It checks year and month,
 * then narrows the voucher kinds to the one named by --kind or keeps every kind from
 * Voucher::Kinds(). Only after that does it connect and build a TVoucherSet from the month and the
 * chosen kinds. kindWords serves both the option's help text and the error for an unknown kind, so
 * the two always list the same words.
 */
#include "cli/CliCommand.h"
#include "cli/Csv.h"
#include "ledger/Voucher.h"
#include "reports/VoucherSet.h"

using namespace Qt::StringLiterals;

namespace {

// The words follow the order of Voucher::Kinds(); callers join them with '|' for the help and ', '
// for the error.
QStringList kindWords()
{
    QStringList words;
    for (TVoucherKind kind : Voucher::Kinds())
        words.append(Voucher::Word(kind));
    return words;
}

int runVoucher(const TCliArgs &args)
{
    if (!args.Has(u"--year"_s) || !args.Has(u"--month"_s))
        throw EUsageError(u"voucher 需要 --year 和 --month."_s);
    const RPeriod month{args.Integer(u"--year"_s, 0, 1900, 9999), args.Integer(u"--month"_s, 0, 1, 12)};
    QList<TVoucherKind> kinds = Voucher::Kinds();
    if (args.Has(u"--kind"_s)) {
        const auto kind = Voucher::FromWord(args.Value(u"--kind"_s));
        // FromWord gives an empty optional for an unknown word, which becomes a usage error before
        // any connection.
        if (!kind)
            throw EUsageError(u"--kind 应为 %1."_s.arg(kindWords().join(u", "_s)));
        // A single named kind replaces the full list that Build would otherwise get.
        kinds = {*kind};
    }
    Cli::Connect(args);
    TVoucherSet vouchers;
    vouchers.Build(month, kinds);
    Cli::Out(Csv::FromDataSet(*vouchers.DataSet()));
    return 0;
}

TCliRegistration voucher({u"voucher"_s,
                          u"一个月的记账凭证分录(CSV): 计提折旧(该月须已结账)、资产增加、资产减少、盘盈盘亏、计提减值准备; "
                          "按部门 × 类别 × 科目汇总, 不给 --kind 时为全部五种"_s,
                          {{u"--year"_s, u"Y"_s}, {u"--month"_s, u"M"_s}, {u"--kind"_s, kindWords().join(u'|')}},
                          runVoucher});

} // namespace
