/*
 * Holds the tax depreciation rules of the ledger: five tax categories with minimum lives, three
 * tax methods, and the window and value limit for a one-time deduction. `Input` turns an asset's
 * accounting depreciation input, its tax settings and its category into the input for the tax
 * column of TDepreciationBook. `Breach` and `Check` test the settings before `Save` writes them,
 * and `MonthOf` works out one month's tax depreciation of every depreciating asset for closing. A
 * class's category is its own or else the nearest ancestor's, and TTaxBook keeps the categories
 * and settings loaded for runs over many assets.
 */
#include "ledger/TaxBook.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/QueryError.h"
#include "data/SqlDialect.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/Tree.h"
#include <QSqlQuery>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace TaxBook {

// IsBuildings takes the first entry as buildings, so the order matters.
const QList<RCategory> &Categories()
{
    static const QList<RCategory> categories = {
        {u"房屋、建筑物"_s, 20},
        {u"飞机、火车、轮船、机器、机械和其他生产设备"_s, 10},
        {u"与生产经营活动有关的器具、工具、家具等"_s, 5},
        {u"飞机、火车、轮船以外的运输工具"_s, 4},
        {u"电子设备"_s, 3},
    };
    return categories;
}

QStringList CategoryNames()
{
    QStringList names;
    for (const RCategory &c : Categories())
        names.append(c.Name);
    return names;
}

// Names are compared after trimming. An unknown or empty category gives 0, which callers read as
// "no minimum".
int MinYears(const QString &category)
{
    for (const RCategory &c : Categories())
        if (c.Name == category.trimmed())
            return c.MinYears;
    return 0;
}

bool IsBuildings(const QString &category) { return category.trimmed() == Categories().first().Name; }

QHash<int, QString> CategoriesByClass(TDatabase &db)
{
    QHash<QString, std::pair<int, QString>> byCode; // code -> (Id, own category)
    QSqlQuery q = db.Select(u"select Id, Code, TaxCategory from catalog"_s);
    while (NextRow(q))
        byCode.insert(q.value(1).toString(), {q.value(0).toInt(), q.value(2).toString().trimmed()});
    QHash<int, QString> categories;
    for (auto it = byCode.cbegin(); it != byCode.cend(); ++it) {
        QString code = it.key(), category = it.value().second;
        // Climbs parent codes until a class with its own category is found or the code runs out. A
        // parent code missing from the map gives an empty category and the climb goes on.
        while (category.isEmpty() && !code.isEmpty()) {
            code = TTreeSet::ParentCodeOf(code);
            category = byCode.value(code).second;
        }
        categories.insert(it.value().first, category);
    }
    return categories;
}

// Builds the whole map on each call; TTaxBook keeps one map for many lookups.
QString CategoryOfClass(TDatabase &db, int cataId) { return CategoriesByClass(db).value(cataId); }

const QList<RTaxMethod> &Methods()
{
    // Straight line is listed under 0. MethodName maps Depreciation::StraightLine to 0, so both
    // ids find this name.
    static const QList<RTaxMethod> methods = {
        {0, u"年限平均法"_s}, {Depreciation::SumOfYearsDigits, u"年数总和法"_s}, {Depreciation::DoubleDeclining, u"双倍余额递减法"_s}};
    return methods;
}

QString MethodName(int methodId)
{
    if (methodId == Depreciation::StraightLine)
        methodId = 0;
    for (const RTaxMethod &m : Methods())
        if (m.Id == methodId)
            return m.Name;
    return {};
}

QDate OneTimeFirstDay() { return {2018, 1, 1}; }
QDate OneTimeLastDay() { return {2027, 12, 31}; }
TMoney OneTimeLimit() { return TMoney::Yuan(5'000'000); }

RDepreciationInput Input(const RDepreciationInput &accounting, const RAssetBook &book, const QString &category)
{
    RDepreciationInput in = accounting;
    // A method id of 0 or less means straight line.
    in.MethodId = book.TaxMethodId > 0 ? book.TaxMethodId : Depreciation::StraightLine;
    if (book.TaxOneTime) {
        // A life of no years: the whole 原值 in the month after the month put into use.
        in.MethodId = Depreciation::StraightLine;
        in.UseYears = 0;
        in.EndValue = TMoney();
        return in;
    }
    // An explicit tax life keeps the method chosen above and replaces only the years.
    if (book.TaxUseYears > 0) {
        in.UseYears = book.TaxUseYears;
        return in;
    }
    // The minimum life of the category. Straight line takes the accounting
    // life where that is longer: a longer accounting life is the one deducted
    // (国家税务总局公告2014年第29号 第五条). An accelerated method runs over the
    // minimum life; a workload asset's years are no depreciation life.
    const int minimum = MinYears(category);
    if (minimum <= 0)
        return in; // no category: the accounting life
    // For 电子设备 (minimum 3): straight line with an accounting life of 5 gives 5, and with 2 gives
    // 3. Double declining gives 3 whatever the accounting life, and so does straight line when the
    // accounting method is units of production.
    const bool followsAccounting = in.MethodId == Depreciation::StraightLine && accounting.MethodId != Depreciation::UnitsOfProduction;
    in.UseYears = followsAccounting ? std::max(minimum, accounting.UseYears) : minimum;
    return in;
}

RDepreciationInput GeneralInput(const RDepreciationInput &accounting, const QString &category)
{
    RAssetBook general;
    return Input(accounting, general, category);
}

bool Accelerated(const RAssetBook &book, const QString &category)
{
    const int minimum = MinYears(category);
    // A life below the category minimum also counts as accelerated, such as 8 years for production
    // machinery whose minimum is 10.
    return book.TaxOneTime || book.TaxMethodId == Depreciation::SumOfYearsDigits || book.TaxMethodId == Depreciation::DoubleDeclining ||
           (book.TaxUseYears > 0 && minimum > 0 && book.TaxUseYears < minimum);
}

std::optional<FieldRules::RBreach> Breach(const RAssetBook &book, const QString &category, TMoney originValue, QDate accountDate)
{
    using R = FieldRules::RBreach;
    const QString method = u"TaxMethodId"_s, years = u"TaxUseYears"_s, oneTime = u"TaxOneTime"_s;
    // Any id that is not one of the three methods names nothing and is refused.
    if (MethodName(book.TaxMethodId).isEmpty())
        return R{method, u"税法折旧方法只能是年限平均法、年数总和法或双倍余额递减法."_s};
    if (book.TaxUseYears < 0 || book.TaxUseYears > 100)
        return R{years, u"税法折旧年限必须是 0 到 100 之间的整数 (0: 按税法类别的最低年限, 会计折旧年限更长时按会计年限)."_s};
    const int minimum = MinYears(category);
    // 实施条例 第九十八条: a shortened life is at least 60 % of the minimum life.
    if (book.TaxUseYears > 0 && minimum > 0 && book.TaxUseYears * 10 < minimum * 6)
        return R{years, u"税法折旧年限 %1 年低于“%2”最低折旧年限 %3 年的 60%, 不符合加速折旧的规定 (缩短后的年限不得低于最低年限的 60%)."_s
                            .arg(book.TaxUseYears)
                            .arg(category.trimmed())
                            .arg(minimum)};
    // The remaining checks apply only to a one-time deduction.
    if (!book.TaxOneTime)
        return std::nullopt;
    if (IsBuildings(category))
        return R{oneTime, u"房屋、建筑物不能一次性税前扣除: 一次性扣除只适用于房屋、建筑物以外的设备、器具."_s};
    if (originValue > OneTimeLimit())
        return R{oneTime,
                 u"原值 %1 元超过 500 万元, 不能一次性税前扣除 (单位价值不超过 500 万元的设备、器具才可以)."_s.arg(originValue.Format())};
    if (!accountDate.isValid() || accountDate < OneTimeFirstDay() || accountDate > OneTimeLastDay())
        return R{oneTime, u"启用日期 %1 不在 2018-01-01 至 2027-12-31 之间, 不能一次性税前扣除."_s.arg(
                              accountDate.isValid() ? accountDate.toString(u"yyyy-MM-dd"_s) : u"(空)"_s)};
    // Deducted at once, the asset has no tax method or life to choose.
    if (book.TaxMethodId > Depreciation::StraightLine || book.TaxUseYears > 0)
        return R{oneTime, u"一次性税前扣除的资产不再按税法折旧方法和年限计提, 税法折旧方法只能是年限平均法, 税法折旧年限应为空."_s};
    return std::nullopt;
}

void Check(const RAssetBook &book, const QString &category, TMoney originValue, QDate accountDate)
{
    if (const auto breach = Breach(book, category, originValue, accountDate))
        throw EZoError(breach->Message);
}

void Save(TDatabase &db, const RAssetBook &book)
{
    TTransaction work(db);
    // Only the tax columns are this function's; the others stay as stored.
    RAssetBook stored = AssetBook::Read(db, book.AssetId);
    stored.TaxMethodId = book.TaxMethodId;
    stored.TaxUseYears = book.TaxUseYears;
    stored.TaxOneTime = book.TaxOneTime;
    QSqlQuery q = db.Select(u"select OriginValue, AccountDate, CataId from assets where Id = :A"_s, {DBParam(u"A"_s, book.AssetId)});
    // An unknown asset raises before anything is written.
    if (!NextRow(q))
        throw EZoError(u"资产 (Id %1) 不存在, 税法折旧设置没有保存."_s.arg(book.AssetId));
    QDate accountDate;
    QTime time;
    ZoDate::Split(q.value(1), &accountDate, &time);
    // Checked against the asset's stored 原值, 启用日期 and class, not values from the caller.
    Check(stored, CategoryOfClass(db, q.value(2).toInt()), TMoney::FromValue(q.value(0)), accountDate);
    AssetBook::Write(db, stored);
    work.Commit();
}

std::vector<RPostedTax> MonthOf(TDatabase &db, RPeriod month)
{
    RAssetWhere where;
    ClearWhere(where);
    where.HeldOn = month.First();
    where.Depreciating = true;
    TTaxBook tax(db);
    // Loads the tax column for this month only.
    tax.Load(month, month);
    std::vector<RPostedTax> rows;
    TAssetsSet assets;
    TQueryStream row = assets.Stream(where);
    while (row.Next()) {
        const auto value = [&](const TField *f) { return f->Normalize(row.Value(*f)); };
        const int id = value(assets.IdFld).toInt();
        try {
            rows.push_back({id, tax.At(id, value(assets.CataIdFld).toInt(), assets.DepreciationInput(row), month)});
        } catch (const EZoError &e) {
            // The error is rethrown naming the asset's code, so the refusal to close says which
            // asset failed.
            throw EZoError(u"资产 %1 的税法折旧无法计算, 不能结账: %2"_s.arg(value(assets.CodeFld).toString(), e.Message()));
        }
    }
    // The stream reads in the order of the keys; sorted all the same, as the posting looks rows up by key.
    std::ranges::sort(rows, {}, &RPostedTax::AssetId);
    return rows;
}

} // namespace TaxBook

TTaxBook::TTaxBook(TDatabase &db)
    : m_book(db, TDepreciationBook::TColumns::Tax), m_categories(TaxBook::CategoriesByClass(db)), m_books(AssetBook::ReadAll(db))
{
}

// An asset with no stored settings gets the defaults, which Input turns into straight line over
// the category's minimum life.
RAssetBook TTaxBook::BookOf(int assetId) const
{
    if (const auto it = m_books.constFind(assetId); it != m_books.cend())
        return *it;
    RAssetBook defaults;
    defaults.AssetId = assetId;
    return defaults;
}

RDepreciationAmounts TTaxBook::At(int assetId, int cataId, const RDepreciationInput &accounting, RPeriod month)
{
    return m_book.At(assetId, TaxBook::Input(accounting, BookOf(assetId), CategoryOf(cataId)), month);
}
