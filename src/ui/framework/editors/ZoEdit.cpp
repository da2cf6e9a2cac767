#include "ui/framework/editors/ZoEdit.h"
#include "data/Exceptions.h"
#include "data/Money.h"
#include "data/ValueText.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/editors/ZoKeys.h"
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <limits>

namespace {

QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

// A date value given by a caller: a QDate, a QDateTime or a text.
QDateTime toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    default:
        // Any other type is parsed as text; dateText rejects a result that is not a valid
        // date-time.
        return ValueText::ParseDateTime(value.toString());
    }
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

} // namespace

TzoEdit::TzoEdit(QWidget *parent) : QLineEdit(parent), m_colorOnEnter(ZoColors::Aqua()), m_colorOnReadOnly(ZoColors::Yellow()) {}

bool TzoEdit::Accepts(TEditType type, const QString &text, QChar c)
{
    // Backspace and Return always pass, so the filter never blocks deleting or the Enter handling.
    if (c == u'\b' || c == u'\r')
        return true;
    switch (type) {
    case etFree:
        return true;
    case etInteger:
        return c.isDigit() && c.unicode() < 128;
    case etNumber:
        // A point needs a character before it and may appear once: "12" accepts '.', but "" and
        // "1.5" do not.
        if (c == u'.')
            return !text.isEmpty() && !text.contains(u'.');
        // Only a second leading zero is refused: "0" rejects another '0', while "", "10" and "0."
        // accept it.
        if (c == u'0')
            return text.contains(u'.') || !text.startsWith(u'0');
        // The check unicode() < 128 keeps only ASCII digits, although isDigit accepts digits of
        // other scripts too.
        return c.isDigit() && c.unicode() < 128;
    }
    return true;
}

void TzoEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_tabOnEnter && ZoKeys::IsEnter(event)) {
        ZoKeys::MoveFocus(this, event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Keys whose text is empty or not printable, such as arrows and control keys, reach QLineEdit
    // unfiltered.
    if (typed.size() == 1 && typed[0].isPrint() && !Accepts(m_editType, text(), typed[0])) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TzoEdit::focusInEvent(QFocusEvent *event)
{
    // The colour is read at each focus-in, so a background set while the edit was unfocused is the
    // one that focus-out restores.
    m_savedColor = ZoColors::Background(this);
    ZoColors::SetBackground(this, isReadOnly() ? m_colorOnReadOnly : m_colorOnEnter);
    QLineEdit::focusInEvent(event);
}

void TzoEdit::focusOutEvent(QFocusEvent *event)
{
    // m_savedColor stays invalid until the first focus-in, so an earlier focus-out leaves the
    // palette alone.
    if (m_savedColor.isValid())
        ZoColors::SetBackground(this, m_savedColor);
    QLineEdit::focusOutEvent(event);
}

double TzoEdit::AsDouble() const { return ValueText::ToNumber(text()); }

void TzoEdit::SetAsDouble(double value) { setText(value == 0 ? QString() : QString::number(value, 'g', 15)); }

std::optional<TMoney> TzoEdit::AsMoney() const
{
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    // Only this call's exception matters. Text that parses as a number but that TMoney::Parse
    // cannot hold is reported as EMoneyOverflow.
    ValueText::ToNumber(typed); // raises the message for what is no number
    const std::optional<TMoney> amount = TMoney::Parse(typed);
    if (!amount)
        throw EMoneyOverflow();
    return amount;
}

int TzoEdit::AsInteger() const
{
    const qint64 v = ValueText::ToInteger(text());
    // ToInteger reads 64 bits, so a value such as 3000000000 is refused with the edit's message
    // instead of being truncated.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("\"%1\" 不是有效的整数.").arg(text()));
    return int(v);
}

void TzoEdit::SetAsInteger(int value) { setText(value == 0 ? QString() : QString::number(value)); }

// The text of a date value in `format`; empty for Null.
static QString dateText(const QVariant &value, const QString &format)
{
    if (isNull(value))
        return QString();
    const QDateTime dt = toDateTime(value);
    if (!dt.isValid())
        throw ValueText::DateError(valueText(value));
    return dt.toString(format);
}

QVariant TzoEdit::AsDate() const { return ValueText::ToDate(text()); }
void TzoEdit::SetAsDate(const QVariant &value) { setText(dateText(value, QStringLiteral("yyyy-MM-dd"))); }
QVariant TzoEdit::AsDateTime() const { return ValueText::ToDateTime(text()); }
void TzoEdit::SetAsDateTime(const QVariant &value) { setText(dateText(value, QStringLiteral("yyyy-MM-dd hh:mm:ss"))); }

QVariant TzoEdit::AsVariant() const
{
    if (text().isEmpty())
        return {};
    bool ok = true;
    switch (m_editType) {
    case etNumber: {
        const double v = text().trimmed().toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' 不是有效的浮点数").arg(text()));
        return v;
    }
    case etInteger: {
        const qint64 v = text().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' 不是有效的整数值").arg(text()));
        return v;
    }
    default:
        return text();
    }
}

void TzoEdit::SetAsVariant(const QVariant &value)
{
    // Null empties the edit whatever its type.
    if (isNull(value)) {
        clear();
        return;
    }
    switch (m_editType) {
    case etNumber:
        setText(QString::number(value.toDouble(), 'g', 15));
        break;
    case etInteger:
        setText(QString::number(value.toLongLong()));
        break;
    default:
        setText(valueText(value));
        break;
    }
}
