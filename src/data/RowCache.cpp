/*
 * Implements the column-wise row cache. Each field kind gets a column object that keeps its values
 * unboxed with a separate NULL flag, or as plain QVariants as a fallback. TRowCache passes every
 * row operation on to all columns and keeps the shared row count, so the columns stay the same
 * length. When a typed column refuses a value, SetValue swaps that column for a variant column
 * holding the same values, so the value reads back exactly as stored.
 */
#include "data/RowCache.h"
#include <QDateTime>
#include <QString>

// Every method takes row positions that the caller must keep within the column's length; nothing
// here checks bounds.
class TRowCache::Column {
public:
    virtual ~Column() = default;
    virtual QVariant Value(size_t row) const = 0;
    // False when the value is of another type than this column keeps.
    virtual bool SetValue(size_t row, const QVariant &value) = 0;
    virtual void Insert(size_t at) = 0;
    virtual void Remove(size_t at) = 0;
    virtual void Resize(size_t rows) = 0;
    virtual void Reorder(const std::vector<int> &order) = 0;
};

namespace {

template <class T>
class TTypedColumn final : public TRowCache::Column {
public:
    QVariant Value(size_t row) const override { return m_null[row] ? QVariant() : QVariant::fromValue(m_values[row]); }

    // An invalid QVariant is the cache's NULL. Any other value must have exactly T's meta type: an
    // int QVariant given to a qint64 column is refused, and the cache then boxes the column.
    bool SetValue(size_t row, const QVariant &value) override
    {
        if (!value.isValid()) {
            m_values[row] = T();
            m_null[row] = true;
            return true;
        }
        // A typed null (isValid but isNull) is not a NULL of the cache: keep it boxed.
        if (value.metaType() != QMetaType::fromType<T>() || value.isNull())
            return false;
        m_values[row] = *static_cast<const T *>(value.constData());
        m_null[row] = false;
        return true;
    }

    void Insert(size_t at) override
    {
        // push_back avoids shifting elements; the middle insert below moves every later value one
        // place.
        if (at == m_values.size()) { // appending, the common case while loading
            m_values.emplace_back();
            m_null.push_back(true);
            return;
        }
        m_values.insert(m_values.begin() + std::ptrdiff_t(at), T());
        m_null.insert(m_null.begin() + std::ptrdiff_t(at), true);
    }

    void Remove(size_t at) override
    {
        m_values.erase(m_values.begin() + std::ptrdiff_t(at));
        m_null.erase(m_null.begin() + std::ptrdiff_t(at));
    }

    void Resize(size_t rows) override
    {
        m_values.resize(rows);
        m_null.resize(rows, true);
    }

    // The column ends with order.size() rows, so the cache's row count only stays right when order
    // holds one entry per row.
    void Reorder(const std::vector<int> &order) override
    {
        std::vector<T> values;
        std::vector<bool> null;
        values.reserve(order.size());
        null.reserve(order.size());
        for (int from : order) {
            values.push_back(std::move(m_values[size_t(from)]));
            null.push_back(m_null[size_t(from)]);
        }
        m_values = std::move(values);
        m_null = std::move(null);
    }

private:
    std::vector<T> m_values;
    std::vector<bool> m_null;
};

// The fallback: any QVariant, NULL being the invalid one.
class TVariantColumn final : public TRowCache::Column {
public:
    QVariant Value(size_t row) const override { return m_values[row]; }
    bool SetValue(size_t row, const QVariant &value) override
    {
        m_values[row] = value;
        return true;
    }
    void Insert(size_t at) override { m_values.insert(m_values.begin() + std::ptrdiff_t(at), QVariant()); }
    void Remove(size_t at) override { m_values.erase(m_values.begin() + std::ptrdiff_t(at)); }
    void Resize(size_t rows) override { m_values.resize(rows); }
    void Reorder(const std::vector<int> &order) override
    {
        std::vector<QVariant> values;
        values.reserve(order.size());
        for (int from : order)
            values.push_back(std::move(m_values[size_t(from)]));
        m_values = std::move(values);
    }

private:
    std::vector<QVariant> m_values;
};

// Integer and Currency share the qint64 column. Kinds not listed here, and a value of a type a
// column does not hold, end up as QVariants.
std::unique_ptr<TRowCache::Column> makeColumn(TFieldKind kind)
{
    switch (kind) {
    case TFieldKind::Integer:
    case TFieldKind::Currency:
        return std::make_unique<TTypedColumn<qint64>>();
    case TFieldKind::Float:
        return std::make_unique<TTypedColumn<double>>();
    case TFieldKind::DateTime:
        return std::make_unique<TTypedColumn<QDateTime>>();
    case TFieldKind::String:
    case TFieldKind::WideString:
    case TFieldKind::Memo:
        return std::make_unique<TTypedColumn<QString>>();
    default:
        return std::make_unique<TVariantColumn>();
    }
}

} // namespace

TRowCache::TRowCache() = default;
TRowCache::~TRowCache() = default;
TRowCache::TRowCache(TRowCache &&) noexcept = default;
TRowCache &TRowCache::operator=(TRowCache &&) noexcept = default;

// Rebuilds the columns from the kinds alone, so a column that SetValue turned into QVariants
// becomes typed again.
TRowCache TRowCache::EmptyCopy() const
{
    TRowCache copy;
    for (TFieldKind kind : m_kinds)
        copy.AddColumn(kind);
    return copy;
}

void TRowCache::AddColumn(TFieldKind kind)
{
    m_kinds.push_back(kind);
    m_columns.push_back(makeColumn(kind));
    // A column added to a cache that already has rows is padded to the same length with NULLs.
    m_columns.back()->Resize(m_rowCount);
}

void TRowCache::ClearColumns()
{
    m_kinds.clear();
    m_columns.clear();
    // With no columns left there are no rows either, so the count is reset to keep it matching the
    // columns.
    m_rowCount = 0;
}

// Going through EmptyCopy also drops any boxed columns and returns them to their typed form.
void TRowCache::ClearRows() { *this = EmptyCopy(); }

void TRowCache::InsertRow(size_t at)
{
    for (auto &c : m_columns)
        c->Insert(at);
    ++m_rowCount;
}

void TRowCache::Resize(size_t rows)
{
    for (auto &c : m_columns)
        c->Resize(rows);
    m_rowCount = rows;
}

void TRowCache::AppendRow(const Row &row)
{
    // r is the index of the new row: with 3 rows cached, r is 3 and the count becomes 4. Resize
    // fills the row with NULLs first, so values missing from row stay NULL, and values beyond the
    // last column are ignored.
    const size_t r = m_rowCount++;
    for (auto &c : m_columns)
        c->Resize(m_rowCount);
    for (size_t i = 0; i < row.size() && i < m_columns.size(); ++i)
        SetValue(r, i, row[i]);
}

void TRowCache::RemoveRow(size_t at)
{
    for (auto &c : m_columns)
        c->Remove(at);
    // at must be a valid row; the count is lowered without a check.
    --m_rowCount;
}

// The row count is left as it is, on the assumption that order has one entry per row.
void TRowCache::Reorder(const std::vector<int> &order)
{
    for (auto &c : m_columns)
        c->Reorder(order);
}

QVariant TRowCache::Value(size_t row, size_t column) const { return m_columns[column]->Value(row); }

// Boxing copies every row's current value into a new variant column before storing the refused
// one. For example, a QString stored into a qint64 column turns all of that column's rows into
// QVariants holding the same numbers and NULLs.
void TRowCache::SetValue(size_t row, size_t column, const QVariant &value)
{
    if (m_columns[column]->SetValue(row, value))
        return;
    auto boxed = std::make_unique<TVariantColumn>();
    boxed->Resize(m_rowCount);
    for (size_t r = 0; r < m_rowCount; ++r)
        boxed->SetValue(r, m_columns[column]->Value(r));
    boxed->SetValue(row, value);
    m_columns[column] = std::move(boxed);
}
