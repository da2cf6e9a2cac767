#pragma once
#include "data/DataSet.h"
#include "data/QueryStream.h"
#include <functional>

// Takes the rows of a table read without a cache and hands each one, whole,
// to `take` as the cached table would hold it; the row is reused for the next
// one. Jobs that aggregate a long table as it is read use it.
class TRowCollector : public TRowSink {
public:
    TRowCollector(const TDataSet &fields, std::function<void(const TDataSet::Row &)> take)
        : m_row(size_t(fields.FieldCount())), m_take(std::move(take))
    {
    }
    void Read(const TField &field, const TField &source, const QVariant &raw) override
    {
        // As a cached table copies it: the source field's value, a float column's as a double.
        const QVariant value = source.Normalize(raw);
        m_row[size_t(field.Index())] = field.Kind() == TFieldKind::Float && value.isValid() ? QVariant(value.toDouble()) : value;
    }
    void Value(const TField &field, const QVariant &value) override { m_row[size_t(field.Index())] = value; }
    void DateTime(const TField &field, QDate date, QTime time) override
    {
        m_row[size_t(field.Index())] = date.isValid() ? QVariant(QDateTime(date, time)) : QVariant();
    }
    void EndRow() override { m_take(m_row); }

private:
    TDataSet::Row m_row;
    std::function<void(const TDataSet::Row &)> m_take;
};
