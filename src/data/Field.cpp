/*
 * Implements a record-set column that reads and writes the current row's value held in its
 * TDataSet, converting between the cache form and typed getters. On the way in, Normalize brings
 * database or caller values into the cache form for the field's kind; on the way out, FormatValue
 * turns a cached value into grid text using the display format. The display format defaults from
 * FieldFormats::DefaultFormat. FormatFloat renders the ",0.00" number-format family, and
 * QtDateFormat translates "yyyy-mm-dd hh:nn:ss" style date formats into Qt's notation.
 */
#include "data/Field.h"
#include "data/DataSet.h"
#include "data/FieldFormats.h"
#include "data/SqlDialect.h"
#include <QRegularExpression>
#include <cmath>

// The starting display format depends on both kind and name, so two Float fields may format
// differently.
TField::TField(TDataSet *dataSet, TFieldKind kind, const QString &name)
    : m_dataSet(dataSet), m_kind(kind), m_name(name), m_displayFormat(FieldFormats::DefaultFormat(kind, name))
{
}

bool TField::IsNumeric() const { return m_kind == TFieldKind::Integer || m_kind == TFieldKind::Float || m_kind == TFieldKind::Currency; }

// Reads by position m_index, which starts at -1 and can be changed only from within TField or its
// friend TDataSet.
QVariant TField::Value() const { return m_dataSet->CurrentValue(m_index); }

bool TField::IsNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

QString TField::AsString() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_kind) {
    case TFieldKind::Currency:
        // Money text comes from TMoney and ignores the display format; DisplayText is the
        // formatted variant.
        return TMoney::FromCached(v).ToText();
    case TFieldKind::DateTime:
        return ZoDate::Text(v.toDateTime());
    case TFieldKind::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    case TFieldKind::Boolean:
        // Fixed English words, independent of any display format.
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

// The 64-bit value is narrowed to int, so rounding rules are those of AsLargeInt.
int TField::AsInteger() const { return int(AsLargeInt()); }

qint64 TField::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (m_kind == TFieldKind::Currency)
        return qint64(std::llround(TMoney::FromCached(v).ToDouble()));
    if (m_kind == TFieldKind::Float)
        return qint64(std::llround(v.toDouble()));
    // Other kinds use QVariant's conversion, so text that is not a whole number reads as 0.
    return v.toLongLong();
}

double TField::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        return 0;
    if (m_kind == TFieldKind::Currency)
        return TMoney::FromCached(v).ToDouble();
    return v.toDouble();
}

TMoney TField::AsCurrency() const
{
    const QVariant v = Value();
    // A non-currency field's value is interpreted by TMoney::FromValue instead of being read as
    // scaled units.
    return m_kind == TFieldKind::Currency ? TMoney::FromCached(v) : TMoney::FromValue(v);
}

QDateTime TField::AsDateTime() const { return ZoDate::Parse(Value()); }

bool TField::AsBoolean() const { return ZoDate::ToBool(Value()); }

QByteArray TField::AsBytes() const { return Value().toByteArray(); }

QString TField::DisplayText() const { return FormatValue(Value()); }

void TField::SetValue(const QVariant &value)
{
    // Goes through the data set so the value reaches the current row in cache form; the field
    // itself holds no value.
    m_dataSet->SetCurrentValue(m_index, value); // the data set brings it into cache form
}

QVariant TField::Normalize(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (m_kind) {
    case TFieldKind::Integer:
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            const qint64 n = value.toString().trimmed().toLongLong(&ok);
            // Text that is not a whole number is rounded through double: "12.6" becomes 13, and
            // unreadable text such as "abc" becomes 0 rather than NULL.
            return ok ? QVariant(n) : QVariant(qint64(std::llround(value.toString().toDouble())));
        }
        return QVariant(value.toLongLong());
    case TFieldKind::Float:
        return QVariant(value.toDouble());
    case TFieldKind::Currency:
        return TMoney::FromValue(value).ToCached();
    case TFieldKind::Boolean:
        return QVariant(ZoDate::ToBool(value));
    case TFieldKind::DateTime: {
        const QDateTime dt = ZoDate::Parse(value);
        // A date that cannot be parsed is stored as NULL, not as an invalid QDateTime.
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case TFieldKind::Blob:
        return QVariant(value.toByteArray());
    default:
        return QVariant(value.toString());
    }
}

QString TField::FormatValue(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (m_kind) {
    case TFieldKind::Currency:
        return TMoney::FromCached(value).Format(m_displayFormat);
    case TFieldKind::Float:
        // With no format, Float shows 15 significant digits. Integer shows its plain digits, and
        // only goes through FormatFloat when a format is set.
        return m_displayFormat.isEmpty() ? QString::number(value.toDouble(), 'g', 15) : FormatFloat(m_displayFormat, value.toDouble());
    case TFieldKind::Integer:
        return m_displayFormat.isEmpty() ? value.toString() : FormatFloat(m_displayFormat, value.toDouble());
    case TFieldKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!m_displayFormat.isEmpty())
            return dt.toString(QtDateFormat(m_displayFormat));
        return ZoDate::Text(dt);
    }
    case TFieldKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldKind::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString FormatFloat(const QString &format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    // "0.00%": the value as a percentage; a quoted "%" (0"%") is plain text after the number.
    if (format.endsWith(u'%') && format.size() > 1)
        return FormatFloat(format.chopped(1), value * 100) + u'%';
    // Finds the last digit place. Anything after it is literal text: "0.##\"%\"" splits into
    // "0.##" and "%", and "0\"%\"" with 5 gives "5%".
    const int lastPlace = int(format.lastIndexOf(QRegularExpression(QStringLiteral("[0#.,]"))));
    if (lastPlace < format.size() - 1) {
        QString literal = format.mid(lastPlace + 1);
        literal.remove(u'\'').remove(u'"');
        const QString number = lastPlace < 0 ? QString() : FormatFloat(format.left(lastPlace + 1), value);
        // If the number part is hidden (a zero under a '#' format) or the format has no digit
        // places, the literal is dropped too and the result is empty.
        return number.isEmpty() ? number : number + literal;
    }
    const bool separators = format.contains(u',');
    const int dot = format.indexOf(u'.');
    int fixed = 0, optional = 0;
    if (dot >= 0) {
        // Counting stops at the first character that is neither '0' nor '#'.
        for (int i = dot + 1; i < format.size(); ++i) {
            if (format[i] == u'0')
                ++fixed;
            else if (format[i] == u'#')
                ++optional;
            else
                break;
        }
    }
    const int decimals = fixed + optional;
    // Round half away from zero at the shown decimals.
    const double scale = std::pow(10.0, decimals);
    // The tiny nudge rounds values stored just below a half upward: 2.675 is held as 267.4999…
    // after scaling, and becomes 268, giving "2.68". The sign is removed here and restored at the
    // end, so halves round away from zero.
    double rounded = std::round(std::fabs(value) * scale + 1e-9) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    if (optional > 0) {
        // Optional places drop trailing zeros down to the fixed count: under "0.##", 1.50 shows
        // "1.5" and 2.00 shows "2".
        while (text.endsWith(u'0') && text.size() - text.indexOf(u'.') - 1 > fixed)
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (separators) {
        const int point = text.indexOf(u'.');
        // Commas are inserted every three digits leftwards from the point: 1234567.5 under ",0.00"
        // becomes "1,234,567.50". The text is still unsigned here, so no '-' is counted.
        for (int pos = (point < 0 ? text.size() : point) - 3; pos > 0; pos -= 3)
            text.insert(pos, u',');
    }
    // Only a format starting with '#' and lacking "0." hides a zero. ",0.00" starts with ',' and
    // so still shows "0.00".
    const bool wholeZeroHidden = format.startsWith(u'#') && !format.contains(QStringLiteral("0."));
    if (wholeZeroHidden && rounded == 0)
        return QString();
    // A negative value that rounds to zero loses its sign: -0.001 under "0.00" shows "0.00", not
    // "-0.00".
    return (value < 0 && rounded != 0) ? u'-' + text : text;
}

QString QtDateFormat(const QString &format)
{
    // "yyyy-mm-dd hh:nn:ss" and "yyyy年m月d日": letters in either case, "m" and
    // "mm" are months except right after an hour, "n" and "nn" are minutes,
    // quoted text is printed as it stands.
    QString out;
    // Remembers whether the last ASCII letter run was an hour. Separators and CJK characters leave
    // it unchanged, so in "h时m分" the 'm' is still read as minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = format.indexOf(c, i + 1);
            const QString literal = format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            // Quoted text becomes a Qt single-quoted literal with inner single quotes doubled. An
            // unclosed quote runs to the end of the format.
            out += u'\'' + QString(literal).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == letter)
            ++run;
        // For example, "yyyy-mm-dd hh:mm" becomes "yyyy-MM-dd hh:mm", and "yyyy年m月d日" becomes
        // "yyyy年M月d日". A run of three or more is always a month, so "mmm" after an hour still
        // gives "MMM".
        if (letter == u'm')
            out += QString(run, afterHour && run <= 2 ? u'm' : u'M');
        else if (letter == u'n')
            out += QString(qMin<qsizetype>(run, 2), u'm');
        else if (letter == u'y' || letter == u'd' || letter == u'h' || letter == u's' || letter == u'z')
            out += QString(run, letter);
        else
            out += format.mid(i, run);
        if (letter >= u'a' && letter <= u'z')
            afterHour = letter == u'h';
        i += run;
    }
    return out;
}

QString FormatVariantText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Only QDateTime values get the program's date text; every other type uses QVariant's own
    // conversion.
    if (value.typeId() == QMetaType::QDateTime)
        return ZoDate::Text(value.toDateTime());
    return value.toString();
}
