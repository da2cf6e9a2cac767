/*
 * Builds the yearly table of book versus tax depreciation by tax category. Build loads the
 * depreciation book and the tax book from the prior December to the year's December, then streams
 * every depreciating asset held at some time in the year. For each asset it computes book and tax
 * depreciation for the year and the accumulated totals at the year's end, adding them into the
 * line of the asset's category or into the 其他 line. It also adds them into one of two memo lines
 * for one-time deduction or accelerated methods, then appends the total and writes every line as a
 * row.
 */
#include "reports/TaxDifference.h"
#include "data/Database.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include "ledger/TaxBook.h"

using namespace Qt::StringLiterals;

// Only the stored amounts are summed; AcceleratedExcess and Adjustment are computed from them when
// rows are written.
void TTaxDifference::RAmounts::Add(const RAmounts &o)
{
    Origin += o.Origin, BookYear += o.BookYear, BookAccumulated += o.BookAccumulated;
    TaxBasis += o.TaxBasis, TaxYear += o.TaxYear, AcceleratedTax += o.AcceleratedTax, GeneralTax += o.GeneralTax;
    TaxAccumulated += o.TaxAccumulated;
}

namespace {

using RAmounts = TTaxDifference::RAmounts;

const QString otherRow = u"其他"_s, acceleratedRow = u"其中: 缩短年限或加速方法"_s, oneTimeRow = u"其中: 一次性扣除"_s;

// The year's depreciation and the accumulated depreciation at its end.
template <class TAt>
std::pair<TMoney, TMoney> yearOf(int year, TAt at)
{
    // The year's depreciation is the accumulated total at this December minus that at the previous
    // December, e.g. 1200 − 900 gives 300, with 1200 as the accumulated value.
    const TMoney end = at(RPeriod{year, 12}).Total;
    return {end - at(RPeriod{year - 1, 12}).Total, end};
}

} // namespace

TTaxDifference::TTaxDifference(QObject *parent) : TZoClientDataSet(parent)
{
    AddFieldDef(TFieldKind::WideString, u"RowName"_s, 100, true, u"项目"_s)->SetDisplayWidth(300); // the categories' long names
    const QList<std::pair<QString, QString>> columns = {
        {u"OriginValue"_s, u"账载金额|资产原值"_s},
        {u"BookYear"_s, u"账载金额|本年折旧额"_s},
        {u"BookAccumulated"_s, u"账载金额|累计折旧额"_s},
        {u"TaxBasis"_s, u"税收金额|资产计税基础"_s},
        {u"TaxYear"_s, u"税收金额|税收折旧额"_s},
        {u"AcceleratedTax"_s, u"税收金额|享受加速政策计算的折旧额"_s},
        {u"GeneralTax"_s, u"税收金额|按一般规定计算的折旧额"_s},
        {u"AcceleratedExcess"_s, u"税收金额|加速折旧统计额"_s},
        {u"TaxAccumulated"_s, u"税收金额|累计折旧额"_s},
        {u"Adjustment"_s, u"纳税调整金额"_s},
    };
    for (const auto &[name, title] : columns)
        AddFieldDef(TFieldKind::Currency, name, 0, true, title);
}

void TTaxDifference::Build(int year)
{
    // Only years 1901 to 9999 are accepted.
    if (year < 1901 || year > 9999)
        throw EZoError(u"年度 %1 不正确."_s.arg(year));
    TDatabase &db = AppDatabase();
    // Loading from the previous December gives yearOf the starting balance it subtracts.
    const RPeriod from{year - 1, 12}, to{year, 12};
    TDepreciationBook book(db);
    book.Load(from, to);
    TTaxBook tax(db);
    tax.Load(from, to);

    // Every category gets a line in the order of the list, even if no asset falls into it.
    const QStringList categories = TaxBook::CategoryNames();
    std::vector<RLine> lines;
    for (const QString &name : categories)
        lines.push_back({name, {}});
    RLine other{otherRow, {}}, accelerated{acceleratedRow, {}}, oneTime{oneTimeRow, {}};
    bool anyOther = false;

    // Every depreciating asset held at some time of the year.
    RAssetWhere where;
    ClearWhere(where);
    where.HeldOn = QDate(year, 1, 1);
    where.AccountDateTo = QDate(year, 12, 31);
    where.Depreciating = true;
    TAssetsSet assets;
    TQueryStream row = assets.Stream(where);
    while (row.Next()) {
        const auto value = [&](const TField *f) { return f->Normalize(row.Value(*f)); };
        const int id = value(assets.IdFld).toInt(), cataId = value(assets.CataIdFld).toInt();
        const RDepreciationInput in = assets.DepreciationInput(row);
        const QString category = tax.CategoryOf(cataId);
        const RAssetBook choices = tax.BookOf(id);
        RAmounts a;
        try {
            const auto [bookYear, bookTotal] = yearOf(year, [&](RPeriod p) { return book.At(id, in, p); });
            const auto [taxYear, taxTotal] = yearOf(year, [&](RPeriod p) { return tax.At(id, cataId, in, p); });
            a.BookYear = bookYear, a.TaxYear = taxYear;
            // An asset disposed of within the year counts only its year's depreciation; its value
            // and accumulated amounts stay zero.
            if (!in.ReduceDate.isValid() || in.ReduceDate > QDate(year, 12, 31)) { // still held at the year's end
                a.Origin = a.TaxBasis = in.OriginValue;
                a.BookAccumulated = bookTotal, a.TaxAccumulated = taxTotal;
            }
            // For accelerated assets the general amount is recomputed from the input under the
            // category's general rules, for comparison with the year's tax depreciation.
            if (TaxBook::Accelerated(choices, category)) {
                const RDepreciationInput general = TaxBook::GeneralInput(in, category);
                a.AcceleratedTax = taxYear;
                a.GeneralTax = yearOf(year, [&](RPeriod p) { return Depreciation::Calculate(general, p.Year, p.Month); }).first;
            }
        } catch (const EZoError &e) {
            throw EZoError(u"资产 %1 的折旧无法计算, 纳税调整明细表没有生成: %2"_s.arg(value(assets.CodeFld).toString(), e.Message()));
        }
        // An asset whose category is not in the list goes to the 其他 line.
        const qsizetype index = categories.indexOf(category);
        if (index >= 0) {
            lines[size_t(index)].Amounts.Add(a);
        } else {
            other.Amounts.Add(a);
            anyOther = true;
        }
        // One-time deduction takes precedence, so an asset lands in at most one of the two memo
        // lines.
        if (choices.TaxOneTime)
            oneTime.Amounts.Add(a);
        else if (TaxBook::Accelerated(choices, category))
            accelerated.Amounts.Add(a);
    }

    RLine total{u"合计"_s, {}};
    // The 其他 line appears only when some asset fell into it.
    if (anyOther)
        lines.push_back(other);
    // The total is summed before the memo lines are appended, because those lines repeat amounts
    // already counted in the categories.
    for (const RLine &line : lines)
        total.Amounts.Add(line.Amounts);
    lines.push_back(accelerated);
    lines.push_back(oneTime);
    lines.push_back(total);
    m_lines = std::move(lines);
    m_caption = u"%1年度"_s.arg(year);

    std::vector<TDataSet::Row> rows;
    for (const RLine &line : m_lines) {
        const RAmounts &a = line.Amounts;
        // The values follow the order of the columns defined in the constructor.
        rows.push_back({QVariant(line.Name), a.Origin.ToCached(), a.BookYear.ToCached(), a.BookAccumulated.ToCached(),
                        a.TaxBasis.ToCached(), a.TaxYear.ToCached(), a.AcceleratedTax.ToCached(), a.GeneralTax.ToCached(),
                        a.AcceleratedExcess().ToCached(), a.TaxAccumulated.ToCached(), a.Adjustment().ToCached()});
    }
    DataSet()->LoadRows(std::move(rows));
}
