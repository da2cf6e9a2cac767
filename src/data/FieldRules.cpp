/*
 * Validates the ruled columns of asset and repair records, one table entry per column giving its
 * label, kind and upper bound. Breach checks a single value and returns a Chinese explanation, or
 * empty. Require throws that explanation as EConvertError. FirstBreach walks the table in order
 * through a caller-supplied value lookup, then checks that the residual value does not exceed the
 * cost; RequireRecord throws its result. MissingDepreciationTerms separately reports the fields
 * that depreciation needs but lacks.
 */
#include "data/FieldRules.h"
#include "data/Exceptions.h"
#include "data/ValueText.h"
#include <cmath>

using namespace Qt::StringLiterals;

namespace FieldRules {

namespace {

enum class TKind { Amount, Whole, Number, Date };

struct TRule {
    // Both views refer to string literals, which live for the whole program, so the table holds no
    // dangling text.
    QStringView Column;
    QStringView Label;
    TKind Kind;
    // Date rules leave Max at 0 and never read it.
    double Max = 0; // the least value is 0 for every number but the free ones (-Max)
};

// Converts MaxAmount from TMoney's scaled units into a plain number comparable with a parsed
// value.
constexpr double MaxAmountYuan = double(MaxAmount.Units()) / double(TMoney::Scale);
constexpr double MaxFreeNumber = 1e15;

// Every ruled column of the assets and repairs, in the order a record is checked.
const QList<TRule> &rules()
{
    static const QList<TRule> list = {
        {u"Qty", u"数量", TKind::Whole, double(MaxQty)},
        {u"Price", u"单价", TKind::Amount, MaxAmountYuan},
        {u"AccountDate", u"启用日期", TKind::Date},
        {u"OriginValue", u"原值", TKind::Amount, MaxAmountYuan},
        {u"EndValue", u"净残值", TKind::Amount, MaxAmountYuan},
        {u"EndValueRate", u"净残值率", TKind::Whole, 100},
        {u"UseYears", u"折旧年限", TKind::Whole, double(MaxUseYears)},
        {u"ReduceDate", u"减少日期", TKind::Date},
        {u"Float1", u"数值1", TKind::Number, MaxFreeNumber},
        {u"Float2", u"数值2", TKind::Number, MaxFreeNumber},
        {u"Float3", u"数值3", TKind::Number, MaxFreeNumber},
        {u"Date1", u"日期1", TKind::Date},
        {u"Date2", u"日期2", TKind::Date},
        {u"Date3", u"日期3", TKind::Date},
        {u"SendDate", u"报修日期", TKind::Date},
        {u"RepairDate", u"维修日期", TKind::Date},
        {u"Fund", u"维修费用", TKind::Amount, MaxAmountYuan},
    };
    return list;
}

// Linear search ignoring case. A column not in the table yields nullptr, and Breach then accepts
// any value for it.
const TRule *ruleOf(const QString &column)
{
    for (const TRule &r : rules())
        if (r.Column.compare(column, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

bool isMissing(const QVariant &v)
{
    // Blank or whitespace-only text counts as missing, so Breach lets it pass; requiring a value
    // is left to the caller.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

QString shown(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(u"yyyy-MM-dd"_s);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_s);
    default:
        return v.toString().trimmed();
    }
}

// A number as a value or as typed text (thousands separators and blanks left out).
std::optional<double> numberOf(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        // Thousands separators and blanks are removed before parsing: "1,234.5" reads as 1234.5.
        t.remove(u',');
        t.remove(u' ');
        d = t.toDouble(&ok);
    } else {
        d = v.toDouble(&ok);
    }
    // Infinity and NaN are rejected even when the text parses; a non-numeric variant such as a
    // QDate also fails here.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString limitText(const TRule &rule)
{
    // Amounts show their limit in money form; other kinds show Max with up to 16 significant
    // digits.
    if (rule.Kind == TKind::Amount)
        return MaxAmount.Format();
    return QString::number(rule.Max, 'g', 16);
}

QString dateBreach(const QString &label, const QVariant &v)
{
    QDate d;
    // Date and date-time values are used directly; anything else is parsed as text.
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    else
        d = ValueText::ParseDateTime(v.toString()).date();
    if (!d.isValid())
        return u"%1“%2”不是有效的日期."_s.arg(label, shown(v));
    // A valid date is still refused when its year lies outside FirstYear to LastYear.
    if (!IsLedgerDate(d))
        return u"%1“%2”不在 %3-01-01 至 %4-12-31 之间."_s.arg(label, shown(v)).arg(FirstYear).arg(LastYear);
    return {};
}

} // namespace

bool IsLedgerDate(const QDate &date) { return date.isValid() && date.year() >= FirstYear && date.year() <= LastYear; }

QString YearBreach(const QString &label, int year)
{
    if (year >= FirstYear && year <= LastYear)
        return {};
    return u"%1“%2”不在 %3 至 %4 之间."_s.arg(label).arg(year).arg(FirstYear).arg(LastYear);
}

QString Label(const QString &column)
{
    const TRule *rule = ruleOf(column);
    return rule ? rule->Label.toString() : QString();
}

QString Breach(const QString &column, const QVariant &value, const QString &label)
{
    const TRule *rule = ruleOf(column);
    // An unruled column or a missing value is never a breach.
    if (!rule || isMissing(value))
        return {};
    // A caller's label replaces the table's, so the message names the column as that screen calls
    // it.
    const QString name = label.isEmpty() ? rule->Label.toString() : label;
    if (rule->Kind == TKind::Date)
        return dateBreach(name, value);
    const std::optional<double> d = numberOf(value);
    if (!d)
        return u"%1“%2”不是有效的%3."_s.arg(name, shown(value), rule->Kind == TKind::Amount ? u"金额"_s : u"数字"_s);
    // For example, Qty "2.5" parses but is refused as not a whole number.
    if (rule->Kind == TKind::Whole && *d != std::floor(*d))
        return u"%1“%2”不是有效的整数."_s.arg(name, shown(value));
    // Only the free numbers may be negative, down to -Max. Amounts and whole numbers start at 0,
    // and EndValueRate 120 fails against its Max of 100.
    const double least = rule->Kind == TKind::Number ? -rule->Max : 0;
    if (*d < least)
        return u"%1“%2”不能为负数."_s.arg(name, shown(value));
    if (*d > rule->Max)
        return u"%1“%2”超出范围, 最大为 %3."_s.arg(name, shown(value), limitText(*rule));
    return {};
}

void Require(const QString &column, const QVariant &value, const QString &label)
{
    if (const QString why = Breach(column, value, label); !why.isEmpty())
        throw EConvertError(why);
}

std::optional<RBreach> FirstBreach(const TValueOf &valueOf)
{
    for (const TRule &rule : rules()) {
        const QString column = rule.Column.toString();
        // Stops at the first breach in table order, so the user sees one problem at a time.
        if (const QString why = Breach(column, valueOf(column)); !why.isEmpty())
            return RBreach{column, why};
    }
    const QVariant cost = valueOf(u"OriginValue"_s), residual = valueOf(u"EndValue"_s);
    // Reached only when every column passed, so both values are valid amounts or missing. The
    // comparison is skipped if either is missing.
    if (!isMissing(cost) && !isMissing(residual) && TMoney::FromValue(residual) > TMoney::FromValue(cost))
        return RBreach{u"EndValue"_s, u"净残值“%1”不能大于原值“%2”."_s.arg(shown(residual), shown(cost))};
    return std::nullopt;
}

void RequireRecord(const TValueOf &valueOf, const QString &what)
{
    if (const std::optional<RBreach> b = FirstBreach(valueOf))
        throw EConvertError(what.isEmpty() ? b->Message : u"%1: %2"_s.arg(what, b->Message));
}

QString MissingDepreciationTerms(const TValueOf &valueOf)
{
    QString lines;
    // Each call appends "\r\n" plus the label and phrase, so the list starts with a line break and
    // keeps the order of the checks.
    auto missing = [&lines](const QString &label, const QString &phrase) { lines = u"%1\r\n%2%3"_s.arg(lines, label, phrase); };
    const std::optional<double> cost = numberOf(valueOf(u"OriginValue"_s));
    const std::optional<double> residual = numberOf(valueOf(u"EndValue"_s));
    const std::optional<double> years = numberOf(valueOf(u"UseYears"_s));
    if (!cost || *cost <= 0)
        missing(u"原值"_s, u"必须大于零"_s);
    // A missing residual value is not reported; only a negative one is.
    if (residual && *residual < 0) // 0 is a residual value as good as any
        missing(u"净残值"_s, u"必须大于零"_s);
    // Only a missing or non-positive term is reported; a fractional number of years passes here.
    if (!years || *years <= 0)
        missing(u"折旧年限"_s, u"必须大于零"_s);
    if (isMissing(valueOf(u"AccountDate"_s)))
        missing(u"启用日期"_s, u"必需填写"_s);
    // Empty when nothing is missing, so callers can test the result with isEmpty().
    if (lines.isEmpty())
        return {};
    return u"计提折旧必须填写以下信息:\t\t\r\n%1\r\n\r\n请补充完整."_s.arg(lines);
}

} // namespace FieldRules
