/*
 * Converts text the user typed into integers, numbers, dates and date-times, and throws
 * EConvertError with the entry field's message when the text holds no such value. ToFieldValue
 * picks the conversion from the field's kind. The To* functions read empty text as 0 or Null and
 * otherwise parse the trimmed text.
 */
#include "data/ValueText.h"
#include "data/Exceptions.h"
#include <cmath>

namespace ValueText {

EConvertError DateError(const QString &text) { return EConvertError(QStringLiteral("\"%1\" 不是有效的日期.").arg(text)); }

double ToNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) // "inf" and "nan" are no numbers a ledger keeps
        throw EConvertError(QStringLiteral("\"%1\" 不是有效的数字.").arg(text));
    return v;
}

qint64 ToInteger(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("\"%1\" 不是有效的整数.").arg(text));
    return v;
}

QDate ParseDate(const QString &text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-M-d")); }

QDateTime ParseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    // The form with seconds is tried first, then the one without, so "y-m-d h:m" fails the first
    // format and matches the second.
    for (const QString &format : {QStringLiteral("yyyy-M-d h:m:s"), QStringLiteral("yyyy-M-d h:m")}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    // A bare date reads as midnight of that day.
    const QDate d = ParseDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant ToDate(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QDate d = ParseDate(text);
    if (!d.isValid())
        throw DateError(text);
    return d;
}

QVariant ToDateTime(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QDateTime dt = ParseDateTime(text);
    if (!dt.isValid())
        throw DateError(text);
    return dt;
}

QVariant ToFieldValue(TFieldKind kind, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (kind) {
    case TFieldKind::Integer:
        return ToInteger(text);
    case TFieldKind::Float:
        return ToNumber(text);
    case TFieldKind::Currency:
        // ToNumber is called only to reject text that is no number. The trimmed text is returned,
        // so the typed decimal digits are never rounded through a double.
        ToNumber(text);
        return t;
    case TFieldKind::DateTime:
        return ToDateTime(text);
    default:
        return text;
    }
}

} // namespace ValueText
