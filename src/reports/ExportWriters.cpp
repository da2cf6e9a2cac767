#include "reports/ExportWriters.h"
#include "data/OutputFile.h"
#include "app/Gbk.h"
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "reportengine/XlsxSheet.h"
#include <QFile>

TExportTable::TExportTable(const TDataSet *dataSet, RExportColumns columns)
    : m_dataSet(dataSet), m_columns(std::move(columns))
{
}

TExportTable::TExportTable(const TDataSet *dataSet, RExportColumns columns, QList<int> rows)
    : m_dataSet(dataSet), m_columns(std::move(columns)), m_rows(std::move(rows)), m_allRows(false)
{
}

int TExportTable::RowCount() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    return m_allRows ? m_dataSet->RecordCount() : int(m_rows.size());
}

QString TExportTable::Cell(int row, int column) const
{
    const int f = m_columns[column].FieldIndex;
    if (f < 0 || f >= m_dataSet->FieldCount())
        return QString();
    const int record = m_allRows ? row : m_rows[row];
    return m_dataSet->Field(f)->FormatValue(m_dataSet->ValueAt(record, f));
}

namespace ExportWriters {

namespace {

void writeGbkFile(const QString &path, const QString &text)
{
    OutputFile::Prepare(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EZoError(QStringLiteral("无法创建文件 \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = Gbk::Encode(text);
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EZoError(QStringLiteral("写入文件 \"%1\" 失败: %2").arg(path, file.errorString()));
}

QString flattened(QString text)
{
    for (QChar &c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

// Every line of a table: the titles, then the rows, each cell passed through `cell`.
template <typename Line>
QString eachLine(const TExportTable &table, Line line)
{
    QString text;
    QStringList cells;
    for (int c = 0; c < table.ColumnCount(); ++c)
        cells.append(table.Title(c));
    text += line(cells);
    for (int r = 0; r < table.RowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < table.ColumnCount(); ++c)
            cells.append(table.Cell(r, c));
        text += line(cells);
    }
    return text;
}

const QString CRLF = QStringLiteral("\r\n");

} // namespace

QString HtmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

bool CsvNeedsQuotes(QStringView text)
{
    const auto special = [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; };
    return std::any_of(text.begin(), text.end(), special);
}

QString CsvField(const QString &text)
{
    if (!CsvNeedsQuotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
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
    writeGbkFile(path, eachLine(table, [&](const QStringList &cells) {
        QString line;
        for (const QString &cell : cells)
            line += flattened(cell) + separator;
        return line + CRLF;
    }));
}

void WriteCsv(const TExportTable &table, const QString &path)
{
    writeGbkFile(path, eachLine(table, CsvLine));
}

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

void WriteXlsx(const TExportTable &table, const QString &path)
{
    TXlsxSheet sheet(path);
    sheet.FormatAllAsText();
    for (int c = 0; c < table.ColumnCount(); ++c)
        sheet.PutText(0, c, table.Title(c));
    for (int r = 0; r < table.RowCount(); ++r)
        for (int c = 0; c < table.ColumnCount(); ++c)
            sheet.PutText(r + 1, c, table.Cell(r, c));
    sheet.Close();
}

} // namespace ExportWriters
