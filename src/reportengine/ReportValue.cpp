#include "reportengine/ReportValue.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "data/SqlDialect.h"

TRptValue TRptValue::OfField(const TField &field, int row)
{
    const QVariant v = field.DataSet()->ValueAt(row, field.Index());
    TRptValue r;
    // An invalid or null cell gives a Null value whatever the field kind, so a blank money cell
    // never prints as 0.00.
    if (!v.isValid() || v.isNull())
        return r;
    switch (field.Kind()) {
    case TFieldKind::Currency:
        return OfMoney(TMoney::FromCached(v));
    case TFieldKind::Integer:
    case TFieldKind::Float:
        return OfNumber(v.toDouble());
    case TFieldKind::Boolean:
        return OfBool(v.toBool());
    case TFieldKind::DateTime:
        r.Kind = Date;
        r.When = v.toDateTime();
        return r;
    case TFieldKind::Blob:
        r.Kind = Bytes;
        r.Data = v.toByteArray();
        return r;
    default:
        // Strings and every field kind not listed above fall back to text.
        return OfText(v.toString());
    }
}

double TRptValue::ToDouble() const
{
    switch (Kind) {
    case Number:
    // A Bool keeps 1 or 0 in Num, as OfBool sets it, so it reads as that number.
    case Bool:
        return Num;
    case Money:
        return Cash.ToDouble();
    case Text:
        // Surrounding blanks are ignored. Text that does not parse, such as "12a", gives 0, as do
        // Null, Date and Bytes below.
        return Str.trimmed().toDouble();
    default:
        return 0;
    }
}

bool TRptValue::ToBool() const
{
    switch (Kind) {
    case Text:
        // Text is false only when it is empty, "0" or "false" in any letter case, so " 0" and "no"
        // count as true.
        return !Str.isEmpty() && Str != QStringLiteral("0") && Str.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
    case Date:
        return When.isValid();
    case Bytes:
        return !Data.isEmpty();
    case Money:
        return !Cash.IsZero();
    default:
        // Covers Null, Number and Bool; a Null keeps Num at 0 and so is false.
        return Num != 0;
    }
}

QString TRptValue::ToText(const QString &format) const
{
    switch (Kind) {
    case Null:
        return {};
    case Money:
        return Cash.Format(format);
    case Number:
        // Without a format a number prints with up to 15 significant digits, so 0.1 + 0.2 shows as
        // 0.3 rather than 0.30000000000000004.
        return format.isEmpty() ? QString::number(Num, 'g', 15) : FormatFloat(format, Num);
    case Bool:
        return Num != 0 ? QStringLiteral("是") : QStringLiteral("否");
    case Date:
        if (!format.isEmpty())
            return When.toString(QtDateFormat(format));
        return ZoDate::Text(When);
    case Bytes:
        return {};
    case Text:
        // Dates stored as text (the embedded database keeps ISO text) still take a date format.
        if (format.contains(u'y') && !Str.isEmpty()) {
            // Only the first 19 characters are parsed, with the ISO T turned into a blank, so
            // fractional seconds or a zone suffix are ignored. A text holding just a day fails
            // here and is caught by the 10-character parse below.
            const QDateTime when = QDateTime::fromString(Str.left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            const QDate day = QDate::fromString(Str.left(10), QStringLiteral("yyyy-MM-dd"));
            if (when.isValid() || day.isValid())
                return (when.isValid() ? when : QDateTime(day, QTime(0, 0))).toString(QtDateFormat(format));
        }
        if (!format.isEmpty() && !Str.isEmpty()) {
            bool ok = false;
            const double d = Str.trimmed().toDouble(&ok);
            // A format containing y is a date format, so a numeric text is not passed to
            // FormatFloat with it and is returned as stored.
            if (ok && !format.contains(u'y'))
                return FormatFloat(format, d);
        }
        return Str;
    }
    return {};
}

int TRptValue::Compare(const TRptValue &a, const TRptValue &b)
{
    if (a.Kind == Money && b.Kind == Money)
        return a.Cash < b.Cash ? -1 : (a.Cash > b.Cash ? 1 : 0);
    // Mixed money, number and bool compare through doubles, e.g. Money 1.50 against Number 1.5
    // gives 0.
    if (a.IsNumeric() && b.IsNumeric()) {
        const double x = a.ToDouble(), y = b.ToDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.Kind == Date && b.Kind == Date)
        return a.When < b.When ? -1 : (a.When > b.When ? 1 : 0);
    // Every other pair, such as Null against a number or a date against text, compares by its
    // default printed text. Null prints empty, so it sorts before any nonempty text.
    return QString::compare(a.ToText(), b.ToText());
}
