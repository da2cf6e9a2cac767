/*
 * Reads the asset-list filter options that several commands share into an RAssetWhere.
 */
#include "cli/AssetFilter.h"
#include "ledger/AssetWhere.h"

using namespace Qt::StringLiterals;

namespace Cli {

const QList<TCliOption> &AssetFilterOptions()
{
    static const QList<TCliOption> options{
        {u"--keyword"_s, u"K"_s}, {u"--held"_s, {}}, {u"--disposed"_s, {}}, {u"--class"_s, u"CODE"_s}, {u"--dept"_s, u"CODE"_s}};
    return options;
}

void ReadAssetFilter(const TCliArgs &args, RAssetWhere &where)
{
    // The conflict is rejected before `where` is touched.
    if (args.Has(u"--held"_s) && args.Has(u"--disposed"_s))
        throw EUsageError(u"--held 和 --disposed 不能同时使用."_s);
    // Clearing first means that each option not given leaves its filter at the cleared value.
    ClearWhere(where);
    where.Keyword = args.Value(u"--keyword"_s);
    if (args.Has(u"--held"_s))
        where.Reduced = false;
    if (args.Has(u"--disposed"_s))
        where.Reduced = true;
    where.CataCode = args.Value(u"--class"_s);
    where.UseDeptCode = args.Value(u"--dept"_s);
}

} // namespace Cli
