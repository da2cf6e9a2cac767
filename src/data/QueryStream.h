#pragma once
#include "data/DataSet.h"
#include "data/Database.h"
#include <QSqlQuery>
#include <vector>

// The rows of one statement read once, forward-only, without a row cache
// (long lists written out as they are read). Each field of the given data set
// finds its result column once, by name as a cached read does, and Value()
// hands out what the driver returned for it in the current row.
class TQueryStream {
public:
    // Runs the statement; a failing one, or a field without its column, raises EDatabaseError.
    TQueryStream(TDatabase &db, const QString &sql, const TDBParameters &params, const TDataSet &fields);
    // Moves to the next row; false after the last. A row that cannot be read raises EDatabaseError.
    bool Next() { return NextRow(m_query, m_sql); }
    // NULL (an invalid value) for a calculated field, which has no column.
    QVariant Value(const TField &field) const
    {
        const int column = m_columns[size_t(field.Index())];
        return column < 0 ? QVariant() : m_query.value(column);
    }

private:
    QSqlQuery m_query;
    QString m_sql;
    std::vector<int> m_columns;
};

// Takes the rows of a table read without a cache, one value at a time in the
// order of the table's fields, then the end of the row. Every value comes in
// one of three forms; each reads as the field would hold it in a cached row.
class TRowSink {
public:
    virtual ~TRowSink() = default;
    // What the database returned for the column of `source`, the field it is
    // read into first (`field` itself, or the field its value was copied from).
    virtual void Read(const TField &field, const TField &source, const QVariant &raw) = 0;
    // A value already in the field's cached form.
    virtual void Value(const TField &field, const QVariant &value) = 0;
    // A date-time of a DateTime field by its parts; an invalid date is NULL.
    virtual void DateTime(const TField &field, QDate date, QTime time) = 0;
    virtual void EndRow() = 0;
};
