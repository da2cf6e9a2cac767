#pragma once
#include "data/Field.h"
#include "data/RowCache.h"
#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QSqlRecord;
class TKeyedSource;
class TPagedRows;

// A client-side table: declared fields, cached rows and a cursor. Changes
// made here stay in memory; the owner writes the database with explicit SQL
// and mirrors the change here (the grids follow through the signals).
class TDataSet : public QObject {
    Q_OBJECT
public:
    using Row = TRowCache::Row;

    explicit TDataSet(QObject *parent = nullptr);
    ~TDataSet() override;

    // Fields
    TField *AddField(TFieldKind kind, const QString &name);
    int FieldCount() const { return int(m_fields.size()); }
    TField *Field(int index) const { return m_fields[size_t(index)].get(); }
    TField *FindField(const QString &name) const;
    // Throws EDatabaseError when the set has no such field.
    TField *FieldByName(const QString &name) const;
    QList<TField *> Fields() const;
    // Fires when labels, visibility or widths of fields change.
    void NotifyFieldsChanged() { Q_EMIT fieldsChanged(); }

    // Calculated fields are filled by this handler for the current row.
    void SetOnCalcFields(std::function<void(TDataSet &)> handler) { m_onCalc = std::move(handler); }

    // Rows
    bool Active() const { return m_active; }
    void SetActive(bool active);
    void Close() { SetActive(false); }
    // Replaces the rows with the result of an executed query. Without declared
    // fields the columns of the result become the fields.
    void LoadFromQuery(QSqlQuery &query);
    // The same, unless the query gives more than maxRows rows: then false, with the rows as they were.
    bool LoadFromQuery(QSqlQuery &query, int maxRows);
    // Called every thousand rows while a long result is read, so that the
    // program can repaint its windows: the data context's ticker.
    static std::function<void()> LoadTicker();
    void EmptyDataSet();
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }

    // Large lists (longer than LargeListRows(); TCachedQuery decides) keep only their keys,
    // in the order shown, and read full rows a page at a time as they are asked for, while
    // their sorts, sums and look-ups are asked of the database. Whoever reads the rows sees
    // no difference. Replaces the rows; the fields stay.
    // `sums` are the totals of SummedFields() read with the keys (invalid when not known).
    void LoadKeys(std::unique_ptr<TKeyedSource> source, std::vector<qint64> keys, const QList<QVariant> &sums = {});
    // The fields whose totals are shown (footers): a large list adds them up as it reads its keys.
    void AddSummedField(const TField *field);
    const QList<const TField *> &SummedFields() const { return m_summedFields; }
    bool Paged() const { return bool(m_paged); }
    // Where a large list reads its rows; null for a list held whole.
    const TKeyedSource *Source() const;
    // The key of a row of a large list, without reading the row.
    qint64 KeyAt(int row) const;
    static int LargeListRows();
    // Tests make small lists large with a low figure.
    static void SetLargeListRows(int rows);
    // The total of a numeric field over every row: money in ten-thousandths and integers as
    // qint64, floats as double. A large list asks the database.
    QVariant Sum(const TField &field) const;
    // The same read from the rows themselves, of the given rows only when they are given.
    QVariant SumRows(const TField &field, const QList<int> *rows = nullptr) const;
    // Grows each time the rows are replaced or reordered.
    quint64 LoadCount() const { return m_loadCount; }

    // Cursor
    int RecNo() const { return m_recNo; }
    void SetRecNo(int row);
    // No current record (Eof and Bof), as in an empty set; First() or SetRecNo() ends it.
    void ClearCurrent() { setCursor(-1); }
    void First() { SetRecNo(0); }
    void Last() { SetRecNo(RecordCount() - 1); }
    void Next();
    bool Eof() const { return m_eof || IsEmpty(); }
    bool Bof() const { return m_bof || IsEmpty(); }

    // Moves to the first row whose field equals value (texts compare exactly); false when none.
    bool Locate(const QString &fieldName, const QVariant &value);
    int IndexOf(const QString &fieldName, const QVariant &value) const;

    // Editing the cache
    void Append();        // a new empty row at the end becomes current
    void Insert(int row); // a new empty row at `row` becomes current
    void Post();          // recalculates the current row and tells the views
    void Delete();        // removes the current row
    void SetCurrentValue(int fieldIndex, const QVariant &value);
    QVariant CurrentValue(int fieldIndex) const;
    QVariant ValueAt(int row, int fieldIndex) const;
    void SetValueAt(int row, int fieldIndex, const QVariant &value);
    // Appends a finished row (values in field order, already in cache form: money as
    // Currency) without cursor moves: the fast path for bulk fills.
    void AppendRow(Row row);
    // Replaces all rows at once (values already in cache form, calculated fields
    // included) with one reset for the views: the path of computed tables.
    void LoadRows(std::vector<Row> rows);

    // Client-side sort: "Code, Name DESC" style; an empty text keeps the order.
    void Sort(const QString &sortText);
    QString SortText() const { return m_sortText; }

Q_SIGNALS:
    void aboutToReset();
    void reset();
    // Each row change is announced before it is made and reported after it.
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    void fieldsChanged();

private:
    void calcRow(int row);
    void beginReset();
    void mapQueryColumns(const QSqlRecord &record, const QString &sql);
    // Reads the full rows of `count` keys into the first rows of `into`, in the keys' order.
    void readByKeys(TRowCache &into, const qint64 *keys, size_t count);
    // The rows of a large list's page holding `row` (read now when it is not in memory).
    const TRowCache &pageOf(int row, size_t *offset) const;
    void endPaging();
    // Replaces the rows with these, read whole, and fills their calculated fields.
    void takeRows(TRowCache rows);
    // Rows of a large list moved: the pages read so far no longer fit.
    void forgetPages();
    void setCursor(int row);

    std::vector<std::unique_ptr<TField>> m_fields;
    TRowCache m_rows;
    std::unique_ptr<TPagedRows> m_paged;
    bool m_calcQuietly = false;
    QList<const TField *> m_summedFields;
    mutable QHash<int, QVariant> m_sums; // a large list's totals by field index, until its rows change
    quint64 m_loadCount = 1;
    std::vector<int> m_queryColumns;
    std::function<void(TDataSet &)> m_onCalc;
    QString m_sortText;
    int m_recNo = -1;
    bool m_active = false;
    bool m_fieldsFromQuery = false;
    bool m_eof = true;
    bool m_bof = true;
};
