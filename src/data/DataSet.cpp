/*
 * Holds typed fields and rows for views and reports, in one of two modes: every row lives in a
 * TRowCache, or, for a large list, only the row keys are held in a TPagedRows whose pages are read
 * from a keyed source when first touched. Loading, sorting, inserting and deleting keep the cursor
 * (m_recNo with the bof and eof flags), the cached totals in m_sums and the calculated fields
 * consistent. Whole-set changes are bracketed by aboutToReset and reset, single rows by the
 * insert, remove and change signals. Calculated fields are filled by calling the calculation
 * handler with the cursor moved to each row.
 */
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/PagedRows.h"
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <string_view>
#include <unordered_set>

TDataSet::TDataSet(QObject *parent) : QObject(parent) {}
TDataSet::~TDataSet() = default;

namespace {
// Beyond this many rows a list keeps only its keys; $ZOKAMO_LARGE_LIST_ROWS changes it.
int initialLargeListRows()
{
    // An unset, unparsable or negative value falls back to 10000; 0 is accepted.
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZOKAMO_LARGE_LIST_ROWS", &ok);
    return ok && rows >= 0 ? rows : 10000;
}
int g_largeListRows = initialLargeListRows();
} // namespace

int TDataSet::LargeListRows() { return g_largeListRows; }
// A negative count is stored as 0.
void TDataSet::SetLargeListRows(int rows) { g_largeListRows = std::max(rows, 0); }

// In paged mode the count is the number of keys, because the pages hold only the rows visited so
// far.
int TDataSet::RecordCount() const { return int(m_paged ? m_paged->Keys().size() : m_rows.RowCount()); }

const TKeyedSource *TDataSet::Source() const { return m_paged ? &m_paged->Source() : nullptr; }

void TDataSet::beginReset()
{
    // Each reset drops the cached totals, which belong to the rows being replaced, and bumps
    // m_loadCount so that holders can tell a reload happened.
    ++m_loadCount;
    m_sums.clear();
    Q_EMIT aboutToReset();
}

void TDataSet::endPaging() { m_paged.reset(); }

void TDataSet::forgetPages()
{
    if (m_paged)
        m_paged->Forget();
}

// A field's index is its position, and each field adds a column of its kind, so the row cache's
// columns stay aligned with m_fields.
TField *TDataSet::AddField(TFieldKind kind, const QString &name)
{
    auto field = std::make_unique<TField>(this, kind, name);
    field->m_index = int(m_fields.size());
    m_fields.push_back(std::move(field));
    m_rows.AddColumn(kind);
    return m_fields.back().get();
}

// The first field whose name matches without regard to case wins; FieldByName turns a miss into an
// EDatabaseError.
TField *TDataSet::FindField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    TField *f = FindField(name);
    if (!f)
        throw EDatabaseError(QStringLiteral("找不到字段“%1”").arg(name), QString());
    return f;
}

QList<TField *> TDataSet::Fields() const
{
    QList<TField *> list;
    list.reserve(int(m_fields.size()));
    for (const auto &f : m_fields)
        list.append(f.get());
    return list;
}

void TDataSet::SetActive(bool active)
{
    // Setting the same state again does nothing and sends no signals; deactivating clears the
    // rows, the paging and the sort text and puts the cursor at -1.
    if (active == m_active)
        return;
    beginReset();
    m_active = active;
    m_rows.ClearRows();
    endPaging();
    m_sortText.clear();
    setCursor(-1);
    Q_EMIT reset();
}

// Maps a result column's type to a field kind; types not listed, such as strings or QTime, become
// WideString.
static TFieldKind kindOfColumn(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return TFieldKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TFieldKind::Float;
    case QMetaType::Bool:
        return TFieldKind::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return TFieldKind::DateTime;
    case QMetaType::QByteArray:
        return TFieldKind::Blob;
    default:
        return TFieldKind::WideString;
    }
}

namespace {

// Class, department, state, place and keeper names repeat down a long list: the rows share
// one copy of each such text. A column whose texts hardly repeat (codes, names) stops
// being pooled once it has shown that, so its texts cost no hashing.
class TTextPool {
public:
    QString Shared(const QString &text)
    {
        // Once switched off, a pool returns every text as given for the rest of that load.
        if (m_off)
            return text;
        ++m_seen;
        const auto it = m_texts.find(text);
        if (it != m_texts.end())
            return *it;
        m_texts.insert(text);
        // The pool stops once it holds more than 4096 distinct texts and those are more than half
        // of all texts seen: 5000 distinct out of 9000 turns it off (10000 > 9000), while 5000 out
        // of 12000 keeps it on.
        if (m_texts.size() > 4096 && qsizetype(m_texts.size()) * 2 > m_seen) {
            m_off = true;
            m_texts.clear();
        }
        return text;
    }

private:
    // Qt's own string hash is keyed (SipHash here) and costs more than the rest of a value.
    struct Hash {
        size_t operator()(const QString &s) const
        {
            // Hashes the UTF-16 code units directly through std::hash of a u16string_view.
            return std::hash<std::u16string_view>()(std::u16string_view(QStringView(s).utf16(), size_t(s.size())));
        }
    };
    std::unordered_set<QString, Hash> m_texts;
    qsizetype m_seen = 0;
    bool m_off = false;
};

// The current row of a query into row `row` of `into`; columns[i] is field i's column
// of the result (-1 for none). Texts that repeat share one copy when pools are given.
void readRow(const QSqlQuery &query, const std::vector<std::unique_ptr<TField>> &fields, const std::vector<int> &columns, size_t row,
             TRowCache &into, TTextPool *pools)
{
    for (size_t i = 0; i < fields.size(); ++i) {
        // A calculated field has no column (-1) and is filled later by calcRow.
        if (columns[i] < 0)
            continue;
        const QVariant value = query.value(columns[i]);
        // Only non-null string values of text fields are pooled, and they are stored as read
        // without Normalize; every other value goes through the field's Normalize.
        if (pools && fields[i]->IsText() && value.typeId() == QMetaType::QString && !value.isNull())
            into.SetValue(row, i, QVariant(pools[i].Shared(value.toString())));
        else
            into.SetValue(row, i, fields[i]->Normalize(value));
    }
}

} // namespace

void TDataSet::LoadFromQuery(QSqlQuery &query) { LoadFromQuery(query, -1); }

bool TDataSet::LoadFromQuery(QSqlQuery &query, int maxRows)
{
    const QSqlRecord rec = query.record();
    // A set with no fields, or whose fields came from an earlier query, rebuilds its fields from
    // each result's columns; declared fields are kept and matched by name.
    if (m_fields.empty() || m_fieldsFromQuery) {
        // Without declared fields every statement brings its own columns.
        beginReset();
        m_rows.ClearColumns();
        m_fields.clear();
        for (int c = 0; c < rec.count(); ++c)
            AddField(kindOfColumn(rec.field(c)), rec.fieldName(c));
        m_fieldsFromQuery = true;
        // The set reads as inactive with no cursor until takeRows installs the new rows.
        m_active = false;
        setCursor(-1);
        Q_EMIT reset();
        Q_EMIT fieldsChanged();
    }
    // Raises before any row is read when a declared, non-calculated field has no column in the
    // result.
    mapQueryColumns(rec, query.lastQuery());

    // The rows are read aside, so views keep showing the old ones until the swap.
    TRowCache rows = m_rows.EmptyCopy();
    // One pool per field, so repeated texts are shared only within a column.
    std::vector<TTextPool> pools(m_fields.size());
    const std::function<void()> &tick = LoadTicker();
    while (NextRow(query)) {
        const size_t r = rows.RowCount();
        // Reaching maxRows returns false before takeRows: the rows read so far are discarded. With
        // maxRows 100, the 101st row arrives with r = 100 and stops the load; with 0, any row at
        // all stops it.
        if (maxRows >= 0 && r >= size_t(maxRows))
            return false;
        rows.InsertRow(r);
        readRow(query, m_fields, m_queryColumns, r, rows, pools.data());
        // The ticker runs each time the row count is a multiple of 1024.
        if (tick && (rows.RowCount() & 1023) == 0)
            tick();
    }
    takeRows(std::move(rows));
    return true;
}

// Installs a fully read row cache in one reset, computes calculated fields for every row and puts
// the cursor on the first row, or at -1 when there are none.
void TDataSet::takeRows(TRowCache rows)
{
    beginReset();
    endPaging();
    m_rows = std::move(rows);
    m_sortText.clear();
    m_active = true;
    if (m_onCalc)
        for (int r = 0; r < RecordCount(); ++r)
            calcRow(r);
    setCursor(IsEmpty() ? -1 : 0);
    Q_EMIT reset();
}

void TDataSet::mapQueryColumns(const QSqlRecord &rec, const QString &sql)
{
    // Map each declared field to its result column by name, case-insensitively.
    m_queryColumns.assign(m_fields.size(), -1);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const TField *f = m_fields[i].get();
        for (int c = 0; c < rec.count(); ++c)
            if (rec.fieldName(c).compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                m_queryColumns[i] = c;
                break;
            }
        // Calculated fields may lack a column; every other field must have one.
        if (m_queryColumns[i] < 0 && !f->Calculated())
            throw EDatabaseError(QStringLiteral("找不到字段“%1”").arg(f->FieldName()), sql);
    }
}

// Result rows can come back in any order, so `places` maps each key to its slot in the page. A row
// whose key was not asked for is ignored, and a slot whose key returns no row keeps what pageOf
// put there.
void TDataSet::readByKeys(TRowCache &into, const qint64 *keys, size_t count)
{
    std::unordered_map<qint64, size_t> places;
    places.reserve(count);
    for (size_t i = 0; i < count; ++i)
        places.emplace(keys[i], i);
    const TKeyedSource &source = m_paged->Source();
    QSqlQuery query = source.Rows(std::vector<qint64>(keys, keys + count));
    mapQueryColumns(query.record(), query.lastQuery());
    // The key column is found through the key field's index in the freshly mapped m_queryColumns.
    const int keyColumn = m_queryColumns[size_t(FieldByName(source.Query().KeyField)->Index())];
    while (NextRow(query)) {
        const auto place = places.find(query.value(keyColumn).toLongLong());
        if (place != places.end())
            readRow(query, m_fields, m_queryColumns, place->second, into, nullptr);
    }
}

void TDataSet::AddSummedField(const TField *field)
{
    // Null and repeated fields are ignored; the list's order is the order of the totals that
    // LoadKeys receives and that Sum asks the source for.
    if (field && !m_summedFields.contains(field))
        m_summedFields.append(field);
}

// Totals arrive in m_summedFields order; an invalid one is left out of m_sums and is computed when
// first asked for.
void TDataSet::LoadKeys(std::unique_ptr<TKeyedSource> source, std::vector<qint64> keys, const QList<QVariant> &sums)
{
    beginReset();
    m_rows.ClearRows();
    m_paged = std::make_unique<TPagedRows>(std::move(source), std::move(keys));
    for (qsizetype i = 0; i < sums.size() && i < m_summedFields.size(); ++i)
        if (sums[i].isValid())
            m_sums.insert(m_summedFields[i]->Index(), sums[i]);
    m_sortText.clear();
    m_active = true;
    setCursor(IsEmpty() ? -1 : 0);
    Q_EMIT reset();
}

qint64 TDataSet::KeyAt(int row) const
{
    // Returns 0 outside paged mode and for a row out of range.
    if (!m_paged || row < 0 || row >= RecordCount())
        return 0;
    return m_paged->Keys()[size_t(row)];
}

const TRowCache &TDataSet::pageOf(int row, size_t *offset) const
{
    // Page and offset come from integer division: if PageRows were 500, row 1234 would be offset
    // 234 on page 2.
    const int page = row / TPagedRows::PageRows;
    *offset = size_t(row % TPagedRows::PageRows);
    if (TRowCache *known = m_paged->Find(page))
        return *known;
    // Reading a page changes only what is held in memory, not what the set shows.
    auto *self = const_cast<TDataSet *>(this);
    const std::vector<qint64> &keys = m_paged->Keys();
    const size_t first = size_t(page) * TPagedRows::PageRows;
    // The last page may be short; it holds only the keys that remain after `first`.
    const size_t count = std::min(size_t(TPagedRows::PageRows), keys.size() - first);
    TRowCache rows = m_rows.EmptyCopy();
    rows.Resize(count);
    const TField *keyField = FieldByName(m_paged->Source().Query().KeyField);
    // The key column is filled from the key list first, so each slot carries its key even before
    // the source rows arrive.
    for (size_t i = 0; i < count; ++i)
        rows.SetValue(i, size_t(keyField->Index()), keyField->Normalize(keys[first + i]));
    // A page that could not be read raises like any failed statement and is not kept:
    // blank rows would pass for stored ones in the grid, the export and the sums.
    self->readByKeys(rows, keys.data() + first, count);
    // The returned reference is the page as kept inside m_paged, not the local copy.
    TRowCache &kept = m_paged->Keep(page, std::move(rows));
    if (m_onCalc) {
        // m_calcQuietly stops SetValueAt, called by the handler, from clearing totals or emitting
        // rowChanged while a view is only reading a page.
        self->m_calcQuietly = true;
        for (size_t i = 0; i < count; ++i)
            self->calcRow(int(first + i));
        self->m_calcQuietly = false;
    }
    return kept;
}

QVariant TDataSet::Sum(const TField &field) const
{
    // In paged mode a cached total is used when there is one; otherwise one statement fetches
    // every listed total plus this field's, and only a total the source could not give falls back
    // to SumRows, which reads every page.
    if (m_paged) {
        const auto known = m_sums.constFind(field.Index());
        if (known != m_sums.constEnd())
            return *known;
        // Every total the list shows, in one statement.
        QList<const TField *> fields = m_summedFields;
        if (!fields.contains(&field))
            fields.append(&field);
        const QList<QVariant> totals = m_paged->Source().Sums(fields);
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (totals[i].isValid())
                m_sums.insert(fields[i]->Index(), totals[i]);
        if (totals[fields.indexOf(&field)].isValid())
            return m_sums.value(field.Index());
    }
    return SumRows(field);
}

QVariant TDataSet::SumRows(const TField &field, const QList<int> *rows) const
{
    // Money and integers add up exactly; a float sum is rounded only when shown.
    qint64 whole = 0;
    double real = 0;
    // With a row list only those rows are summed; otherwise every row is, which in paged mode
    // loads every page.
    const int count = rows ? int(rows->size()) : RecordCount();
    for (int i = 0; i < count; ++i) {
        const QVariant v = ValueAt(rows ? rows->at(i) : i, field.Index());
        // Non-float values are added as qint64 through toLongLong, so cached money and integers
        // add exactly, and a null value counts as 0.
        if (field.Kind() == TFieldKind::Float)
            real += v.toDouble();
        else
            whole += v.toLongLong();
    }
    return field.Kind() == TFieldKind::Float ? QVariant(real) : QVariant(whole);
}

// Keeps the fields and leaves the set active with no rows and no cursor.
void TDataSet::EmptyDataSet()
{
    beginReset();
    endPaging();
    m_rows.ClearRows();
    m_active = true;
    setCursor(-1);
    Q_EMIT reset();
}

void TDataSet::setCursor(int row)
{
    m_recNo = row;
    // bof and eof are both true exactly when there is no current row; any move to a row clears
    // both.
    m_eof = m_bof = (row < 0);
    Q_EMIT currentChanged(row);
}

void TDataSet::SetRecNo(int row)
{
    if (IsEmpty()) {
        setCursor(-1);
        return;
    }
    // Out-of-range rows are clamped: with 5 rows, 9 becomes 4 and -3 becomes 0.
    setCursor(std::clamp(row, 0, RecordCount() - 1));
}

void TDataSet::Next()
{
    // At the last row Next only sets eof, keeping the cursor and sending no signal.
    if (IsEmpty() || m_recNo >= RecordCount() - 1) {
        m_eof = true;
        return;
    }
    setCursor(m_recNo + 1);
}

int TDataSet::IndexOf(const QString &fieldName, const QVariant &value) const
{
    const TField *f = FieldByName(fieldName);
    // The wanted value is normalized like stored values, so an int and its qint64 form compare
    // equal.
    const QVariant wanted = f->Normalize(value);
    if (m_paged) {
        const std::vector<qint64> &keys = m_paged->Keys();
        const TKeyedSource &source = m_paged->Source();
        // For the key field the key list itself is searched, and a null wanted value never
        // matches.
        if (f->FieldName().compare(source.Query().KeyField, Qt::CaseInsensitive) == 0) {
            const auto at = std::find(keys.begin(), keys.end(), wanted.toLongLong());
            return at == keys.end() || wanted.isNull() ? -1 : int(at - keys.begin());
        }
        // For another field the source is asked for matching keys, and the first of them in the
        // current order wins; when it gives no answer, the scan below reads the rows, loading
        // pages as needed.
        if (const auto matching = source.KeysEqual(*f, wanted)) {
            const std::unordered_set<qint64> found(matching->begin(), matching->end());
            for (size_t r = 0; r < keys.size(); ++r)
                if (found.contains(keys[r]))
                    return int(r);
            return -1;
        }
    }
    for (int r = 0; r < RecordCount(); ++r) {
        const QVariant v = ValueAt(r, f->Index());
        // An invalid value matches only an invalid one; valid values must be equal.
        if (v.isValid() == wanted.isValid() && (!v.isValid() || v == wanted))
            return r;
    }
    return -1;
}

bool TDataSet::Locate(const QString &fieldName, const QVariant &value)
{
    const int r = IndexOf(fieldName, value);
    if (r < 0)
        return false;
    setCursor(r);
    return true;
}

void TDataSet::Append() { Insert(RecordCount()); }

void TDataSet::Insert(int row)
{
    m_active = true;
    // Positions are clamped to 0 through RecordCount(), so Insert(-1) inserts at the top.
    row = std::clamp(row, 0, RecordCount());
    Q_EMIT aboutToInsertRow(row);
    if (m_paged) {
        // A paged list inserts a placeholder key 0 and drops its pages and totals, since every
        // later row has shifted.
        m_paged->Keys().insert(m_paged->Keys().begin() + row, 0);
        m_sums.clear();
        forgetPages();
    } else {
        m_rows.InsertRow(size_t(row));
    }
    Q_EMIT rowInserted(row);
    setCursor(row);
}

void TDataSet::AppendRow(Row row)
{
    m_active = true;
    const int r = RecordCount();
    Q_EMIT aboutToInsertRow(r);
    if (m_paged) {
        const TField *keyField = FieldByName(m_paged->Source().Query().KeyField);
        // Only the key is kept in paged mode, taken from the row at the key field's position, or 0
        // when the row is shorter than that.
        m_paged->Keys().push_back(size_t(keyField->Index()) < row.size() ? row[size_t(keyField->Index())].toLongLong() : 0);
        m_sums.clear();
        forgetPages();
    } else {
        m_rows.AppendRow(row);
    }
    calcRow(r);
    Q_EMIT rowInserted(r);
    // The cursor moves to the new row only if there was no current row before.
    if (m_recNo < 0)
        setCursor(0);
}

void TDataSet::LoadRows(std::vector<Row> rows)
{
    // The rows are copied into a fresh cache before the reset, so views keep the old rows until
    // the swap.
    TRowCache cache = m_rows.EmptyCopy();
    for (const Row &r : rows)
        cache.AppendRow(r);
    rows.clear();
    beginReset();
    endPaging();
    m_rows = std::move(cache);
    m_sortText.clear();
    m_active = true;
    setCursor(IsEmpty() ? -1 : 0);
    Q_EMIT reset();
}

// Post recalculates the current row and announces the change; with no cursor it does nothing.
void TDataSet::Post()
{
    if (m_recNo < 0)
        return;
    calcRow(m_recNo);
    Q_EMIT rowChanged(m_recNo);
}

void TDataSet::Delete()
{
    if (m_recNo < 0 || IsEmpty())
        return;
    const int r = m_recNo;
    Q_EMIT aboutToRemoveRow(r);
    if (m_paged) {
        m_paged->Keys().erase(m_paged->Keys().begin() + r);
        m_sums.clear();
        forgetPages();
    } else {
        m_rows.RemoveRow(size_t(r));
    }
    Q_EMIT rowRemoved(r);
    // After a delete the cursor stays at the same position, or moves to the new last row, or goes
    // to -1 when the set is empty.
    setCursor(IsEmpty() ? -1 : std::min(r, RecordCount() - 1));
}

QVariant TDataSet::CurrentValue(int fieldIndex) const { return ValueAt(m_recNo, fieldIndex); }

void TDataSet::SetCurrentValue(int fieldIndex, const QVariant &value)
{
    // Writing needs a current record; reading with CurrentValue instead just gives an invalid
    // value.
    if (m_recNo < 0)
        throw EDatabaseError(QStringLiteral("数据集中没有当前记录"), QString());
    SetValueAt(m_recNo, fieldIndex, value);
}

QVariant TDataSet::ValueAt(int row, int fieldIndex) const
{
    // A bad row or field gives an invalid QVariant; in paged mode, reading a page that fails
    // raises.
    if (row < 0 || row >= RecordCount() || fieldIndex < 0 || size_t(fieldIndex) >= m_fields.size())
        return QVariant();
    if (m_paged) {
        size_t offset = 0;
        const TRowCache &page = pageOf(row, &offset);
        return page.Value(offset, size_t(fieldIndex));
    }
    return m_rows.Value(size_t(row), size_t(fieldIndex));
}

void TDataSet::SetValueAt(int row, int fieldIndex, const QVariant &value)
{
    // Rows out of range are ignored silently; fieldIndex is not range-checked here.
    if (row < 0 || row >= RecordCount())
        return;
    const QVariant normal = m_fields[size_t(fieldIndex)]->Normalize(value);
    if (m_paged) {
        // The database has the row already: the key tells which, the page mirrors it.
        if (m_fields[size_t(fieldIndex)]->FieldName().compare(m_paged->Source().Query().KeyField, Qt::CaseInsensitive) == 0)
            m_paged->Keys()[size_t(row)] = normal.toLongLong();
        size_t offset = 0;
        // pageOf loads the page if needed, and the value is changed only in that kept copy.
        const_cast<TRowCache &>(pageOf(row, &offset)).SetValue(offset, size_t(fieldIndex), normal);
    } else {
        m_rows.SetValue(size_t(row), size_t(fieldIndex), normal);
    }
    if (!m_calcQuietly) {
        m_sums.clear();
        Q_EMIT rowChanged(row);
    }
}

void TDataSet::calcRow(int row)
{
    if (!m_onCalc)
        return;
    // The cursor is moved so that the handler's current-record reads and writes land on `row`; it
    // is restored directly, with no currentChanged signal.
    const int saved = m_recNo;
    m_recNo = row;
    m_onCalc(*this);
    m_recNo = saved;
}

static int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    // Null or invalid values sort before every other value, and two of them are equal.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // The comparison is chosen by the type of `a`; strings and any other type are compared
    // locale-aware as text.
    switch (a.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    case QMetaType::Double:
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    case QMetaType::QDateTime:
        return a.toDateTime() < b.toDateTime() ? -1 : (a.toDateTime() > b.toDateTime() ? 1 : 0);
    case QMetaType::Bool:
        // false sorts before true.
        return int(a.toBool()) - int(b.toBool());
    default:
        return QString::localeAwareCompare(a.toString(), b.toString());
    }
}

void TDataSet::Sort(const QString &sortText)
{
    struct Key {
        int field;
        bool desc;
    };
    std::vector<Key> keys;
    // Sort text is a comma-separated list such as "Name, Date DESC"; an unknown field raises
    // before anything changes.
    const QStringList parts = sortText.split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const TField *f = FieldByName(words[0]);
        // Any second word other than DESC, in any case, means ascending.
        const bool desc = words.size() > 1 && words[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
        keys.push_back({f->Index(), desc});
    }
    m_sortText = sortText;
    // Empty or blank sort text is stored but leaves the rows in their current order.
    if (keys.empty())
        return;
    if (m_paged) {
        // A large list asks the database for its keys in the new order.
        std::vector<RSortField> order;
        order.reserve(keys.size());
        for (const Key &k : keys)
            order.push_back({Field(k.field), k.desc});
        std::vector<qint64> sorted = m_paged->Source().Keys(order);
        // The totals are copied aside because beginReset clears m_sums.
        QHash<int, QVariant> sums = m_sums; // a new order has the same totals
        beginReset();
        m_sums = std::move(sums);
        m_paged->Keys() = std::move(sorted);
        forgetPages();
        setCursor(IsEmpty() ? -1 : 0);
        Q_EMIT reset();
        return;
    }
    beginReset();
    std::vector<int> order(m_rows.RowCount());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // A stable sort keeps rows with equal keys in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (const Key &k : keys) {
            const int c = compareValues(m_rows.Value(size_t(x), size_t(k.field)), m_rows.Value(size_t(y), size_t(k.field)));
            if (c != 0)
                return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    m_rows.Reorder(order);
    setCursor(IsEmpty() ? -1 : 0);
    Q_EMIT reset();
}
