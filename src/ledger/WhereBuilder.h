#pragma once
#include "data/Database.h"
#include "data/Money.h"
#include "data/SqlDialect.h"
#include <QStringList>
#include <optional>

// A where-clause with its parameters.
struct TWhereParts {
    QString WhereClause; // " where ... " or empty
    TDBParameters Params;
};

// Collects the fragments of a where-clause; every value becomes a parameter.
class TWhereBuilder {
public:
    explicit TWhereBuilder(const TSqlDialect &dialect) : m_dialect(dialect) {}

    QString Param(const QVariant &value)
    {
        const QString name = QStringLiteral("w%1").arg(m_query.Params.size() + 1);
        m_query.Params.append(DBParam(name, value));
        return u':' + name;
    }
    void Add(const QString &fragment) { m_parts.append(fragment); }
    void Equals(const QString &column, const QString &value)
    {
        if (!value.isEmpty())
            Add(QStringLiteral("%1=%2").arg(column, Param(value)));
    }
    QString LikeTest(const QString &column, const QString &param) const
    {
        return column + u' ' + m_dialect.LikeOperator() + u' ' + param + TSqlDialect::LikeEscapeClause();
    }
    // The parameter of a pattern that finds `text` anywhere.
    QString ContainsParam(const QString &text) { return Param(u'%' + TSqlDialect::EscapeLike(text) + u'%'); }
    void Contains(const QString &column, const QString &value)
    {
        if (!value.isEmpty())
            Add(LikeTest(column, ContainsParam(value)));
    }
    // Any of the columns contains `value`.
    void ContainsAny(const QStringList &columns, const QString &value)
    {
        if (value.isEmpty())
            return;
        const QString p = ContainsParam(value);
        QStringList tests;
        for (const QString &column : columns)
            tests.append(LikeTest(column, p));
        Add(u'(' + tests.join(QStringLiteral(" or ")) + u')');
    }
    // A tree code selects the node and its whole subtree.
    void StartsWith(const QString &column, const QString &code)
    {
        if (!code.isEmpty())
            Add(LikeTest(column, Param(TSqlDialect::EscapeLike(code) + u'%')));
    }
    template <class T>
    void Range(const QString &column, const std::optional<T> &from, const std::optional<T> &to)
    {
        if (from)
            Add(QStringLiteral("%1>=%2").arg(column, Param(QVariant::fromValue(*from))));
        if (to)
            Add(QStringLiteral("%1<=%2").arg(column, Param(QVariant::fromValue(*to))));
    }
    // Amounts bind as the number the money columns hold.
    void Range(const QString &column, const std::optional<TMoney> &from, const std::optional<TMoney> &to)
    {
        const auto number = [](const std::optional<TMoney> &m) { return m ? std::optional<double>(m->ToDouble()) : std::nullopt; };
        Range(column, number(from), number(to));
    }
    // Whole days: the last day counts with every time of it.
    void DayRange(const QString &column, const std::optional<QDate> &from, const std::optional<QDate> &to)
    {
        if (from)
            Add(QStringLiteral("%1>=%2").arg(column, Param(QDateTime(*from, QTime(0, 0)))));
        if (to)
            Add(QStringLiteral("%1<%2").arg(column, Param(QDateTime(to->addDays(1), QTime(0, 0)))));
    }
    TWhereParts Result()
    {
        if (!m_parts.isEmpty())
            m_query.WhereClause = QStringLiteral(" where ") + m_parts.join(QStringLiteral(" and ")) + u' ';
        return m_query;
    }

private:
    const TSqlDialect &m_dialect;
    QStringList m_parts;
    TWhereParts m_query;
};
