/*
 * Writes a TExportTable as delimited text, CSV, HTML or an xlsx workbook. TExportTable reads cells
 * by position, either every record of the data set or a given list of data set rows. The three
 * text writers build the whole text through eachLine (the title line, then one line per row) and
 * encode it to GBK in one write. WriteXlsx walks the same table itself, placing typed cells,
 * summing the summed columns and measuring column widths as it goes.
 */
#include "reports/ExportWriters.h"
#include "app/Gbk.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/Money.h"
#include "data/OutputFile.h"
#include "data/SpreadsheetText.h"
#include "reportengine/XlsxSheet.h"
#include <QFile>
#include <QRegularExpression>

TExportTable::TExportTable(const TDataSet *dataSet, RExportColumns columns) : m_dataSet(dataSet), m_columns(std::move(columns)) {}

TExportTable::TExportTable(const TDataSet *dataSet, RExportColumns columns, QList<int> rows)
    : m_dataSet(dataSet), m_columns(std::move(columns)), m_rows(std::move(rows)), m_allRows(false)
{
}

int TExportTable::RowCount() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    // A missing or closed data set counts as having no rows.
    return m_allRows ? m_dataSet->RecordCount() : int(m_rows.size());
}

const TField *TExportTable::Field(int column) const
{
    const int f = m_columns[column].FieldIndex;
    // A FieldIndex outside the data set's fields, the default -1 included, gives no field, so that
    // column's cells come out empty.
    return f < 0 || f >= m_dataSet->FieldCount() ? nullptr : m_dataSet->Field(f);
}

QVariant TExportTable::Value(int row, int column) const
{
    const TField *f = Field(column);
    // With a row list, row r reads the record m_rows[r]: rows {5, 2} make row 0 read record 5 and
    // row 1 record 2.
    return f ? m_dataSet->ValueAt(m_allRows ? row : m_rows[row], f->Index()) : QVariant();
}

QString TExportTable::Cell(int row, int column) const
{
    const TField *f = Field(column);
    return f ? f->FormatValue(Value(row, column)) : QString();
}

namespace ExportWriters {

namespace {

void writeGbkFile(const QString &path, const QString &text) { OutputFile::Write(path, Gbk::Encode(text)); }

QString flattened(QString text)
{
    // Each tab, CR or LF becomes one blank on its own, so "a\r\nb" gives "a  b" with two blanks.
    for (QChar &c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

bool numericColumn(const TExportTable &table, int column)
{
    const TField *f = table.Field(column);
    return f && f->IsNumeric();
}

// Every line of a table: the titles, then the rows. With `defused`, text
// cells that would run as formulas come after an apostrophe.
template <typename Line>
QString eachLine(const TExportTable &table, Line line, bool defused = false)
{
    // Only cells of non-numeric columns go through Defused; titles are always treated as text.
    const auto text = [&](const QString &cell, bool numeric) { return defused && !numeric ? SpreadsheetText::Defused(cell) : cell; };
    QString lines;
    QStringList cells;
    for (int c = 0; c < table.ColumnCount(); ++c)
        cells.append(text(table.Title(c), false));
    lines += line(cells);
    for (int r = 0; r < table.RowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < table.ColumnCount(); ++c)
            cells.append(text(table.Cell(r, c), numericColumn(table, c)));
        lines += line(cells);
    }
    return lines;
}

// Columns in characters of the default font: a CJK character takes two.
double textWidth(const QString &text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2.1 : 1.1;
    return width;
}

const QString CRLF = QStringLiteral("\r\n");

} // namespace

QString HtmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

bool CsvNeedsQuotes(QStringView text)
{
    const auto special = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    // Only comma, quote, CR and LF call for quotes; leading or trailing blanks do not.
    return std::any_of(text.begin(), text.end(), special);
}

QString CsvField(const QString &text)
{
    if (!CsvNeedsQuotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    // For example a"b,c becomes "a""b,c".
    return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList &cells)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields.append(CsvField(cell));
    return fields.join(u',') + CRLF;
}

void WriteDelimited(const TExportTable &table, const QString &path, QChar separator)
{
    writeGbkFile(path, eachLine(
                           table,
                           [&](const QStringList &cells) {
                               QString line;
                               for (const QString &cell : cells)
                                   line += flattened(cell) + separator;
                               return line + CRLF;
                           },
                           true));
}

// CsvLine builds each line, with defusing on, so quoting applies to the already defused text.
void WriteCsv(const TExportTable &table, const QString &path) { writeGbkFile(path, eachLine(table, CsvLine, true)); }

void WriteHtml(const TExportTable &table, const QString &path)
{
    QString text = QStringLiteral("<html>\r\n<head>\r\n<title></title>\r\n</head>\r\n<body>\r\n<table>\r\n");
    text += eachLine(table, [](const QStringList &cells) {
        QString row = QStringLiteral("<tr>") + CRLF;
        for (const QString &cell : cells)
            row += QStringLiteral("<td nowrap>") + HtmlEscaped(cell) + QStringLiteral("&nbsp;</td>") + CRLF;
        return row + QStringLiteral("</tr>") + CRLF;
    });
    text += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    writeGbkFile(path, text);
}

QString ExcelFormat(const TField &field)
{
    QString format = field.DisplayFormat();
    switch (field.Kind()) {
    case TFieldKind::DateTime: {
        if (format.isEmpty())
            return QStringLiteral("yyyy-mm-dd");
        // Minutes are "n" in the display formats, "m" after an hour in Excel's.
        return format.replace(u'n', u'm').replace(u'N', u'm');
    }
    case TFieldKind::Currency:
        if (format.isEmpty())
            return QStringLiteral("#,##0.00");
        break;
    case TFieldKind::Integer:
    case TFieldKind::Float:
        if (format.isEmpty())
            return QString();
        break;
    default:
        // Text and other kinds get no number format.
        return QString();
    }
    // ",0.00": thousands grouped; "0.##": optional decimals, which Excel would
    // show as a trailing point on whole numbers, so General shows them.
    if (format.startsWith(u','))
        format = QStringLiteral("#,##") + format.mid(1);
    static const QRegularExpression optionalDecimals(QStringLiteral("^0\\.#+"));
    format.replace(optionalDecimals, QStringLiteral("General"));
    return format;
}

void WriteXlsx(const TExportTable &table, const QString &path)
{
    TXlsxSheet sheet(path);
    using Look = TXlsxSheet::Look;
    int row = 0;
    // With a caption the titles go on row 1 and data starts on row 2; without one, titles are on
    // row 0.
    if (!table.Caption().isEmpty())
        sheet.PutText(row++, 0, table.Caption(), Look::Title);
    QList<double> widths;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        sheet.PutText(row, c, table.Title(c), Look::Bold);
        widths.append(textWidth(table.Title(c)));
    }
    // The frozen count is the number of rows above the data: 1 without a caption, 2 with one.
    sheet.FreezeRows(++row);
    QList<TMoney> moneySums(table.ColumnCount());
    QList<double> numberSums(table.ColumnCount(), 0);
    QStringList formats;
    for (int c = 0; c < table.ColumnCount(); ++c)
        formats.append(table.Field(c) ? ExcelFormat(*table.Field(c)) : QString());
    for (int r = 0; r < table.RowCount(); ++r, ++row) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const TField *f = table.Field(c);
            const QVariant value = table.Value(r, c);
            // A column without a field, or a null or invalid value, leaves the cell blank and adds
            // nothing to the sums or to the width.
            if (!f || !value.isValid() || value.isNull())
                continue;
            if (f->Kind() == TFieldKind::Currency) {
                // The column total is kept in TMoney and only each cell's copy is turned into a
                // double.
                const TMoney amount = TMoney::FromCached(value);
                moneySums[c] += amount;
                sheet.PutNumber(row, c, amount.ToDouble(), formats[c]); // a workbook's number is a double
            } else if (f->IsNumeric()) {
                numberSums[c] += value.toDouble();
                sheet.PutNumber(row, c, value.toDouble(), formats[c]);
            } else if (f->Kind() == TFieldKind::DateTime) {
                sheet.PutDate(row, c, value.toDateTime(), formats[c]);
            } else {
                sheet.PutText(row, c, table.Cell(r, c));
            }
            // Column widths are measured on the first 2000 data rows only.
            if (r < 2000)
                widths[c] = std::max(widths[c], textWidth(table.Cell(r, c)));
        }
    }
    bool anySum = false;
    for (int c = 0; c < table.ColumnCount(); ++c) {
        const TField *f = table.Field(c);
        // The totals go on the row right under the last data row, only for columns marked Summed
        // whose field is numeric.
        if (!table.Summed(c) || !f || !f->IsNumeric())
            continue;
        anySum = true;
        const bool money = f->Kind() == TFieldKind::Currency;
        const double sum = money ? moneySums[c].ToDouble() : numberSums[c];
        sheet.PutNumber(row, c, sum, formats[c], Look::Bold);
        // The formatted total widens its column like any cell.
        widths[c] = std::max(widths[c], textWidth(f->FormatValue(money ? moneySums[c].ToCached() : QVariant(sum))));
    }
    // The caption sits in the first column unless that column holds a sum.
    if (anySum && table.ColumnCount() > 0 && !(table.Summed(0) && table.Field(0) && table.Field(0)->IsNumeric()))
        sheet.PutText(row, 0, QStringLiteral("合计"), Look::Bold);
    for (int c = 0; c < table.ColumnCount(); ++c)
        sheet.SetColumnWidth(c, std::clamp(widths[c] + 2, 6.0, 60.0));
    sheet.Close();
}

} // namespace ExportWriters
