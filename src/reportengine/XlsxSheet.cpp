#include "reportengine/XlsxSheet.h"
#include "data/OutputFile.h"
#include "data/Exceptions.h"
#include <QFile>
#include <utility>
#include <xlsxwriter.h>

TXlsxSheet::TXlsxSheet(const QString &path) : m_path(path)
{
    OutputFile::Prepare(path);
    const QByteArray file = QFile::encodeName(path);
    m_book = workbook_new(file.constData());
    if (!m_book)
        throw EZoError(QStringLiteral("无法写入文件 %1").arg(path));
    m_sheet = workbook_add_worksheet(m_book, nullptr);
}

TXlsxSheet::~TXlsxSheet()
{
    if (!m_book)
        return;
    // libxlsxwriter has no way to drop a workbook: it is closed and the file removed.
    workbook_close(m_book);
    QFile::remove(m_path);
}

void TXlsxSheet::FormatAllAsText()
{
    m_text = workbook_add_format(m_book);
    format_set_num_format_index(m_text, 49); // the built-in text format "@"
    worksheet_set_column(m_sheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, m_text);
}

void TXlsxSheet::PutText(int row, int column, const QString &text)
{
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), m_text);
}

void TXlsxSheet::PutNumber(int row, int column, double value)
{
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
}

void TXlsxSheet::Close()
{
    const lxw_error rc = workbook_close(std::exchange(m_book, nullptr));
    if (rc != LXW_NO_ERROR)
        throw EZoError(QStringLiteral("无法写入文件 %1: %2").arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
}
