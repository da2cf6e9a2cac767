#include "data/FieldFormats.h"
#include "data/Field.h"
#include <QSet>

namespace FieldFormats {

namespace {

// Float columns that hold amounts of money and columns of counts; names are compared without case.
const QSet<QString> &moneyColumns()
{
    static const QSet<QString> names{QStringLiteral("price"), QStringLiteral("fund"), QStringLiteral("originalvalue1"),
                                     QStringLiteral("originalvalue2"), QStringLiteral("additional")};
    return names;
}

const QSet<QString> &countColumns()
{
    static const QSet<QString> names{QStringLiteral("qty"), QStringLiteral("qty1"), QStringLiteral("qty2"), QStringLiteral("useyears")};
    return names;
}

bool isRate(const QString &lowerName) { return lowerName == QStringLiteral("endvaluerate"); }

// "Id", or a reference to another table's key such as "CataId".
bool isKeyName(const QString &name)
{
    if (name.compare(QStringLiteral("Id"), Qt::CaseInsensitive) == 0)
        return true;
    return name.size() > 2 && name.endsWith(QStringLiteral("Id")) && name.at(name.size() - 3).isLower();
}

} // namespace

QString DefaultFormat(TFieldKind kind, const QString &name)
{
    const QString lower = name.toLower();
    switch (kind) {
    case TFieldKind::Currency:
        return QStringLiteral(",0.00");
    case TFieldKind::Float:
        if (moneyColumns().contains(lower))
            return QStringLiteral(",0.00");
        if (isRate(lower))
            return QStringLiteral("0.##\"%\"");
        // Whole counts show no decimals; a fraction that was stored is not hidden.
        if (countColumns().contains(lower))
            return QStringLiteral("0.##");
        return QString();
    case TFieldKind::Integer:
        return isRate(lower) ? QStringLiteral("0\"%\"") : QString();
    default:
        return QString();
    }
}

bool ShowsAmounts(const TField &field) { return field.IsNumeric() && field.DisplayFormat().contains(QStringLiteral(",0.00")); }

bool IsInternal(const TField &field)
{
    const QString label = field.DisplayLabel();
    if (label.compare(field.FieldName(), Qt::CaseInsensitive) != 0)
        return false; // it has a label of its own
    return !field.Visible() || (field.Kind() == TFieldKind::Integer && isKeyName(field.FieldName()));
}

} // namespace FieldFormats
