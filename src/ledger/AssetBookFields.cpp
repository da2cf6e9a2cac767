/*
 * Converts assetbook's members to and from the cell values of the import and the asset list, and
 * checks a whole row against its asset. Assign parses one cell per field and raises EConvertError
 * with a message for the user; Value gives the display form. Columns is the single ordered list of
 * field names and titles, and Title looks fields up in it. Breach runs the workload,
 * opening-balance and tax checks in order, and Require raises the first breach as EZoError.
 */
#include "ledger/AssetBookFields.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include "ledger/OpeningBalance.h"
#include "ledger/TaxBook.h"
#include "ledger/Workload.h"
#include <cmath>

using namespace Qt::StringLiterals;

namespace AssetBookFields {

namespace {

// Absent, null and whitespace-only values all count as empty, so a cell holding only spaces takes
// the default.
bool isEmpty(const QVariant &value) { return !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty(); }

// Only real double or integer values count; a numeric string goes through TMoney::Parse instead.
bool isNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
}

// An amount or a quantity as typed, as a cell shows it or as a cell's number.
TMoney decimal(const QVariant &value, const QString &what)
{
    if (isEmpty(value))
        return {};
    // Text is tried first with thousands separators removed, e.g. "1,234.50" gives 1234.50; a
    // numeric cell is taken by value only when that parse fails and the number is finite.
    if (const auto parsed = TMoney::Parse(value.toString().trimmed().remove(u',')))
        return *parsed;
    if (isNumber(value) && std::isfinite(value.toDouble()))
        return TMoney::FromValue(value);
    throw EConvertError(u"“%1”不是有效的%2."_s.arg(value.toString(), what));
}

int whole(const QVariant &value, const QString &title)
{
    if (isEmpty(value))
        return 0;
    bool ok = true;
    const double number = value.toString().trimmed().toDouble(&ok);
    // Text such as "12.0" is accepted as 12, while "12.5", non-finite values and magnitudes above
    // 1e9 are refused; that limit keeps the value within int before the cast.
    if (!ok || !std::isfinite(number) || number != std::floor(number) || std::fabs(number) > 1e9)
        throw EConvertError(u"%1“%2”不是整数."_s.arg(title, value.toString()));
    return int(number);
}

int taxMethod(const QVariant &value)
{
    const QString name = value.toString().trimmed();
    // An empty cell or 直线法 both give 0, the straight-line choice.
    if (isEmpty(value) || name == u"直线法"_s) // the accounting book's name of the straight line
        return 0;
    for (const TaxBook::RTaxMethod &m : TaxBook::Methods())
        if (m.Name == name)
            return m.Id;
    // The message lists every accepted name in the order of TaxBook::Methods().
    QStringList names;
    for (const TaxBook::RTaxMethod &m : TaxBook::Methods())
        names.append(m.Name);
    throw EConvertError(u"税法折旧方法只能是%1, 没有“%2”."_s.arg(names.join(u'、'), name));
}

bool yesOrNo(const QVariant &value)
{
    if (isEmpty(value))
        return false;
    // A genuine bool cell is used as it is; text must be 是/1/true or 否/0/false, with true and
    // false matched in any case.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text == u"是"_s || text == u"1"_s || text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (text == u"否"_s || text == u"0"_s || text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
        return false;
    throw EConvertError(u"一次性税前扣除只能填“是”或“否”, 不能是“%1”."_s.arg(text));
}

// A unit longer than this is refused in Assign rather than stored.
constexpr qsizetype WorkUnitLength = 20; // assetbook.WorkUnit

} // namespace

const QList<std::pair<QString, QString>> &Columns()
{
    static const QList<std::pair<QString, QString>> columns = {
        {u"WorkTotal"_s, u"总工作量"_s},       {u"WorkUnit"_s, u"工作量单位"_s},         {u"OpenAccumulated"_s, u"期初累计折旧"_s},
        {u"OpenMonths"_s, u"已提月份"_s},      {u"OpenImpairment"_s, u"期初减值准备"_s}, {u"TaxMethodId"_s, u"税法折旧方法"_s},
        {u"TaxUseYears"_s, u"税法折旧年限"_s}, {u"TaxOneTime"_s, u"一次性税前扣除"_s}};
    return columns;
}

QString Title(const QString &field)
{
    for (const auto &[name, title] : Columns())
        if (name == field)
            return title;
    // A field not in Columns() gets its own name back as its title.
    return field;
}

// Unknown fields give an invalid QVariant.
QVariant Value(const RAssetBook &book, const QString &field)
{
    if (field == u"WorkTotal"_s)
        return book.WorkTotal.ToDouble();
    if (field == u"WorkUnit"_s)
        return book.WorkUnit;
    if (field == u"OpenAccumulated"_s)
        return book.OpenAccumulated.ToDouble();
    if (field == u"OpenMonths"_s)
        return book.OpenMonths;
    if (field == u"OpenImpairment"_s)
        return book.OpenImpairment.ToDouble();
    if (field == u"TaxMethodId"_s)
        return TaxBook::MethodName(book.TaxMethodId);
    if (field == u"TaxUseYears"_s)
        return book.TaxUseYears;
    if (field == u"TaxOneTime"_s)
        return book.TaxOneTime ? u"是"_s : u"否"_s;
    return {};
}

// An unknown field leaves the record unchanged without raising.
void Assign(RAssetBook &book, const QString &field, const QVariant &value)
{
    if (field == u"WorkTotal"_s)
        book.WorkTotal = decimal(value, u"数字"_s);
    else if (field == u"WorkUnit"_s) {
        // The unit is trimmed before the length check, so surrounding spaces do not count.
        const QString unit = isEmpty(value) ? QString() : value.toString().trimmed();
        if (unit.size() > WorkUnitLength)
            throw EConvertError(u"工作量单位“%1”超过了 %2 个字."_s.arg(unit).arg(WorkUnitLength));
        book.WorkUnit = unit;
    } else if (field == u"OpenAccumulated"_s)
        book.OpenAccumulated = decimal(value, u"金额"_s);
    else if (field == u"OpenImpairment"_s)
        book.OpenImpairment = decimal(value, u"金额"_s);
    else if (field == u"OpenMonths"_s)
        book.OpenMonths = whole(value, Title(field));
    else if (field == u"TaxMethodId"_s)
        book.TaxMethodId = taxMethod(value);
    else if (field == u"TaxUseYears"_s)
        book.TaxUseYears = whole(value, Title(field));
    else if (field == u"TaxOneTime"_s)
        book.TaxOneTime = yesOrNo(value);
}

// Only the first breach is reported. An asset without OriginValue is checked with zero, and one
// without AccountDate with a null QDate.
std::optional<FieldRules::RBreach> Breach(const RAsset &asset, const RAssetBook &book, const QString &taxCategory)
{
    if (const QString refusal = Workload::TotalRefusal(asset.MethodId, book.WorkTotal); !refusal.isEmpty())
        return FieldRules::RBreach{u"WorkTotal"_s, refusal};
    if (auto breach = OpeningBalance::Breach(asset, book))
        return breach;
    return TaxBook::Breach(book, taxCategory, asset.OriginValue.value_or(TMoney()),
                           asset.AccountDate ? asset.AccountDate->date() : QDate());
}

void Require(const RAsset &asset, const RAssetBook &book, const QString &taxCategory)
{
    // Code and name are joined and then trimmed, so a missing code or name leaves no stray space
    // in the message.
    if (const auto breach = Breach(asset, book, taxCategory))
        throw EZoError(
            u"资产 %1 的“%2”不正确: %3"_s.arg((asset.Code + u" "_s + asset.Name).trimmed(), Title(breach->Column), breach->Message));
}

} // namespace AssetBookFields
