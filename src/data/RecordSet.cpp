/*
 * Implements the cached query sets and the in-memory table. TCachedQuery::Open closes the set,
 * runs the statement on its connection and loads the rows. Any EDatabaseError goes through
 * failed(), which closes the set again and rethrows with the statement text. TRecordSet removes
 * and joins cached rows. QueryValue runs one-off queries on the shared set.
 */
#include "data/RecordSet.h"
#include <QHash>

TCachedQuery::TCachedQuery(TDatabase *database) : m_dataSet(std::make_unique<TDataSet>()), m_database(database) {}

TCachedQuery::~TCachedQuery() = default;

// A null connection means the application's, looked up at each call rather than held.
TDatabase &TCachedQuery::Database() const { return m_database ? *m_database : AppDatabase(); }

int TCachedQuery::Open(const QString &sql, const TDBParameters &params)
{
    // Closing first means a failed Open never shows the rows of the previous statement.
    m_dataSet->Close();
    // Stored before running, so failed() can quote the statement.
    m_sqlText = sql;
    try {
        QSqlQuery q = Database().Select(sql, params);
        m_dataSet->LoadFromQuery(q);
    } catch (const EDatabaseError &e) {
        failed(e);
    }
    return m_dataSet->RecordCount();
}

int TCachedQuery::Open(const RKeyedQuery &query)
{
    m_dataSet->Close();
    m_sqlText = query.Statement();
    try {
        // A short list is read whole by its one statement, as any other; the reading stops
        // at the first row too many, and only then are the keys read. (A "limit" would let
        // the database choose another, often slower, way to the same rows.)
        const int most = TDataSet::LargeListRows();
        QSqlQuery whole = Database().Select(m_sqlText, query.Params);
        // True when the whole result fit within `most` rows. Otherwise the keys are read by a
        // second statement through TKeyedSource, and the rows are read later as they are shown.
        if (m_dataSet->LoadFromQuery(whole, most))
            return m_dataSet->RecordCount();
        auto source = std::make_unique<TKeyedSource>(Database(), query);
        QList<QVariant> sums;
        // The keys come back together with the totals of the set's summed fields, which LoadKeys
        // keeps with them.
        std::vector<qint64> keys = source->Keys({}, m_dataSet->SummedFields(), &sums);
        m_dataSet->LoadKeys(std::move(source), std::move(keys), sums);
    } catch (const EDatabaseError &e) {
        failed(e);
    }
    return m_dataSet->RecordCount();
}

void TCachedQuery::failed(const EDatabaseError &e)
{
    // Also when a row fails midway: a short list must never pass for the whole one.
    m_dataSet->Close();
    throw EDatabaseError::WithText(QStringLiteral("SQL语句错误,原文如下:\r\n%1\r\n\r\n错误提示:\r\n%2").arg(m_sqlText, e.ProviderMessage()),
                                   e.ProviderMessage());
}

TField *TCachedQuery::AddField(TFieldKind kind, const QString &name, int size, bool visible, const QString &label)
{
    TField *f = m_dataSet->AddField(kind, name);
    f->SetDisplayLabel(label);
    f->SetVisible(visible);
    if (size >= 0)
        f->SetSize(size);
    // InitField is virtual: TQuerySet gives the field a display width of 75 here, while the base
    // class does nothing.
    InitField(f);
    return f;
}

void TRecordSet::DeleteCurrent()
{
    if (!DataSet()->IsEmpty())
        DataSet()->Delete();
}

void TRecordSet::DeleteAll()
{
    TDataSet *ds = DataSet();
    if (ds->IsEmpty())
        return;
    ds->EmptyDataSet();
}

QString TRecordSet::JoinValues(const QString &fieldName, const QString &separator) const
{
    const TDataSet *ds = DataSet();
    // A closed or empty set returns empty text without looking up the field.
    if (!ds->Active() || ds->IsEmpty())
        return {};
    const TField *f = ds->FieldByName(fieldName);
    QString out;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        if (r > 0)
            out += separator;
        // Each value is formatted as the field displays it, so numbers and dates are joined as
        // shown.
        out += f->FormatValue(ds->ValueAt(r, f->Index()));
    }
    return out;
}

TZoClientDataSet::TZoClientDataSet(QObject *parent) : QObject(parent), m_dataSet(std::make_unique<TDataSet>()) {}

TZoClientDataSet::~TZoClientDataSet() { m_dataSet->Close(); }

TField *TZoClientDataSet::AddField(TFieldKind kind, const QString &name, bool visible, const QString &label)
{
    TField *f = m_dataSet->AddField(kind, name);
    f->SetDisplayLabel(label);
    f->SetVisible(visible);
    return f;
}

TField *TZoClientDataSet::AddFieldDef(TFieldKind kind, const QString &name, int defSize, bool visible, const QString &label)
{
    // Keyed in lower case, so FieldDefSize finds a name in any case. A repeated name replaces the
    // earlier size.
    m_defSizes.insert(name.toLower(), defSize);
    TField *f = AddField(kind, name, visible, label);
    // Sizes of 20 or less leave the field's default size; 30 becomes 30, and 300 becomes 140.
    if (defSize > 20)
        f->SetSize(std::min(defSize, 140));
    return f;
}

int TZoClientDataSet::FieldDefSize(const QString &name) const { return m_defSizes.value(name.toLower(), -1); }

QVariant QueryValue(const QString &sql, const TDBParameters &params)
{
    // Every call reopens the shared set, so its rows last only until the next one-off query.
    TRecordSet &rs = SharedRecordSet();
    rs.Open(sql, params);
    return rs.DataSet()->IsEmpty() ? QVariant() : rs.DataSet()->ValueAt(0, 0);
}
