#pragma once
#include "data/Database.h"
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

class TField;

// A list read by its keys: one statement split into its parts, so that the list can ask
// the database for the keys alone (in any order), for a page of full rows by their keys,
// and for sums and matches over the same conditions.
struct RKeyedQuery {
    // A joined table, named by its alias: statements that do not mention the alias leave it out.
    struct RJoin {
        QString Alias; // "c"
        QString Text;  // "left join catalog c on a.CataId=c.Id"
    };
    QString Columns;                     // the select list, e.g. "a.*, c.Name as CataName"
    QString Table;                       // the main table with its alias, e.g. "assets a"
    QList<RJoin> Joins;                  // the joins of the full rows; each must add at most one row
    QString Where;                       // " where ..." or empty
    TDBParameters Params;                // the parameters of Where
    QString Key;                         // an integer column unique in the result, e.g. "a.Id"
    QString KeyField;                    // the list's field that holds it, e.g. "Id"
    QString Order;                       // the list's own order, e.g. "a.Id"
    QString TableAlias;                  // the main table's alias: its columns are named after the fields
    QHash<QString, QString> Expressions; // field name (lower case) -> column of another table
    // The conditions read every row anyway (a keyword search): the keys' reading adds up
    // the totals too. Otherwise an index gives the keys alone and the totals cost a statement of their own.
    bool SumsWithKeys = false;

    // The whole statement in the list's own order: what a short list runs at once.
    QString Statement() const;
    // The main table with every join (all: true) or with those the given texts mention.
    QString From(bool all, const QStringList &texts = {}) const;
};

// One field of an order: the field and whether it runs backwards.
struct RSortField {
    const TField *Field = nullptr;
    bool Descending = false;
};

class TKeyedSource {
public:
    TKeyedSource(TDatabase &database, RKeyedQuery query);

    const RKeyedQuery &Query() const { return m_query; }
    // The column a field shows, empty for calculated fields.
    QString ExpressionOf(const TField &field) const;

    // The keys of the rows in the given order (the list's own order when empty), the key
    // itself breaking ties. Fields without a column cannot be ordered by and are left out.
    // The totals of `summed` (as Sum gives them, invalid when not known) come from the same
    // reading when the query sums with its keys.
    std::vector<qint64> Keys(const std::vector<RSortField> &order, const QList<const TField *> &summed = {},
                             QList<QVariant> *sums = nullptr) const;
    // The full rows of these keys, in no particular order.
    QSqlQuery Rows(const std::vector<qint64> &keys) const;
    // The sum of a numeric field over the rows (only those whose text field `containing`
    // contains `text`, when one is given): money in ten-thousandths and integers as qint64,
    // floats as double; invalid when either field has no column.
    QVariant Sum(const TField &field, const TField *containing = nullptr, const QString &text = {}) const;
    // The same for several fields in one statement.
    QList<QVariant> Sums(const QList<const TField *> &fields, const TField *containing = nullptr, const QString &text = {}) const;
    // The keys of the rows whose text field contains `text` (in any case); nothing when
    // the field has no column or is not text.
    std::optional<std::vector<qint64>> KeysContaining(const TField &field, const QString &text) const;
    // The keys of the rows whose field equals `value`; nothing when the field has no column.
    std::optional<std::vector<qint64>> KeysEqual(const TField &field, const QVariant &value) const;

private:
    std::vector<qint64> keysOf(const QString &sql, const TDBParameters &params) const;
    QString andWhere() const;
    // The condition "field contains text" with its parameter; empty when the field has no column.
    QString containsCondition(const TField &field, const QString &text, TDBParameters *params) const;

    TDatabase &m_database;
    RKeyedQuery m_query;
};
