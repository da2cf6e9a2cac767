/*
 * Each field is matched to a result column once at construction, so Value() is an index lookup per
 * row.
 */
#include "data/QueryStream.h"
#include <QSqlRecord>

TQueryStream::TQueryStream(TDatabase &db, const QString &sql, const TDBParameters &params, const TDataSet &fields)
    : m_query(db.Select(sql, params)), m_sql(sql), m_columns(size_t(fields.FieldCount()), -1)
{
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < fields.FieldCount(); ++i) {
        const TField *f = fields.Field(i);
        // Names match regardless of case, and the first matching column wins. A calculated field
        // may have none and then reads as NULL.
        for (int c = 0; c < record.count() && m_columns[size_t(i)] < 0; ++c)
            if (record.fieldName(c).compare(f->FieldName(), Qt::CaseInsensitive) == 0)
                m_columns[size_t(i)] = c;
        if (m_columns[size_t(i)] < 0 && !f->Calculated())
            throw EDatabaseError(QStringLiteral("找不到字段“%1”").arg(f->FieldName()), sql);
    }
}
