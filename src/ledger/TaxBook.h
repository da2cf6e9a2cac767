#pragma once
#include "data/FieldRules.h"
#include "ledger/AssetBook.h"
#include "ledger/DepreciationBook.h"
#include <QHash>
#include <QStringList>
#include <vector>

class TDatabase;

// The tax book (税法折旧): the depreciation the income-tax return deducts,
// kept beside the accounting book with the same engine. An asset's tax
// category comes from its class (a class without one takes its parent's);
// its tax life is the asset's own or the category's minimum, its method the
// asset's own (straight line by default), its residual value the accounting
// one. A one-time deduction writes off the whole 原值 in the month after the
// asset is put into use. Without a category and a tax life of its own, an
// asset's tax life is its accounting life.
namespace TaxBook {
// The report group of the difference table (资产折旧、摊销及纳税调整明细表).
constexpr int DifferenceReportGroup = 22;
// The five categories of the minimum lives, in the order of the return.
struct RCategory {
    QString Name;
    int MinYears;
};
const QList<RCategory> &Categories();
QStringList CategoryNames();
// The minimum life of a category by its name; 0 for none or an unknown name.
int MinYears(const QString &category);
// 房屋、建筑物: never deducted at once.
bool IsBuildings(const QString &category);
// The tax category of every class by its Id, inherited down the tree.
QHash<int, QString> CategoriesByClass(TDatabase &db);
// The class's tax category (its own or its nearest ancestor's).
QString CategoryOfClass(TDatabase &db, int cataId);

// The methods the tax book takes, as the card and the import name them; the
// straight line is stored as 0 (the rule's default).
struct RTaxMethod {
    int Id;
    QString Name;
};
const QList<RTaxMethod> &Methods();
// The name of a stored method (年限平均法 for 0 and 1); empty for one the tax book does not take.
QString MethodName(int methodId);

// The first and last day put into use that the one-time deduction takes,
// and the highest 原值.
QDate OneTimeFirstDay();
QDate OneTimeLastDay();
TMoney OneTimeLimit();

// What the tax book's depreciation of an asset is computed from.
RDepreciationInput Input(const RDepreciationInput &accounting, const RAssetBook &book, const QString &category);
// The same asset by the general rule: straight line over the category's minimum life.
RDepreciationInput GeneralInput(const RDepreciationInput &accounting, const QString &category);
// Shortened life or a faster method, or deducted at once.
bool Accelerated(const RAssetBook &book, const QString &category);

// The rule the asset's tax choices break, with the field of RAssetBook it
// concerns (TaxMethodId, TaxUseYears, TaxOneTime), nothing when they keep
// every rule: a method the tax book does not take, a life out of range or
// below 60 % of the category's minimum, a one-time deduction of a building,
// above the value limit, put into use outside the years, or with a method or
// a life of its own.
std::optional<FieldRules::RBreach> Breach(const RAssetBook &book, const QString &category, TMoney originValue, QDate accountDate);
// Raises EZoError with the reason of Breach().
void Check(const RAssetBook &book, const QString &category, TMoney originValue, QDate accountDate);
// Checks the choices against the stored asset and stores them, in one
// transaction (inside the caller's when there is one).
void Save(TDatabase &db, const RAssetBook &book);

// The tax book's month for every asset that depreciates in it, in the order
// of the asset keys: what the month close posts beside the accounting book.
struct RPostedTax {
    int AssetId;
    RDepreciationAmounts Amounts;
};
std::vector<RPostedTax> MonthOf(TDatabase &db, RPeriod month);
} // namespace TaxBook

// The tax book's depreciation of assets month by month as the books hold it:
// the posted tax columns for closed months, continued from them afterwards.
class TTaxBook {
public:
    explicit TTaxBook(TDatabase &db);
    void Load(RPeriod from, RPeriod to) { m_book.Load(from, to); }
    QString CategoryOf(int cataId) const { return m_categories.value(cataId); }
    RAssetBook BookOf(int assetId) const;
    RDepreciationAmounts At(int assetId, int cataId, const RDepreciationInput &accounting, RPeriod month);

private:
    TDepreciationBook m_book;
    QHash<int, QString> m_categories;
    QHash<int, RAssetBook> m_books;
};
