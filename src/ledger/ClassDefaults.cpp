/*
 * Converts a class's new-asset defaults to the five texts the class window edits and reads them
 * back. Captions, Texts and Read share one order: years, residual rate, method, unit, tax
 * category. The method is shown by name and stored by Id, so both directions query the method
 * table.
 */
#include "ledger/ClassDefaults.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/Tree.h"
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ClassDefaults {

namespace {
// A blank text means no value. Otherwise the text must be a whole number within low..high, so " 12
// " gives 12, while "12.5" or 101 with a high of 100 raises EZoError naming the caption.
std::optional<int> wholeNumber(const QString &text, const QString &caption, int low, int high)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v < low || v > high)
        throw EZoError(u"%1 必须是 %2 到 %3 之间的整数."_s.arg(caption).arg(low).arg(high));
    return v;
}

// An Id of 0 or below, or an Id with no method row, shows as an empty text.
QString methodName(int id)
{
    if (id <= 0)
        return QString();
    QSqlQuery q = AppDatabase().Select(u"select Name from method where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    return q.next() ? q.value(0).toString() : QString();
}

int methodId(const QString &name)
{
    if (name.trimmed().isEmpty())
        return 0;
    // When several methods share a name, ordering by Id takes the lowest.
    QSqlQuery q = AppDatabase().Select(u"select Id from method where Name=:Name order by Id"_s, {DBParam(u"Name"_s, name.trimmed())});
    if (!q.next())
        throw EZoError(u"折旧方法“%1”不存在.\r\n请填写已有的折旧方法名称, 或留空."_s.arg(name.trimmed()));
    return q.value(0).toInt();
}

QString numberText(const std::optional<int> &v) { return v ? QString::number(*v) : QString(); }
} // namespace

QStringList Captions() { return {u"折旧年限"_s, u"净残值率(%)"_s, u"折旧方法"_s, u"计量单位"_s, u"税法类别"_s}; }

QStringList Texts(const RCatalog &cls)
{
    return {numberText(cls.UseYears), numberText(cls.EndValueRate), methodName(cls.MethodId), cls.Unit, cls.TaxCategory};
}

// texts.value() gives an empty string for a missing item, so a short list clears the numbers, sets
// no method and empties the unit and tax category. A bad item throws before the later items are
// read, which can leave the fields before it already changed.
void Read(const QStringList &texts, RCatalog &cls)
{
    const QStringList captions = Captions();
    cls.UseYears = wholeNumber(texts.value(0), captions[0], 0, 100);
    cls.EndValueRate = wholeNumber(texts.value(1), captions[1], 0, 100);
    cls.MethodId = methodId(texts.value(2));
    cls.Unit = texts.value(3).trimmed();
    cls.TaxCategory = texts.value(4).trimmed();
}

} // namespace ClassDefaults
