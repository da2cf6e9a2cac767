#pragma once
#include "data/Money.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

// What a ledger takes: the valid range of every money, quantity, rate and
// life field and of every date, decided here once. The card, the import, the
// batch update and the command line ask these rules; what lies outside is
// refused with a message naming the field and the value.
namespace FieldRules {
// The largest amount of one asset or repair (999,999,999,999.99): sums over
// many of them still fit the 64-bit money type.
constexpr TMoney MaxAmount = TMoney::FromUnits(9'999'999'999'999'900LL);
constexpr int MaxQty = 99'999'999;
constexpr int MaxUseYears = 100;
constexpr int FirstYear = 1900, LastYear = 9999;

// True for a date the ledger takes: 1900-01-01 to 9999-12-31.
bool IsLedgerDate(const QDate &date);
// The message that refuses a year outside FirstYear..LastYear (empty when it is inside).
QString YearBreach(const QString &label, int year);

// The label of a ruled column ("OriginValue" -> "原值"); empty for a column without a rule.
QString Label(const QString &column);
// Why `value` breaks the rule of `column`, naming the field (`label`, else the
// rule's own label) and the value; empty when it keeps the rule. NULL and
// empty text keep every rule (a missing value is a question of required fields).
// Numbers come in their own units: money in yuan as a number or decimal text.
QString Breach(const QString &column, const QVariant &value, const QString &label = {});
// Raises EConvertError with the Breach.
void Require(const QString &column, const QVariant &value, const QString &label = {});

// A record read column by column (an invalid QVariant for a column it does not have).
using TValueOf = std::function<QVariant(const QString &column)>;
struct RBreach {
    QString Column;
    QString Message;
};
// The first rule an asset or repair record breaks: the rule of each ruled
// column, then 净残值 not above 原值.
std::optional<RBreach> FirstBreach(const TValueOf &valueOf);
// Raises EConvertError with the first breach; `what` names the record ("资产 ZC001").
void RequireRecord(const TValueOf &valueOf, const QString &what = {});
// What a depreciating asset must have: 原值 above zero, 净残值 not below
// zero, 折旧年限 above zero and 启用日期. The card's message listing every
// missing term, empty when none is missing.
QString MissingDepreciationTerms(const TValueOf &valueOf);
} // namespace FieldRules
