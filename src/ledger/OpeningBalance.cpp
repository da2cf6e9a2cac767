/*
 * Checks the opening balances of an asset taken over part depreciated against its original value,
 * residual value and life. Has reports whether any of the three balances is set. Breach runs the
 * rules in a fixed order and returns only the first one broken, with the column it names. Require
 * turns that breach into an EZoError that names the asset by code and name.
 */
#include "ledger/OpeningBalance.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"

using namespace Qt::StringLiterals;

namespace OpeningBalance {

// A book whose three balances are all zero counts as having no opening balance.
bool Has(const RAssetBook &book) { return !book.OpenAccumulated.IsZero() || book.OpenMonths != 0 || !book.OpenImpairment.IsZero(); }

std::optional<FieldRules::RBreach> Breach(const RAsset &asset, const RAssetBook &book)
{
    const QString accumulated = u"OpenAccumulated"_s, months = u"OpenMonths"_s, impairment = u"OpenImpairment"_s;
    using R = FieldRules::RBreach;
    // The sign checks come first, so the later comparisons only ever see values of zero or more.
    if (book.OpenAccumulated < TMoney())
        return R{accumulated, u"期初累计折旧 %1 不能为负数."_s.arg(book.OpenAccumulated.Format())};
    if (book.OpenMonths < 0)
        return R{months, u"已提月份 %1 不能为负数."_s.arg(book.OpenMonths)};
    if (book.OpenImpairment < TMoney())
        return R{impairment, u"期初减值准备 %1 不能为负数."_s.arg(book.OpenImpairment.Format())};
    // A missing original or residual value counts as 0, so when both are missing any positive
    // accumulated figure breaks the next rule.
    const TMoney origin = asset.OriginValue.value_or(TMoney()), residual = asset.EndValue.value_or(TMoney());
    // With 原值 10000 and 残值 500, an accumulated figure of 9600 exceeds the limit of 9500 and names
    // the OpenAccumulated column.
    if (book.OpenAccumulated > origin - residual)
        return R{accumulated, u"期初累计折旧 %1 超过了原值减残值 %2(原值 %3, 残值 %4)."_s.arg(
                                  book.OpenAccumulated.Format(), (origin - residual).Format(), origin.Format(), residual.Format())};
    if (book.OpenAccumulated + book.OpenImpairment > origin)
        return R{impairment, u"期初累计折旧 %1 加期初减值准备 %2 超过了原值 %3, 账面价值不能为负."_s.arg(
                                 book.OpenAccumulated.Format(), book.OpenImpairment.Format(), origin.Format())};
    // A missing UseYears gives a life of 0 months, so any positive OpenMonths breaks the rule; 5
    // years gives 60 months.
    const int lifeMonths = 12 * asset.UseYears.value_or(0);
    if (book.OpenMonths > lifeMonths)
        return R{months,
                 u"已提月份 %1 超过了折旧年限 %2 年(%3 个月)."_s.arg(book.OpenMonths).arg(asset.UseYears.value_or(0)).arg(lifeMonths)};
    return std::nullopt;
}

void Require(const RAsset &asset, const RAssetBook &book)
{
    if (const auto breach = Breach(asset, book))
        throw EZoError(u"资产 %1 的期初数不正确: %2"_s.arg((asset.Code + u" "_s + asset.Name).trimmed(), breach->Message));
}

} // namespace OpeningBalance
