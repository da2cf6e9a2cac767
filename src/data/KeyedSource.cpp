/*
 * Builds SQL from the parts of an RKeyedQuery. A list can fetch its keys alone in a chosen order,
 * then the full rows for a page of those keys, plus totals and key searches under the same Where
 * and Params. Each statement takes its tables from From, which adds only the joins whose alias the
 * statement's texts mention. Statements that read the whole select list take every join.
 * ExpressionOf maps fields to SQL, and a field it gives no expression is left out of sorting,
 * summing and searching.
 */
#include "data/KeyedSource.h"
#include "data/Field.h"
#include "data/Money.h"
#include "data/SqlDialect.h"
#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

// Every join is included because the aliases in Columns are not scanned.
QString RKeyedQuery::Statement() const { return u"select "_s + Columns + u" from "_s + From(true) + Where + u" order by "_s + Order; }

QString RKeyedQuery::From(bool all, const QStringList &texts) const
{
    QString from = Table;
    for (const RJoin &join : Joins) {
        // The alias must stand as a whole word followed by a dot: with alias "c", "c.Name" brings
        // in the join and "abc.Name" does not.
        const QRegularExpression mention(u"\\b"_s + QRegularExpression::escape(join.Alias) + u"\\."_s);
        if (all || std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.contains(mention); }))
            from += u' ' + join.Text;
    }
    return from + u' ';
}

TKeyedSource::TKeyedSource(TDatabase &database, RKeyedQuery query) : m_database(database), m_query(std::move(query)) {}

QString TKeyedSource::ExpressionOf(const TField &field) const
{
    if (field.Calculated())
        return {};
    const QString name = field.FieldName();
    const auto known = m_query.Expressions.constFind(name.toLower());
    if (known != m_query.Expressions.constEnd())
        return *known;
    // Expressions is looked up by the lower-case field name, so its keys must be lower case. An
    // unmapped field is taken as a column of the main table.
    return m_query.TableAlias.isEmpty() ? name : m_query.TableAlias + u'.' + name;
}

// Where keeps its own leading " where ", so an extra condition is appended after " and ". With no
// Where, a fresh clause is started.
QString TKeyedSource::andWhere() const { return m_query.Where.isEmpty() ? u" where "_s : m_query.Where + u" and "_s; }

std::vector<qint64> TKeyedSource::keysOf(const QString &sql, const TDBParameters &params) const
{
    std::vector<qint64> keys;
    QSqlQuery q = m_database.Select(sql, params);
    while (NextRow(q, sql))
        keys.push_back(q.value(0).toLongLong());
    return keys;
}

std::vector<qint64> TKeyedSource::Keys(const std::vector<RSortField> &order, const QList<const TField *> &summed,
                                       QList<QVariant> *sums) const
{
    QStringList terms;
    for (const RSortField &s : order) {
        const QString expression = s.Field ? ExpressionOf(*s.Field) : QString();
        // Empty values first going up and last going down, as the rows held whole sort.
        if (!expression.isEmpty())
            terms.append(expression + (s.Descending ? u" desc nulls last"_s : u" nulls first"_s));
    }
    // The key ends each explicit order so that ties come back in a fixed order. Without usable
    // sort fields, the list's own Order stands alone.
    terms.append(terms.isEmpty() ? m_query.Order : m_query.Key);
    QStringList columns{m_query.Key};
    QList<const TField *> added;
    // Totals ride along with the keys only when SumsWithKeys is set. Otherwise every entry of sums
    // comes back invalid.
    if (sums && m_query.SumsWithKeys) {
        for (const TField *f : summed) {
            const QString expression = ExpressionOf(*f);
            if (!expression.isEmpty() && f->IsNumeric()) {
                columns.append(expression);
                added.append(f);
            }
        }
    }
    // From sees the columns, the order terms and Where, so a join is added exactly when one of
    // them uses its alias.
    const QString sql = u"select "_s + columns.join(u", "_s) + u" from "_s +
                        m_query.From(false, columns + terms + QStringList{m_query.Where}) + m_query.Where + u" order by "_s +
                        terms.join(u", "_s);
    std::vector<qint64> keys;
    std::vector<qint64> whole(size_t(added.size()), 0);
    std::vector<double> real(size_t(added.size()), 0);
    QSqlQuery q = m_database.Select(sql, m_query.Params);
    while (NextRow(q, sql)) {
        keys.push_back(q.value(0).toLongLong());
        // Each amount counts as the list holds it, so the totals match the rows to the cent.
        for (qsizetype i = 0; i < added.size(); ++i) {
            const QVariant value = q.value(int(i) + 1);
            switch (added[i]->Kind()) {
            case TFieldKind::Float:
                real[size_t(i)] += value.toDouble();
                break;
            case TFieldKind::Currency:
                // Money is added as whole units, not doubles, so 0.1 + 0.2 yuan totals exactly
                // 3000 units.
                whole[size_t(i)] += TMoney::FromValue(value).Units(); // the cached form of the amount
                break;
            default:
                whole[size_t(i)] += value.toLongLong();
                break;
            }
        }
    }
    if (sums) {
        sums->clear();
        for (const TField *f : summed) {
            const qsizetype i = added.indexOf(f);
            // Sums line up with `summed`. A field not read here gets an invalid value: it has no
            // column, it is not numeric, or the query does not sum with its keys.
            sums->append(i < 0 ? QVariant() : f->Kind() == TFieldKind::Float ? QVariant(real[size_t(i)]) : QVariant(whole[size_t(i)]));
        }
    }
    return keys;
}

QSqlQuery TKeyedSource::Rows(const std::vector<qint64> &keys) const
{
    // The keys are integers the database gave: written out they cannot carry anything else.
    QString list;
    list.reserve(qsizetype(keys.size()) * 8);
    for (const qint64 key : keys) {
        if (!list.isEmpty())
            list += u',';
        list += QString::number(key);
    }
    // With no keys the statement becomes "in (null)". That matches no row, so an empty page is
    // still a valid query.
    if (list.isEmpty())
        list = u"null"_s;
    return m_database.Select(u"select "_s + m_query.Columns + u" from "_s + m_query.From(true) + u" where "_s + m_query.Key + u" in ("_s +
                             list + u')');
}

QVariant TKeyedSource::Sum(const TField &field, const TField *containing, const QString &text) const
{
    return Sums({&field}, containing, text).value(0);
}

QList<QVariant> TKeyedSource::Sums(const QList<const TField *> &fields, const TField *containing, const QString &text) const
{
    QList<QVariant> sums(fields.size());
    TDBParameters params = m_query.Params;
    QString where = m_query.Where;
    if (containing) {
        const QString condition = containsCondition(*containing, text, &params);
        // A containing field that is not text or has no column gives all-invalid sums, not
        // unfiltered ones.
        if (condition.isEmpty())
            return sums;
        where = andWhere() + condition;
    }
    QStringList totals;
    QList<qsizetype> asked;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString expression = ExpressionOf(*fields[i]);
        if (expression.isEmpty() || !fields[i]->IsNumeric())
            continue;
        switch (fields[i]->Kind()) {
        case TFieldKind::Currency:
            // Each amount in whole ten-thousandths, as the list holds it, so the total is exact.
            totals.append(u"cast(sum(cast(round(%1*10000) as bigint)) as bigint)"_s.arg(expression));
            break;
        case TFieldKind::Float:
            totals.append(u"sum(%1)"_s.arg(expression));
            break;
        default:
            totals.append(u"cast(sum(%1) as bigint)"_s.arg(expression));
            break;
        }
        asked.append(i);
    }
    if (totals.isEmpty())
        return sums;
    const QString sql = u"select "_s + totals.join(u", "_s) + u" from "_s + m_query.From(false, totals + QStringList{where}) + where;
    QSqlQuery q = m_database.Select(sql, params);
    // An aggregate without group by returns one row even when nothing matches. Its NULL totals
    // convert to 0 below, as a missing row would.
    const bool found = NextRow(q, sql);
    for (qsizetype c = 0; c < asked.size(); ++c) {
        const QVariant value = found ? q.value(int(c)) : QVariant();
        const TField *f = fields[asked[c]];
        sums[asked[c]] = f->Kind() == TFieldKind::Float ? QVariant(value.toDouble()) : QVariant(value.toLongLong());
    }
    return sums;
}

QString TKeyedSource::containsCondition(const TField &field, const QString &text, TDBParameters *params) const
{
    const QString expression = ExpressionOf(field);
    if (expression.isEmpty() || !field.IsText())
        return {};
    // Wildcards in the text are escaped so that "50%" is searched literally, then it is wrapped in
    // % for a substring match.
    params->append(DBParam(u"ContainsText"_s, u'%' + TSqlDialect::EscapeLike(text) + u'%'));
    return expression + u' ' + m_database.Dialect().LikeOperator() + u" :ContainsText"_s + TSqlDialect::LikeEscapeClause();
}

std::optional<std::vector<qint64>> TKeyedSource::KeysContaining(const TField &field, const QString &text) const
{
    TDBParameters params = m_query.Params;
    const QString condition = containsCondition(field, text, &params);
    if (condition.isEmpty())
        return std::nullopt;
    const QString where = andWhere() + condition;
    return keysOf(u"select "_s + m_query.Key + u" from "_s + m_query.From(false, {where}) + where, params);
}

std::optional<std::vector<qint64>> TKeyedSource::KeysEqual(const TField &field, const QVariant &value) const
{
    // Amounts and moments are stored in forms that compare unreliably with an equals sign.
    const QString expression = ExpressionOf(field);
    if (expression.isEmpty() || !(field.IsText() || field.Kind() == TFieldKind::Integer))
        return std::nullopt;
    TDBParameters params = m_query.Params;
    QString condition;
    // In SQL, "= NULL" is never true, so a missing value is matched with "is null".
    if (value.isNull() || !value.isValid()) {
        condition = expression + u" is null"_s;
    } else {
        condition = expression + u"=:EqualValue"_s;
        params.append(DBParam(u"EqualValue"_s, value));
    }
    const QString where = andWhere() + condition;
    return keysOf(u"select "_s + m_query.Key + u" from "_s + m_query.From(false, {where}) + where + u" order by "_s + m_query.Key, params);
}
