/*
 * Builds the asset composition table. Assets are grouped by one dimension field, and each group
 * gets a count, its original, residual and net value, and its percentage of the totals. Both
 * public Summarize overloads hand a reader to the private summarize, which settles the period and
 * prepares tree nodes for department and class dimensions. The reader then passes each asset to an
 * accumulator, and summarize loads one row per group into the data set. One reader walks the bound
 * SourceSet list and the other streams a search; both take net values from a depreciation book
 * loaded for a single month. The totals stay in members for the caller to read afterwards.
 */
#include "reports/AssetSum.h"
#include "app/Prompter.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include "ledger/DepreciationBook.h"
#include "ledger/DepreciationCalc.h"
#include "ledger/Tree.h"
#include <QDate>
#include <QHash>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One output row while it is being summed: Code keys it, Name is what is shown, and the sums start
// at zero.
struct Group {
    QString Code, Name;
    int Amount = 0;
    TMoney Origin{}, End{}, Net{};
};

// The nodes of the class or department tree in code order, each indented two blanks per level below the first.
std::vector<Group> treeGroups(const QString &fieldName, QHash<QString, size_t> &index)
{
    // The field name chooses the tree: "CataCode" loads the catalog tree and any other name the
    // department tree, so only those two tree dimensions should reach here.
    std::unique_ptr<TTreeSet> tree;
    if (fieldName == u"CataCode"_s)
        tree = std::make_unique<TCatalogSet>();
    else
        tree = std::make_unique<TDepartmentSet>();
    tree->LoadTree();
    TDataSet *ds = tree->DataSet();
    std::vector<Group> groups;
    groups.reserve(size_t(ds->RecordCount()));
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const QString code = ds->ValueAt(r, tree->CodeFld->Index()).toString();
        const QString name = ds->ValueAt(r, tree->NameFld->Index()).toString();
        // index maps each node code to its position, so assets met later add into the prepared
        // node.
        index.insert(code, groups.size());
        // The indent is the code length minus two blanks. A two-character top-level code gets none
        // and a six-character code gets four, so with codes that grow two characters per level,
        // each level adds two blanks.
        groups.push_back({code, QString(qMax(0, int(code.size()) - 2), u' ') + name});
    }
    return groups;
}

// Currency fields hold money in its cached form, the same form OfField reads back with
// TMoney::FromCached.
QVariant money(TMoney v) { return v.ToCached(); }

} // namespace

TCustomAssetSumset::TCustomAssetSumset(QObject *parent) : TZoClientDataSet(parent)
{
    ItemCodeFld = AddFieldDef(TFieldKind::String, u"ItemCode"_s, 50, false, QString());
    ItemNameFld = AddFieldDef(TFieldKind::WideString, u"ItemName"_s, 250, true, u"项目"_s);
    AmountFld = AddFieldDef(TFieldKind::Integer, u"Amount"_s, 0, true, u"数量"_s);
    OriginValueFld = AddFieldDef(TFieldKind::Currency, u"OriginValue"_s, 0, true, u"原值"_s);
    EndValueFld = AddFieldDef(TFieldKind::Currency, u"EndValue"_s, 0, true, u"残值"_s);
    NetValueFld = AddFieldDef(TFieldKind::Currency, u"NetValue"_s, 0, true, u"净值"_s);
    OriginValuePercentFld = AddFieldDef(TFieldKind::Float, u"OriginValuePercent"_s, 0, true, u"原值占有率(%)"_s);
    NetValuePercentFld = AddFieldDef(TFieldKind::Float, u"NetValuePercent"_s, 0, true, u"净值占有率(%)"_s);
    ItemNameFld->SetDisplayWidth(180);
    for (TField *f : {OriginValueFld, EndValueFld, NetValueFld})
        f->SetDisplayWidth(100);
    OriginValuePercentFld->SetDisplayWidth(100);
    NetValuePercentFld->SetDisplayWidth(100);
    EndValueFld->SetDisplayFormat(u",0.00"_s);
    NetValueFld->SetDisplayFormat(u",0.00"_s);
    CreateDataSet();
}

const QList<RSumDimension> &TCustomAssetSumset::Dimensions()
{
    static const QList<RSumDimension> dims = {
        {u"使用部门"_s, u"UseDeptCode"_s, true}, {u"资产类别"_s, u"CataCode"_s, true},  {u"增加方式"_s, u"AddKind"_s, false},
        {u"使用情况"_s, u"UseState"_s, false},   {u"保管人"_s, u"Depositary"_s, false}, {u"资产名称"_s, u"Name"_s, false},
        {u"存放地点"_s, u"LayPlace"_s, false},
    };
    return dims;
}

const RSumDimension &TCustomAssetSumset::DimensionOf(const QString &fieldName)
{
    for (const RSumDimension &d : Dimensions())
        if (d.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return d;
    // An unknown name throws, and summarize calls this before it resets anything, so a bad name
    // leaves the previous totals and rows untouched.
    throw EConvertError(u"无法按“%1”统计资产构成."_s.arg(fieldName));
}

double TCustomAssetSumset::Percent(TMoney value, TMoney total)
{
    if (total.IsZero())
        return 0;
    // Hundredths of a percent: value × 10000 ÷ total, ties to even, exactly; only the
    // share itself (no money) becomes a double.
    Money::TWide num = Money::TWide(value.Units()) * 10000, den = total.Units();
    if (den < 0)
        num = -num, den = -den;
    return double(Money::RoundQuotient(num, den, TRounding::UnitHalfEven)) / 100.0;
}

void TCustomAssetSumset::Summarize(const QString &fieldName, int year, int month)
{
    summarize(fieldName, year, month, [&](const TAddAsset &add) {
        // Without an active SourceSet no asset is read, and the result holds only the prepared
        // tree nodes, all with empty amounts.
        if (!SourceSet || !SourceSet->Active())
            return;
        TDataSet *src = SourceSet->DataSet();
        const int keyColumn = src->FieldByName(DimensionOf(fieldName).FieldName)->Index();
        const int originColumn = SourceSet->OriginValueFld->Index(), endColumn = SourceSet->EndValueFld->Index();
        const int count = src->RecordCount();
        TDepreciationBook book(AppDatabase());
        // The book covers just the one month that CalcDepreciation and At are asked about.
        book.Load({year, month}, {year, month});
        for (int r = 0; r < count; ++r) {
            // Progress is signalled every 1000 records, starting with 0 of count.
            if (r % 1000 == 0)
                Q_EMIT OnProgress(count, r);
            // CalcDepreciation and NetValue take no row, so the current record is moved to r
            // before they are called.
            src->SetRecNo(r);
            // A failed calculation is counted, but the asset is still added with the NetValue the
            // list gives.
            const bool failed = !SourceSet->CalcDepreciation(book, year, month);
            add(src->ValueAt(r, keyColumn).toString(), TMoney::FromCached(src->ValueAt(r, originColumn)),
                TMoney::FromCached(src->ValueAt(r, endColumn)), SourceSet->NetValue(), failed);
        }
    });
}

void TCustomAssetSumset::Summarize(const RAssetWhere &where, const QString &fieldName, int year, int month)
{
    summarize(fieldName, year, month, [&](const TAddAsset &add) {
        TAssetsSet assets;
        const TField &key = *assets.FieldByName(DimensionOf(fieldName).FieldName);
        TDepreciationBook book(AppDatabase());
        book.Load({year, month}, {year, month});
        // The search is read once, forward, and no list of assets is kept.
        TQueryStream row = assets.Stream(where);
        while (row.Next()) {
            const RDepreciationInput in = assets.DepreciationInput(row);
            TMoney total;
            bool failed = false;
            try {
                total = book.At(int(assets.IdFld->Normalize(row.Value(*assets.IdFld)).toLongLong()), in, {year, month}).Total;
            } catch (const EZoError &) {
                failed = true; // counted at its original value, as the list's calculation does
            }
            // Net is the original value minus the depreciation total. When At throws, total stays
            // default-constructed, so net equals the original value.
            add(key.Normalize(row.Value(key)).toString(), in.OriginValue, TMoney::FromValue(row.Value(*assets.EndValueFld)),
                in.OriginValue - total, failed);
        }
    });
}

void TCustomAssetSumset::summarize(const QString &fieldName, int &year, int &month,
                                   const std::function<void(const TAddAsset &)> &readAssets)
{
    const RSumDimension &dim = DimensionOf(fieldName);
    // If either the year or the month is 0 or negative, both become today's. They are written back
    // through the references, so the readers load the book for the same month.
    if (year <= 0 || month <= 0) {
        const QDate today = QDate::currentDate();
        year = today.year();
        month = today.month();
    }
    // The totals are reset before reading, so a second call does not add onto the first.
    m_totalOrigin = m_totalNet = TMoney();
    QHash<QString, size_t> index;
    std::vector<Group> groups = dim.Tree ? treeGroups(dim.FieldName, index) : std::vector<Group>();
    // Groups below prepared are tree nodes; groups appended later are keys met only among the
    // assets.
    const size_t prepared = groups.size();
    // SIZE_MAX means no group for empty keys exists yet. That group is appended on first use,
    // after the tree nodes.
    size_t emptyGroup = SIZE_MAX;
    int failures = 0;

    readAssets([&](const QString &key, TMoney origin, TMoney end, TMoney net, bool failed) {
        if (failed)
            ++failures;
        size_t g;
        if (key.isEmpty()) {
            if (emptyGroup == SIZE_MAX) {
                emptyGroup = groups.size();
                groups.push_back({QString(), dim.FieldName == u"CataCode"_s ? NoCatalogTitle() : NoValueTitle()});
            }
            g = emptyGroup;
        } else {
            auto it = index.constFind(key);
            if (it == index.constEnd()) {
                it = index.insert(key, groups.size());
                // A key missing from the tree, or any key of a non-tree dimension, becomes its own
                // group titled by the key itself, in the order first met.
                groups.push_back({key, key});
            }
            g = *it;
        }
        Group &group = groups[g];
        ++group.Amount;
        group.Origin += origin;
        group.End += end;
        group.Net += net;
        m_totalOrigin += origin;
        m_totalNet += net;
    });

    // Shares need both totals to be non-zero. If either is zero, both percentage columns stay
    // empty, not only the one whose total is zero.
    const bool shares = !m_totalOrigin.IsZero() && !m_totalNet.IsZero();
    std::vector<TDataSet::Row> rows;
    rows.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const Group &g = groups[i];
        TDataSet::Row row(size_t(DataSet()->FieldCount()));
        row[size_t(ItemCodeFld->Index())] = g.Code;
        row[size_t(ItemNameFld->Index())] = g.Name;
        // A prepared tree node without assets keeps its amounts empty.
        if (g.Amount > 0 || i >= prepared) {
            row[size_t(AmountFld->Index())] = g.Amount;
            row[size_t(OriginValueFld->Index())] = money(g.Origin);
            row[size_t(EndValueFld->Index())] = money(g.End);
            row[size_t(NetValueFld->Index())] = money(g.Net);
        }
        // A tree node without assets still gets shares of 0 while its amounts stay empty.
        if (shares) {
            row[size_t(OriginValuePercentFld->Index())] = Percent(g.Origin, m_totalOrigin);
            row[size_t(NetValuePercentFld->Index())] = Percent(g.Net, m_totalNet);
        }
        rows.push_back(std::move(row));
    }
    DataSet()->LoadRows(std::move(rows));
    if (!DataSet()->IsEmpty())
        DataSet()->First();
    // This is reported after the rows are loaded, so the table is filled even when some assets
    // failed.
    if (failures > 0)
        ShowInfo(u"%1项资产计算折旧时出错, 其净值按原值计入."_s.arg(failures));
}
