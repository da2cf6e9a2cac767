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
        while (category.isEmpty() && !code.isEmpty()) {
            code = TTreeSet::ParentCodeOf(code);
            category = byCode.value(code).second;
        }
        categories.insert(it.value().first, category);
    }
    return categories;
}

QString CategoryOfClass(TDatabase &db, int cataId) { return CategoriesByClass(db).value(cataId); }

QDate OneTimeFirstDay() { return {2018, 1, 1}; }
QDate OneTimeLastDay() { return {2027, 12, 31}; }
TMoney OneTimeLimit() { return TMoney::Yuan(5'000'000); }

RDepreciationInput Input(const RDepreciationInput &accounting, const RAssetBook &book, const QString &category)
{
    RDepreciationInput in = accounting;
    in.MethodId = book.TaxMethodId > 0 ? book.TaxMethodId : Depreciation::StraightLine;
    if (book.TaxOneTime) {
        // A life of no years: the whole 原值 in the month after the month put into use.
        in.MethodId = Depreciation::StraightLine;
        in.UseYears = 0;
        in.EndValue = TMoney();
        return in;
    }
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
    return book.TaxOneTime || book.TaxMethodId == Depreciation::SumOfYearsDigits || book.TaxMethodId == Depreciation::DoubleDeclining ||
           (book.TaxUseYears > 0 && minimum > 0 && book.TaxUseYears < minimum);
}

void Check(const RAssetBook &book, const QString &category, TMoney originValue, QDate accountDate)
{
    if (book.TaxMethodId < 0 || book.TaxMethodId > Depreciation::DoubleDeclining)
        throw EZoError(u"税法折旧方法只能是年限平均法、年数总和法或双倍余额递减法."_s);
    if (book.TaxUseYears < 0 || book.TaxUseYears > 100)
        throw EZoError(u"税法折旧年限必须是 0 到 100 之间的整数 (0: 按税法类别的最低年限, 会计折旧年限更长时按会计年限)."_s);
    const int minimum = MinYears(category);
    // 实施条例 第九十八条: a shortened life is at least 60 % of the minimum life.
    if (book.TaxUseYears > 0 && minimum > 0 && book.TaxUseYears * 10 < minimum * 6)
        throw EZoError(u"税法折旧年限 %1 年低于“%2”最低折旧年限 %3 年的 60%, 不符合加速折旧的规定 (缩短后的年限不得低于最低年限的 60%)."_s
                           .arg(book.TaxUseYears)
                           .arg(category.trimmed())
                           .arg(minimum));
    if (!book.TaxOneTime)
        return;
    if (IsBuildings(category))
        throw EZoError(u"房屋、建筑物不能一次性税前扣除: 一次性扣除只适用于房屋、建筑物以外的设备、器具."_s);
    if (originValue > OneTimeLimit())
        throw EZoError(
            u"原值 %1 元超过 500 万元, 不能一次性税前扣除 (单位价值不超过 500 万元的设备、器具才可以)."_s.arg(originValue.Format()));
    if (!accountDate.isValid() || accountDate < OneTimeFirstDay() || accountDate > OneTimeLastDay())
        throw EZoError(u"启用日期 %1 不在 2018-01-01 至 2027-12-31 之间, 不能一次性税前扣除."_s.arg(
            accountDate.isValid() ? accountDate.toString(u"yyyy-MM-dd"_s) : u"(空)"_s));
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
    if (!NextRow(q))
        throw EZoError(u"资产 (Id %1) 不存在, 税法折旧设置没有保存."_s.arg(book.AssetId));
    QDate accountDate;
    QTime time;
    ZoDate::Split(q.value(1), &accountDate, &time);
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
