#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDataSet;
class TField;

// One exported column: its title, the data set field it shows, and whether
// a workbook gives it a 合计 (the sum of its exported rows).
struct RExportColumn {
    QString Title;
    int FieldIndex = -1;
    bool Summed = false;
};
using RExportColumns = QList<RExportColumn>;

// What every export writes: titles, then the display texts of every record
// (none when the data set is closed). Reading goes by position, so the data
// set's cursor never moves.
class TExportTable {
public:
    TExportTable(const TDataSet *dataSet, RExportColumns columns);
    // Only the records `rows` (data set rows, in this order): what a filtered list shows.
    TExportTable(const TDataSet *dataSet, RExportColumns columns, QList<int> rows);
    int ColumnCount() const { return int(m_columns.size()); }
    int RowCount() const;
    QString Title(int column) const { return m_columns[column].Title; }
    QString Cell(int row, int column) const;
    // The field of a column (null when there is none), the cached value of a cell.
    const TField *Field(int column) const;
    QVariant Value(int row, int column) const;
    bool Summed(int column) const { return m_columns[column].Summed; }
    // The workbook's title row: the report's name and the condition of its rows.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }

private:
    const TDataSet *m_dataSet;
    QString m_caption;
    RExportColumns m_columns;
    QList<int> m_rows;
    bool m_allRows = true;
};

// Writers of export files. Text files are GBK with "\r\n" line ends; a file
// that cannot be written raises EZoError with the reason. Text cells that a
// spreadsheet would run as a formula are written after an apostrophe
// (SpreadsheetText); number, money and date columns are written as they are.
namespace ExportWriters {
// Each value followed by `separator` (the tab of .txt and .xls text). Tabs
// and line breaks inside values become one blank so that columns stay in place.
void WriteDelimited(const TExportTable &table, const QString &path, QChar separator = u'\t');
// Comma-separated values as RFC 4180 has them: a value holding a comma,
// quote or line break is quoted, its quotes doubled.
void WriteCsv(const TExportTable &table, const QString &path);
// An HTML table, one row per record; titles and values are escaped.
void WriteHtml(const TExportTable &table, const QString &path);
// An .xlsx workbook, one sheet: the caption as a title row (when there is
// one), the column titles (kept in view while scrolling), numbers and dates as
// numbers in the column's display format, texts as texts, a 合计 row under
// the summed columns, and columns wide enough for their texts.
void WriteXlsx(const TExportTable &table, const QString &path);
// The Excel number format that shows a value as `field` shows it.
QString ExcelFormat(const TField &field);

// Helpers shared with other writers.
QString HtmlEscaped(const QString &text);
QString CsvField(const QString &text);
// Whether CsvField() quotes the text.
bool CsvNeedsQuotes(QStringView text);
// One CSV record: the fields joined by commas, ended by "\r\n".
QString CsvLine(const QStringList &cells);
} // namespace ExportWriters
