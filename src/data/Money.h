#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

// Money is a 64-bit integer scaled by 10000 (four decimals), like the
// currency columns it comes from. doubles appear only at the edges.
using Currency = qint64;

namespace Money {
constexpr Currency Scale = 10000;

// Rounds a double to four decimals, ties to even.
Currency FromDouble(double value);
double ToDouble(Currency value);
// Exact conversion of a decimal text ("1234.5", "-0.0001", "1e3"); false when it is no number.
bool FromText(const QString &text, Currency *out);
// Reads a database or model value: numbers, decimal texts, NULL (0).
Currency FromVariant(const QVariant &value);
// Rounds to whole cents, ties away from zero (as money is displayed).
Currency RoundToCents(Currency value);
// Rounds to whole cents, ties to even (the rounding of computed amounts).
Currency RoundToCentsEven(Currency value);
// Money as it is shown, the one place that turns an amount into display text.
// ",0.00" (the default, also for an empty format): thousands separators and
// two decimals, rounded half away from zero, exactly (1,234,567.50); "0.00"
// the same without separators; any other number format (",0.##", "0.0000")
// as FormatFloat() (data/Field.h) applies it.
QString Format(Currency value, const QString &format = QString());
// "0.00" without separators.
QString FormatPlain(Currency value);
// FormatPlain() as Latin-1 bytes into `out`, which has room for 24; returns the end of
// what was written (text written in bulk).
char *WritePlain(Currency value, char *out);
// The exact amount as a plain decimal without trailing zeros ("1234.5",
// "-0.0001", "3"): a field's text, read back exactly by FromText().
QString ToText(Currency value);
} // namespace Money
