/*
 * Keeps the twelve custom-field labels in a list held by the application context, where index i
 * pairs FieldNames()[i] with keyvalue key kFirstLabel + i. Reset fills the list with Defaults(),
 * Load overwrites it from the database, and the other functions read or change single entries.
 */
#include "app/CustomLabels.h"
#include "app/AppContext.h"
#include "app/KeyValue.h"

namespace CustomLabels {

QStringList FieldNames()
{
    return {QStringLiteral("Str1"),   QStringLiteral("Str2"),  QStringLiteral("Str3"),   QStringLiteral("Str4"),
            QStringLiteral("Str5"),   QStringLiteral("Str6"),  QStringLiteral("Float1"), QStringLiteral("Float2"),
            QStringLiteral("Float3"), QStringLiteral("Date1"), QStringLiteral("Date2"),  QStringLiteral("Date3")};
}

QStringList Defaults()
{
    return {QStringLiteral("字符型1"), QStringLiteral("字符型2"), QStringLiteral("字符型3"), QStringLiteral("字符型4"),
            QStringLiteral("字符型5"), QStringLiteral("字符型6"), QStringLiteral("数字型1"), QStringLiteral("数字型2"),
            QStringLiteral("数字型3"), QStringLiteral("日期型1"), QStringLiteral("日期型2"), QStringLiteral("日期型3")};
}

static QStringList &labels() { return TAppContext::Require().CustomLabels(); }

// QStringList::value returns an empty string for an index outside the list instead of failing.
QString Label(int index) { return labels().value(index); }

QString LabelOf(const QString &fieldName)
{
    const int i = FieldNames().indexOf(fieldName);
    // Indexes the held list directly, so it relies on that list having an entry for every field
    // name.
    return i < 0 ? QString() : labels()[i];
}

void SetLabel(int index, const QString &label)
{
    // Indexes outside 0..Count-1 are ignored.
    if (index >= 0 && index < Count)
        labels()[index] = label;
}

void Load()
{
    // ReadStr gives back its default for a missing row or empty text, so such a key keeps the
    // label held so far.
    for (int i = 0; i < Count; ++i)
        labels()[i] = TKeyValue2::ReadStr(kFirstLabel + i, labels()[i]);
}

void Reset() { labels() = Defaults(); }

} // namespace CustomLabels
