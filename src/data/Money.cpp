#include "data/Money.h"
#include "data/Field.h"
#include <charconv>
#include <cmath>

namespace Money {

Currency FromDouble(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Beyond the type the cast is undefined (it wrapped to the most negative amount):
    // the edges hold instead; the field rules refuse such amounts long before.
    const double scaled = std::nearbyint(value * Scale); // default rounding mode: ties to even
    if (scaled >= 9.2e18)
        return INT64_MAX;
    if (scaled <= -9.2e18)
        return -INT64_MAX;
    return static_cast<Currency>(scaled);
}

double ToDouble(Currency value)
{
    return static_cast<double>(value) / Scale;
}

bool FromText(const QString &text, Currency *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = 0;
        return true;
    }
    // Plain decimals are converted digit by digit so that no binary rounding creeps in.
    bool negative = false;
    int i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        i = 1;
    }
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool seenDot = false, seenDigit = false, roundUp = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !seenDot) {
            seenDot = true;
        } else if (c.isDigit()) {
            seenDigit = true;
            const int d = c.digitValue();
            if (!seenDot) {
                if (whole > (INT64_MAX / 10 - 10) / Scale)
                    return false;
                whole = whole * 10 + d;
            } else if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (fracDigits == 4) {
                roundUp = d >= 5;
                ++fracDigits;
            }
        } else if (c == u',' && !seenDot) {
            continue; // thousands separator as shown in lists
        } else {
            bool ok = false;
            const double v = t.toDouble(&ok);
            // "inf", "nan" and exponents beyond the type are no amounts (they would read as 0 or wrap).
            if (!ok || !std::isfinite(v) || std::fabs(v) >= double(INT64_MAX / Scale))
                return false;
            *out = FromDouble(v);
            return true;
        }
    }
    if (!seenDigit)
        return false;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    Currency v = whole * Scale + frac + (roundUp ? 1 : 0);
    *out = negative ? -v : v;
    return true;
}

Currency FromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return value.toLongLong() * Scale;
    case QMetaType::Double:
    case QMetaType::Float:
        return FromDouble(value.toDouble());
    default: {
        Currency c = 0;
        return FromText(value.toString(), &c) ? c : 0;
    }
    }
}

Currency RoundToCents(Currency value)
{
    const Currency step = Scale / 100;
    const Currency r = value % step;
    Currency base = value - r;
    if (r >= step / 2)
        base += step;
    else if (r <= -step / 2)
        base -= step;
    return base;
}

Currency RoundToCentsEven(Currency value)
{
    const Currency step = Scale / 100;
    Currency r = value % step;
    Currency base = value - r;
    if (r < 0) { // keep the remainder positive so that one rule serves both signs
        r += step;
        base -= step;
    }
    if (r > step / 2 || (r == step / 2 && (base / step) % 2 != 0))
        base += step;
    return base;
}

char *WritePlain(Currency value, char *out)
{
    const Currency cents = RoundToCents(value) / (Scale / 100);
    const quint64 abs = cents < 0 ? quint64(-cents) : quint64(cents);
    if (cents < 0)
        *out++ = '-';
    out = std::to_chars(out, out + 20, abs / 100).ptr;
    *out++ = '.';
    *out++ = char('0' + abs % 100 / 10);
    *out++ = char('0' + abs % 10);
    return out;
}

static QString formatCents(Currency value, bool separators)
{
    char plain[24];
    QString s = QString::fromLatin1(plain, WritePlain(value, plain) - plain);
    if (separators) {
        const qsizetype firstDigit = s.startsWith(u'-') ? 1 : 0;
        for (qsizetype pos = s.indexOf(u'.') - 3; pos > firstDigit; pos -= 3)
            s.insert(pos, u',');
    }
    return s;
}

QString Format(Currency value, const QString &format)
{
    if (format.isEmpty() || format == QStringLiteral(",0.00"))
        return formatCents(value, true);
    if (format == QStringLiteral("0.00"))
        return formatCents(value, false);
    return FormatFloat(format, ToDouble(value));
}

QString FormatPlain(Currency value) { return formatCents(value, false); }

QString ToText(Currency value)
{
    const bool negative = value < 0;
    const quint64 abs = negative ? quint64(-(value + 1)) + 1 : quint64(value);
    QString text = QString::number(abs / Scale);
    if (const quint64 frac = abs % Scale) {
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

} // namespace Money
