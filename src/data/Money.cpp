/*
 * Holds money as a 64-bit count of ten-thousandths of a yuan. Arithmetic on that count is
 * overflow-checked and throws EMoneyOverflow instead of wrapping. readDecimal reads text into
 * decimal digits and unitsOf turns them into units. WritePlain and formatCents write an amount
 * back rounded to cents, ToText writes it exactly. Conversions from QVariant and double hold at
 * the edges of the range, and rounded division goes through RoundQuotient in the wider TWide type.
 */
#include "data/Money.h"
#include "data/Field.h"
#include <charconv>
#include <cmath>
#include <limits>

namespace {

using Money::TWide;
constexpr TWide MaxUnits = std::numeric_limits<qint64>::max();
constexpr TWide MinUnits = std::numeric_limits<qint64>::min();
constexpr qint64 CentUnits = TMoney::Scale / 100;

// The digits of a decimal number (leading zeros dropped) and how many of them stand before the point.
struct TDecimal {
    bool Negative = false;
    QString Digits;
    // The position of the point, counted in digits: "0.05" keeps Digits "5" with PointAt -1.
    qint64 PointAt = 0;
};

// Reads [sign] digits [. digits] [e [sign] digits], thousands separators before the
// point (as lists show them) only without an exponent. False when it is no number.
bool readDecimal(const QString &t, TDecimal &d)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        d.Negative = t[i++] == u'-';
    bool seenDot = false, seenDigit = false, seenComma = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            if (d.Digits.isEmpty() && c == u'0') { // a leading zero counts only as a place
                if (seenDot)
                    --d.PointAt;
                continue;
            }
            d.Digits += c;
            if (!seenDot)
                ++d.PointAt;
        } else if (c == u'.' && !seenDot) {
            seenDot = true;
        } else if (c == u',' && !seenDot) {
            // Commas before the point are simply dropped, so "1,234.5" reads as 1234.5.
            seenComma = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return false;
    if (i == t.size())
        return true;
    if ((t[i] != u'e' && t[i] != u'E') || seenComma)
        return false;
    const QStringView exponent = QStringView(t).mid(i + 1);
    bool ok = false;
    const int e = exponent.toInt(&ok);
    if (!ok || exponent.startsWith(u' '))
        return false;
    d.PointAt += e;
    return true;
}

// The decimal in money units: four decimals, the fifth rounding the fourth away from zero.
std::optional<TWide> unitsOf(const TDecimal &d)
{
    if (d.Digits.isEmpty())
        return TWide(0);
    // Example: "1.23456" has Digits "123456" and PointAt 1. The first five digits make 12345
    // units, and the sixth, 6, rounds them to 12346.
    const qint64 wholeDigits = d.PointAt + 4; // digits that make whole units
    // More than 20 whole digits are refused before the loop builds a value.
    if (wholeDigits > 20)
        return std::nullopt;
    TWide units = 0;
    for (qint64 k = 0; k < wholeDigits; ++k)
        units = units * 10 + (k < d.Digits.size() ? d.Digits[k].digitValue() : 0);
    // When wholeDigits is negative, the value is under a tenth of a unit and stays 0, e.g.
    // "0.000005".
    if (wholeDigits >= 0 && wholeDigits < d.Digits.size() && d.Digits[wholeDigits].digitValue() >= 5)
        ++units;
    // The positive limit bounds negatives too, so parsed amounts never reach the most negative
    // qint64.
    if (units > MaxUnits)
        return std::nullopt;
    return d.Negative ? -units : units;
}

} // namespace

namespace Money {

TWide RoundQuotient(TWide num, TWide den, TRounding rule)
{
    const TWide step = rule == TRounding::UnitHalfEven ? 1 : CentUnits;
    const TWide divisor = den * step;
    TWide q = num / divisor, r = num % divisor;
    if (r < 0)
        r += divisor, --q; // floor division, so that one rule serves both signs
    // Example with a cents rule: num 250, den 1 gives q 2 and r 50, a tie rounded up to 300. num
    // -250 floors to q -3 and r 50 and stays -300, away from zero.
    const bool tie = 2 * r == divisor;
    bool up = 2 * r > divisor;
    if (tie)
        up = rule == TRounding::CentsHalfAway ? q >= 0 : q % 2 != 0;
    return (up ? q + 1 : q) * step;
}

TMoney FromWide(TWide units)
{
    if (units > MaxUnits || units < MinUnits)
        throw EMoneyOverflow();
    return TMoney::FromUnits(qint64(units));
}

} // namespace Money

TMoney TMoney::operator+(TMoney other) const
{
    qint64 sum = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &sum))
        throw EMoneyOverflow();
    return TMoney(sum);
}

TMoney TMoney::operator-(TMoney other) const
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &difference))
        throw EMoneyOverflow();
    return TMoney(difference);
}

TMoney TMoney::operator-() const { return TMoney() - *this; }

TMoney TMoney::operator*(qint64 factor) const
{
    qint64 product = 0;
    if (__builtin_mul_overflow(m_units, factor, &product))
        throw EMoneyOverflow();
    return TMoney(product);
}

TMoney TMoney::MulDiv(qint64 numerator, qint64 denominator, TRounding rule) const
{
    if (denominator == 0)
        throw EConvertError(QStringLiteral("金额不能除以零"));
    TWide num = TWide(m_units) * numerator;
    TWide den = denominator;
    // The sign moves to the numerator so that RoundQuotient always divides by a positive number.
    if (den < 0)
        num = -num, den = -den;
    return Money::FromWide(Money::RoundQuotient(num, den, rule));
}

QList<TMoney> TMoney::Allocate(int parts, TRounding rule) const
{
    if (parts <= 0)
        throw EConvertError(QStringLiteral("金额分摊的份数必须大于零"));
    const TMoney share = Divide(parts, rule);
    QList<TMoney> shares(parts, share);
    // The last share takes the remainder so the shares add up exactly: if each share is 33.33 of
    // 100.00, the last is 33.34.
    shares.back() = *this - share * (parts - 1);
    return shares;
}

std::optional<TMoney> TMoney::Parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TMoney();
    TDecimal d;
    if (!readDecimal(t, d))
        return std::nullopt;
    const std::optional<TWide> units = unitsOf(d);
    if (!units)
        return std::nullopt;
    return TMoney(qint64(*units));
}

TMoney TMoney::FromValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return TMoney();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // Whole numbers and bools count as yuan and are multiplied by Scale. Values whose product
    // would overflow take the nearest edge.
    case QMetaType::Bool: {
        // Like a double beyond the range, a whole number beyond it holds the edge instead of wrapping.
        const qint64 limit = std::numeric_limits<qint64>::max() / Scale;
        const bool positive = value.typeId() == QMetaType::ULongLong ? value.toULongLong() > quint64(limit) : value.toLongLong() > limit;
        if (positive)
            return TMoney(std::numeric_limits<qint64>::max());
        // The negative edge is -max, not min, as in FromDouble.
        if (value.toLongLong() < -limit)
            return TMoney(-std::numeric_limits<qint64>::max());
        return TMoney(value.toLongLong() * Scale);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(value.toDouble());
    default:
        // Text that does not parse, and any other type whose text does not parse, becomes zero
        // instead of failing.
        return Parse(value.toString()).value_or(TMoney());
    }
}

std::optional<TMoney> TMoney::FromNullable(const QVariant &value)
{
    if (value.isNull() || !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return std::nullopt;
    return FromValue(value);
}

// Cached values hold units already and are not scaled.
TMoney TMoney::FromCached(const QVariant &cached) { return cached.isValid() && !cached.isNull() ? TMoney(cached.toLongLong()) : TMoney(); }

TMoney TMoney::FromDouble(double yuan)
{
    if (!std::isfinite(yuan))
        return TMoney();
    // Beyond the type the cast is undefined (it wrapped to the most negative amount): the edges hold instead.
    const double scaled = std::nearbyint(yuan * Scale); // default rounding mode: ties to even
    // 9.2e18 lies just below 2^63, so any value that reaches the cast fits qint64.
    if (scaled >= 9.2e18)
        return TMoney(std::numeric_limits<qint64>::max());
    if (scaled <= -9.2e18)
        return TMoney(-std::numeric_limits<qint64>::max());
    return TMoney(static_cast<qint64>(scaled));
}

double TMoney::ToDouble() const { return static_cast<double>(m_units) / Scale; }

char *TMoney::WritePlain(char *out) const
{
    // In the wide type, so that the very edges of the range round without wrapping.
    const TWide cents = Money::RoundQuotient(m_units, 1, TRounding::CentsHalfAway) / CentUnits;
    // cents stays near 9.2e16 at most, so its magnitude fits quint64 even for the most negative
    // amount.
    const auto abs = quint64(cents < 0 ? -cents : cents);
    if (cents < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 20, abs / 100).ptr;
    *out++ = '.';
    *out++ = char('0' + abs % 100 / 10);
    *out++ = char('0' + abs % 10);
    return out;
}

static QString formatCents(const TMoney &value, bool separators)
{
    char plain[24];
    QString s = QString::fromLatin1(plain, value.WritePlain(plain) - plain);
    if (separators) {
        const qsizetype firstDigit = s.startsWith(u'-') ? 1 : 0;
        // Commas go in from the point leftwards, so each insertion leaves the positions still to
        // come unchanged: "-1234567.00" becomes "-1,234,567.00".
        for (qsizetype pos = s.indexOf(u'.') - 3; pos > firstDigit; pos -= 3)
            s.insert(pos, u',');
    }
    return s;
}

QString TMoney::Format(const QString &format) const
{
    if (format.isEmpty() || format == QStringLiteral(",0.00"))
        return formatCents(*this, true);
    if (format == QStringLiteral("0.00"))
        return formatCents(*this, false);
    return FormatFloat(format, ToDouble());
}

QString TMoney::FormatPlain() const { return formatCents(*this, false); }

QString TMoney::ToText() const
{
    const bool negative = m_units < 0;
    // Negating the most negative qint64 would overflow, so the magnitude is formed as -(x+1)+1 in
    // unsigned arithmetic.
    const quint64 abs = negative ? quint64(-(m_units + 1)) + 1 : quint64(m_units);
    QString text = QString::number(abs / Scale);
    if (const quint64 frac = abs % Scale) {
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        // Trailing zeros of the fraction are dropped: -123400 units gives "-12.34", and 50000
        // gives "5" with no point.
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}
