#pragma once
#include "data/Exceptions.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

// The raw scaled integer of an amount (1/10000 yuan), for the few edges that
// hold it bare: the cached value of a currency field, a bulk text writer.
using Currency = qint64;

// How an amount that falls between two steps is rounded; every lossy
// operation of TMoney names one.
enum class TRounding {
    CentsHalfEven, // to whole cents, ties to even: computed amounts (depreciation)
    CentsHalfAway, // to whole cents, ties away from zero: amounts as they are shown
    UnitHalfEven,  // to the smallest unit (0.0001), ties to even
};

// An amount that left the 64-bit range of money.
class EMoneyOverflow : public EConvertError {
public:
    EMoneyOverflow() : EConvertError(QStringLiteral("金额超出范围")) {}
};

// Money: a 64-bit integer scaled by 10000 (four decimals), like the currency
// columns and files it comes from. Adding, subtracting and multiplying by a
// whole number are exact and raise EMoneyOverflow rather than wrap; dividing
// and scaling name their rounding. doubles appear only at the edges
// (FromDouble, ToDouble).
class TMoney {
public:
    static constexpr qint64 Scale = 10000;

    constexpr TMoney() = default;
    static constexpr TMoney FromUnits(qint64 units) { return TMoney(units); }
    static TMoney Yuan(qint64 yuan) { return FromUnits(Scale) * yuan; }
    constexpr qint64 Units() const { return m_units; }

    constexpr bool IsZero() const { return m_units == 0; }
    // clang-tidy reads the 0 of the synthesized comparison as a pointer.
    // NOLINTNEXTLINE(modernize-use-nullptr)
    constexpr auto operator<=>(const TMoney &) const = default;

    TMoney operator+(TMoney other) const;
    TMoney operator-(TMoney other) const;
    TMoney operator-() const;
    TMoney &operator+=(TMoney other) { return *this = *this + other; }
    TMoney &operator-=(TMoney other) { return *this = *this - other; }
    TMoney operator*(qint64 factor) const;

    // This amount × numerator ÷ denominator (denominator != 0), computed
    // exactly and rounded once by `rule` (a rate over months: cost × 3 ÷ 60).
    TMoney MulDiv(qint64 numerator, qint64 denominator, TRounding rule) const;
    TMoney Divide(qint64 divisor, TRounding rule) const { return MulDiv(1, divisor, rule); }
    // `parts` (> 0) amounts adding up to exactly this one: each the share
    // rounded by `rule`, the last what is left.
    QList<TMoney> Allocate(int parts, TRounding rule) const;
    TMoney Rounded(TRounding rule) const { return MulDiv(1, 1, rule); }

    // An amount typed or stored as text: "1234.5", "-0.0001", "1,234.50",
    // "+3", "1e3"; empty text is 0. Converted digit by digit, so no binary
    // rounding creeps in; a fifth decimal rounds the fourth (half away from
    // zero) and later ones are dropped. Nothing for what is no number or
    // lies beyond the 64-bit range.
    static std::optional<TMoney> Parse(const QString &text);
    // A database or model value: whole numbers (yuan), doubles (FromDouble),
    // decimal texts; NULL and text that is no number read as 0. A number
    // beyond the range holds its edge, as FromDouble does.
    static TMoney FromValue(const QVariant &value);
    // The value of a currency field's cache (the scaled integer); NULL is 0.
    static TMoney FromCached(const QVariant &cached);
    // A double in yuan rounded to four decimals, ties to even; beyond the
    // range the edges hold (the field rules refuse such amounts long before).
    static TMoney FromDouble(double yuan);
    double ToDouble() const;
    // A value that may be absent: NULL and empty text are no amount, anything else FromValue().
    static std::optional<TMoney> FromNullable(const QVariant &value);
    // The scaled integer as a model cache or a currency field keeps it.
    QVariant ToCached() const { return QVariant(m_units); }

    // The amount as shown, the one place that turns an amount into display
    // text. ",0.00" (the default, also for an empty format): thousands
    // separators and two decimals, rounded half away from zero, exactly
    // (1,234,567.50); "0.00" the same without separators; any other number
    // format (",0.##", "0.0000") as FormatFloat() (data/Field.h) applies it.
    QString Format(const QString &format = QString()) const;
    // "0.00" without separators.
    QString FormatPlain() const;
    // FormatPlain() as Latin-1 bytes into `out`, which has room for 24;
    // returns the end of what was written (text written in bulk).
    char *WritePlain(char *out) const;
    // The exact amount as a plain decimal without trailing zeros ("1234.5",
    // "-0.0001", "3"): a field's text, read back exactly by Parse().
    QString ToText() const;
    // The amount in Chinese capitals as vouchers and cheques print it:
    // 1234.56 壹仟贰佰叁拾肆元伍角陆分, 100 壹佰元整, 1004.05 壹仟零肆元零伍分.
    // Rounded to whole fen first (half away from zero); "整" closes an amount
    // that ends at 元 or 角; every run of zeros between written digits is one
    // "零"; a negative amount starts with "负".
    QString Capitals() const;

private:
    explicit constexpr TMoney(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

namespace Money {
constexpr Currency Scale = TMoney::Scale;
using TWide = __int128;
// numerator ÷ denominator (denominator > 0) in money units, computed exactly
// and rounded by `rule`; the wide form serves computations whose intermediate
// sums may leave the 64-bit range (a schedule over a whole life).
TWide RoundQuotient(TWide numerator, TWide denominator, TRounding rule);
// A wide amount back to money; beyond the range raises EMoneyOverflow.
TMoney FromWide(TWide units);
// The display text of a raw cached amount (a grid footer over the model's integers).
inline QString Format(Currency units, const QString &format = QString()) { return TMoney::FromUnits(units).Format(format); }
} // namespace Money
