#pragma once
#include "data/DataSet.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <optional>
#include <unordered_set>

// A table model over a data set's cached rows: one column per field, in
// field order (views hide the invisible ones). The model follows every
// change of the cache as Qt's model contract wants it (announced before,
// finished after); it never touches the database.
class TRecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TRecordSetModel(TDataSet *dataSet, QObject *parent = nullptr);

    TDataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(TDataSet *dataSet);
    TField *FieldAt(int column) const;
    int ColumnOf(const QString &fieldName) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void connectDataSet();
    QVariant storedValue(const QModelIndex &index) const;
    QPointer<TDataSet> m_dataSet;
    mutable bool m_readFailed = false; // a failed read has been handed on
    bool m_resetting = false;
    bool m_inserting = false;
};

// The rows of a record set model that pass a keyword filter: a record whose
// field shows the keyword (in any case) passes; without a keyword every
// record does. Rows keep the data set's order.
class TRecordFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TRecordFilterModel(TRecordSetModel *source, QObject *parent = nullptr);

    void SetKeyword(const QString &fieldName, const QString &keyword);
    bool Filtering() const;
    // Whether the data set's record `row` passes the filter.
    bool Accepts(int row) const;
    // The data set's records that pass, in the order they are shown.
    QList<int> ShownRows() const;
    // The shown position of a data set record, -1 when it is filtered out.
    int ShownRowOf(int row) const;
    int RecordOf(int shownRow) const;
    // The total of a numeric field over the rows shown (see TDataSet::Sum).
    QVariant Sum(const TField &field) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    // A large list's rows that pass, by key, asked of the database once per filter and
    // list; nothing when only reading every row can tell.
    const std::optional<std::unordered_set<qint64>> &matchingKeys() const;

    TRecordSetModel *m_source;
    QString m_fieldName;
    QString m_keyword;
    mutable std::optional<std::unordered_set<qint64>> m_matching;
    mutable quint64 m_matchingFor = 0; // the list's load count the keys belong to, 0 for none
};
