/*
 * Exposes a TDataSet to Qt views and filters it. TRecordSetModel turns the data set's reset,
 * insert, remove and change signals into model notifications. It reads cells through storedValue,
 * which reports a read failure once as a queued exception. TRecordFilterModel accepts rows whose
 * formatted value contains a keyword. For a paged set it asks the source for the matching keys
 * once per load, and tests row by row when the source gives none.
 */
#include "data/RecordSetModel.h"
#include "data/Exceptions.h"
#include "data/KeyedSource.h"
#include <QDebug>

TRecordSetModel::TRecordSetModel(TDataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_dataSet(dataSet) { connectDataSet(); }

void TRecordSetModel::SetDataSet(TDataSet *dataSet)
{
    beginResetModel();
    // Drops every connection from the old data set to this model, so its signals no longer reach
    // here once the new one is hooked up.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    connectDataSet();
    endResetModel();
}

void TRecordSetModel::connectDataSet()
{
    if (!m_dataSet)
        return;
    // The flag pairs one data set reset with one beginResetModel. A second aboutToReset before
    // reset is ignored, which keeps begin and end balanced.
    connect(m_dataSet, &TDataSet::aboutToReset, this, [this] {
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(m_dataSet, &TDataSet::reset, this, [this] {
        // A fresh read lets the next read failure be reported again.
        m_readFailed = false;
        if (m_resetting) {
            m_resetting = false;
            endResetModel();
        }
    });
    connect(m_dataSet, &TDataSet::aboutToInsertRow, this, [this](int row) {
        // While set, rowChanged for the row being inserted is held back until rowInserted ends the
        // insertion.
        m_inserting = true;
        beginInsertRows({}, row, row);
    });
    connect(m_dataSet, &TDataSet::rowInserted, this, [this] {
        m_inserting = false;
        endInsertRows();
    });
    connect(m_dataSet, &TDataSet::aboutToRemoveRow, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_dataSet, &TDataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(m_dataSet, &TDataSet::rowChanged, this, [this](int row) {
        // Calculated fields of a row being added or re-read are filled in
        // before the views hear of it.
        if (!m_resetting && !m_inserting && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(m_dataSet, &TDataSet::fieldsChanged, this, [this] {
        if (columnCount() > 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
    // When the data set is destroyed, the views are reset so they ask for their rows again.
    connect(m_dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

TField *TRecordSetModel::FieldAt(int column) const
{
    // Null for a column outside the fields or when there is no data set; data() and headerData()
    // rely on this check.
    if (!m_dataSet || column < 0 || column >= m_dataSet->FieldCount())
        return nullptr;
    return m_dataSet->Field(column);
}

int TRecordSetModel::ColumnOf(const QString &fieldName) const
{
    const TField *f = m_dataSet ? m_dataSet->FindField(fieldName) : nullptr;
    return f ? f->Index() : -1;
}

int TRecordSetModel::rowCount(const QModelIndex &parent) const
{
    // No rows while a reset is under way, so views do not read rows that are being replaced.
    if (parent.isValid() || !m_dataSet || m_resetting)
        return 0;
    return m_dataSet->RecordCount();
}

int TRecordSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet)
        return 0;
    return m_dataSet->FieldCount();
}

QVariant TRecordSetModel::data(const QModelIndex &index, int role) const
{
    const TField *f = FieldAt(index.column());
    if (!f || index.row() < 0 || index.row() >= m_dataSet->RecordCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return f->FormatValue(storedValue(index));
    case Qt::EditRole:
        return storedValue(index);
    case Qt::TextAlignmentRole:
        // Numeric fields align right, all others left.
        return f->IsNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Views ask while they paint, where a failure cannot be shown: the cell stays empty and
// the failure goes, once until the list is read again, to the boundary that shows errors
// when the event loop comes back.
QVariant TRecordSetModel::storedValue(const QModelIndex &index) const
{
    // Only EDatabaseError is caught; any other exception goes on to the caller.
    try {
        return m_dataSet->ValueAt(index.row(), index.column());
    } catch (const EDatabaseError &e) {
        // The flag is changed in a const method, so it is mutable. The data set's reset clears it,
        // so only the first failure per read is reported.
        if (!m_readFailed) {
            m_readFailed = true;
            // The lambda rethrows a copy of e once the event loop runs again, outside painting.
            // The const_cast only supplies invokeMethod with a non-const context object.
            QMetaObject::invokeMethod(
                const_cast<TRecordSetModel *>(this), [e] { throw e; }, Qt::QueuedConnection);
        }
        return {};
    }
}

QVariant TRecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Vertical)
        return section < rowCount() ? QVariant(section + 1) : QVariant();
    const TField *f = FieldAt(section);
    return f ? f->DisplayLabel() : QVariant();
}

// ---- filter ----

TRecordFilterModel::TRecordFilterModel(TRecordSetModel *source, QObject *parent) : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    // With dynamic filtering, rows are tested again as the source model changes.
    setDynamicSortFilter(true);
}

void TRecordFilterModel::SetKeyword(const QString &fieldName, const QString &keyword)
{
    m_fieldName = fieldName;
    m_keyword = keyword;
    // Clears the load count the cached keys were taken for, so matchingKeys asks the source again
    // for the new keyword.
    m_matchingFor = 0;
    invalidateFilter();
}

bool TRecordFilterModel::Filtering() const
{
    const TDataSet *ds = m_source->DataSet();
    // A filter on a field the data set lacks counts as no filter, so every row is shown.
    return !m_keyword.isEmpty() && ds && ds->FindField(m_fieldName);
}

bool TRecordFilterModel::Accepts(int row) const
{
    if (!Filtering())
        return true;
    const TDataSet *ds = m_source->DataSet();
    // Keys exist only for a paged set whose source could answer. Otherwise each row's formatted
    // value is searched, ignoring case.
    if (const auto &keys = matchingKeys())
        return keys->contains(ds->KeyAt(row));
    const TField *f = ds->FindField(m_fieldName);
    return f->FormatValue(ds->ValueAt(row, f->Index())).contains(m_keyword, Qt::CaseInsensitive);
}

const std::optional<std::unordered_set<qint64>> &TRecordFilterModel::matchingKeys() const
{
    const TDataSet *ds = m_source->DataSet();
    // An unpaged set holds all rows in memory, so it is filtered by value and keeps no keys.
    if (!ds->Paged()) {
        m_matching.reset();
        m_matchingFor = 0;
        return m_matching;
    }
    // The keys are kept for one load. A different LoadCount, after the list is read again, asks
    // the source afresh.
    if (m_matchingFor == ds->LoadCount())
        return m_matching;
    m_matchingFor = ds->LoadCount();
    m_matching.reset();
    try {
        // The source may give no answer. Then m_matching stays empty and Accepts tests row by row.
        if (const auto keys = ds->Source()->KeysContaining(*ds->FindField(m_fieldName), m_keyword))
            m_matching.emplace(keys->begin(), keys->end());
    } catch (const EDatabaseError &e) {
        // Asked while the views lay out their rows: reading the rows themselves still tells.
        qWarning().noquote() << "filter not asked of the database:" << e.Message();
    }
    return m_matching;
}

QVariant TRecordFilterModel::Sum(const TField &field) const
{
    const TDataSet *ds = m_source->DataSet();
    if (!Filtering())
        return ds->Sum(field);
    // A paged set asks the source for the filtered total. An invalid result falls back to summing
    // the shown rows.
    if (ds->Paged()) {
        const QVariant total = ds->Source()->Sum(field, ds->FindField(m_fieldName), m_keyword);
        if (total.isValid())
            return total;
    }
    // ShownRows maps each visible row back to its source row, so SumRows adds only the rows that
    // pass the filter.
    const QList<int> shown = ShownRows();
    return ds->SumRows(field, &shown);
}

bool TRecordFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const { return Accepts(sourceRow); }

QList<int> TRecordFilterModel::ShownRows() const
{
    QList<int> rows;
    const int n = rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.append(RecordOf(r));
    return rows;
}

int TRecordFilterModel::ShownRowOf(int row) const
{
    // Rows outside the source give -1. A row that is filtered out maps to an invalid index, whose
    // row() is also -1.
    if (row < 0 || row >= m_source->rowCount())
        return -1;
    return mapFromSource(m_source->index(row, 0)).row();
}

int TRecordFilterModel::RecordOf(int shownRow) const { return mapToSource(index(shownRow, 0)).row(); }
