/*
 * Wraps a QDateTimeEdit and a check box that starts hidden in one row, and lets the box decide
 * whether the picker holds a value. The As* getters read the edit only when hasValue() is true, so
 * with the box hidden they always return the edit's value. SetAsDate ticks the box for a stored
 * value and resets the edit to now for Null. The edit's dateTimeChanged and the box's toggled both
 * feed the single changed signal.
 */
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/editors/ZoColors.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>

namespace {
// An invalid QVariant and a valid one holding null both count as no value.
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A QDate gets midnight, a QTime is put on today's date, and any other type goes through
// QVariant's own conversion.
QDateTime toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QTime)
        return QDateTime(QDate::currentDate(), v.toTime());
    return v.toDateTime();
}
} // namespace

TzoDateTimePicker::TzoDateTimePicker(QWidget *parent, Kind kind)
    : QWidget(parent), m_check(new QCheckBox(this)), m_edit(new QDateTimeEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);
    m_check->setObjectName(QStringLiteral("CheckBox"));
    m_check->setVisible(false);
    m_check->setChecked(false);
    // Only the kinds that carry a date get a calendar popup.
    m_edit->setCalendarPopup(kind != Kind::Time);
    m_edit->setDisplayFormat(kind == Kind::Date   ? QStringLiteral("yyyy-MM-dd")
                             : kind == Kind::Time ? QStringLiteral("hh:mm:ss")
                                                  : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The edit starts at the current moment, the same value that SetAsDate and Clear fall back to.
    m_edit->setDateTime(QDateTime::currentDateTime());
    // The filter paints the inner edit, which holds the focus because the wrapper forwards its
    // focus to it through the focus proxy.
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    connect(m_edit, &QDateTimeEdit::dateTimeChanged, this, &TzoDateTimePicker::changed);
    connect(m_check, &QCheckBox::toggled, this, &TzoDateTimePicker::changed);
}

void TzoDateTimePicker::SetShowCheckbox(bool show)
{
    m_showCheckbox = show;
    m_check->setVisible(show);
}

bool TzoDateTimePicker::Checked() const { return m_check->isChecked(); }
void TzoDateTimePicker::SetChecked(bool checked) { m_check->setChecked(checked); }
QDateTime TzoDateTimePicker::DateTime() const { return m_edit->dateTime(); }
void TzoDateTimePicker::SetDateTime(const QDateTime &value) { m_edit->setDateTime(value); }

QVariant TzoDateTimePicker::AsDate() const { return hasValue() ? QVariant(m_edit->date()) : QVariant(); }

QVariant TzoDateTimePicker::AsTime() const { return hasValue() ? QVariant(m_edit->time()) : QVariant(); }

QVariant TzoDateTimePicker::AsDateTime() const { return hasValue() ? QVariant(m_edit->dateTime()) : QVariant(); }

void TzoDateTimePicker::SetAsDate(const QVariant &value)
{
    if (!isNull(value)) {
        // A stored value ticks the box, or it would be read back as empty.
        m_edit->setDateTime(toDateTime(value));
        m_check->setChecked(true);
        return;
    }
    // Null resets the edit to now; the box is unticked only while shown, since hasValue() ignores
    // a hidden box.
    m_edit->setDateTime(QDateTime::currentDateTime());
    if (m_showCheckbox)
        m_check->setChecked(false);
}

void TzoDateTimePicker::Clear()
{
    m_edit->setDateTime(QDateTime::currentDateTime());
    SetAsDate(QVariant());
}

bool TzoDateTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        ZoColors::SetBackground(m_edit, ZoColors::Aqua());
    else if (watched == m_edit && event->type() == QEvent::FocusOut)
        ZoColors::SetBackground(m_edit, ZoColors::White());
    // Nothing is consumed here, so the edit still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}
