#pragma once
#include "data/FieldRules.h"
#include "maintenance/Workbook.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// A field an importer can fill, with the label the user sees.
struct TImportField {
    QString Name;
    QString Label;
};

// The common part of the importers: the target fields, the rows prepared from
// a sheet (kept in memory until SaveAll), and for each row the notes on names
// that matched nothing. Derived importers convert and store the values.
class TImporter {
public:
    virtual ~TImporter() = default;

    virtual QList<TImportField> ListFields() const = 0;
    // Stores a source value into a field of a prepared row; raises EConvertError
    // with the reason when the field cannot take it.
    virtual void AssignValue(int row, const QString &field, const QVariant &value) = 0;
    // A field of a prepared row as the confirmation list shows it.
    virtual QVariant Value(int row, const QString &field) const = 0;
    // Saves the prepared rows in one transaction; rows with notes are left out
    // when `skipNoted` is set. Returns the number of rows saved.
    virtual int SaveAll(bool skipNoted) = 0;

    // For each target field the source column of the same title (empty when none).
    QStringList AutoMap(const QStringList &columns) const;
    // Replaces the prepared rows with the sheet's non-blank rows. `mapping`
    // holds a source column name (or nothing) per target field. A required
    // field without a column refuses the sheet before any row. Every value a
    // field cannot take, every empty required cell and every record that
    // breaks the field rules is listed in one EConvertError naming the
    // sheet, row, column and value; the rows are then empty again.
    void Prepare(const TSheetTable &sheet, const QStringList &mapping, const std::function<void(int done, int total)> &progress = {});

    int Count() const { return int(m_sheetRows.size()); }
    int SheetRow(int row) const { return m_sheetRows.value(row); }
    QStringList Notes(int row) const { return m_notes.value(row); }
    // Rows that carry notes, as "第 N 行: note; note" lines.
    QStringList NotedRows() const;
    void RemoveRows(QList<int> rows);
    void Clear();

protected:
    // The fields a row cannot do without (by name).
    virtual QStringList requiredFields() const = 0;
    // The first field rule a prepared row breaks, if any.
    virtual std::optional<FieldRules::RBreach> checkRecord(int row) const = 0;
    // Stores a source value into one field of a prepared row.
    using TFieldSetter = std::function<void(int row, const QVariant &value)>;
    // The setter of a field, found once for a whole sheet instead of once per
    // cell; by default AssignValue with the field's name.
    virtual TFieldSetter setterOf(const QString &field)
    {
        return [this, field](int row, const QVariant &value) { AssignValue(row, field, value); };
    }
    virtual void reserveRecords(qsizetype) {}
    virtual void appendRecord() = 0;
    virtual void removeRecord(int row) = 0;
    virtual void clearRecords() = 0;
    void addNote(int row, const QString &note) { m_notes[row].append(note); }
    // Forgets the notes about one field ("资产分类“…”不存在") when a new value is stored into it.
    void dropNotes(int row, const QString &what)
    {
        m_notes[row].removeIf([&what](const QString &note) { return note.startsWith(what + u'“'); });
    }

private:
    QList<int> m_sheetRows;
    QList<QStringList> m_notes;
};

// Value conversions shared by the importers; each raises EConvertError with the reason.
namespace ImportValue {
QString Text(const QVariant &v);
std::optional<int> Integer(const QVariant &v);
// A whole percentage, as a number or as the list shows it ("5%").
std::optional<int> Percent(const QVariant &v);
std::optional<double> Number(const QVariant &v);
std::optional<TMoney> Amount(const QVariant &v);
std::optional<QDateTime> DateTime(const QVariant &v);
} // namespace ImportValue
