/*
 * Wraps a libxlsxwriter workbook that holds one worksheet. The constructor opens the workbook on a
 * partial file beside the target, and the Put methods write cells through cached format objects.
 * Close finishes the workbook and commits the partial file to the path. A sheet destroyed without
 * Close has its workbook closed and its partial file removed. Close clears m_book, and the
 * destructor uses that to tell a committed sheet from an abandoned one.
 */
#include "reportengine/XlsxSheet.h"
#include "data/Exceptions.h"
#include "data/OutputFile.h"
#include "data/SpreadsheetText.h"
#include <QFile>
#include <utility>
#include <xlsxwriter.h>

TXlsxSheet::TXlsxSheet(const QString &path) : m_path(path)
{
    // Written beside the file and put in its place when closed (OutputFile).
    m_partial = OutputFile::Partial(path);
    const QByteArray file = QFile::encodeName(m_partial);
    m_book = workbook_new(file.constData());
    if (!m_book) {
        // The partial path is removed before throwing, so a failed open leaves no file behind.
        QFile::remove(m_partial);
        throw EZoError(QStringLiteral("无法写入文件 %1").arg(path));
    }
    // A null name gives the worksheet the library's default name.
    m_sheet = workbook_add_worksheet(m_book, nullptr);
}

TXlsxSheet::~TXlsxSheet()
{
    if (!m_book)
        return;
    // libxlsxwriter has no way to drop a workbook: it is closed and the file removed.
    workbook_close(m_book);
    QFile::remove(m_partial);
}

// One format object per combination; null for a plain General cell.
lxw_format *TXlsxSheet::format(const QString &numberFormat, Look look)
{
    if (numberFormat.isEmpty() && look == Look::Plain)
        return nullptr;
    // The unit separator keeps the number format and the look apart in one key, e.g.
    // "#,##0.00\x1f1" for a bold amount, so each combination gets its own format object.
    const QString key = numberFormat + u'\x1f' + QString::number(int(look));
    if (lxw_format *known = m_formats.value(key))
        return known;
    // Format objects belong to the workbook and are freed with it, so m_formats only borrows them.
    lxw_format *f = workbook_add_format(m_book);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, numberFormat.toUtf8().constData());
    if (look != Look::Plain)
        format_set_bold(f);
    if (look == Look::Title)
        format_set_font_size(f, 14);
    m_formats.insert(key, f);
    return f;
}

void TXlsxSheet::PutText(int row, int column, const QString &text, Look look)
{
    worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), SpreadsheetText::Defused(text).toUtf8().constData(),
                           format(QString(), look));
}

void TXlsxSheet::PutNumber(int row, int column, double value, const QString &numberFormat, Look look)
{
    worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(numberFormat, look));
}

void TXlsxSheet::PutDate(int row, int column, const QDateTime &value, const QString &numberFormat, Look look)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Milliseconds become the fractional part of the seconds, e.g. 12 s 500 ms gives 12.5.
    lxw_datetime when = {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when, format(numberFormat, look));
}

void TXlsxSheet::FreezeRows(int rows) { worksheet_freeze_panes(m_sheet, lxw_row_t(rows), 0); }

void TXlsxSheet::SetColumnWidth(int column, double width)
{
    worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void TXlsxSheet::Close()
{
    // std::exchange clears m_book before the outcome is known, so the destructor never closes the
    // workbook a second time, even when this throws.
    const lxw_error rc = workbook_close(std::exchange(m_book, nullptr));
    if (rc != LXW_NO_ERROR) {
        QFile::remove(m_partial);
        throw EZoError(QStringLiteral("无法写入文件 %1: %2").arg(m_path, QString::fromUtf8(lxw_strerror(rc))));
    }
    // The partial file takes the target's place only after a successful close.
    OutputFile::Commit(m_partial, m_path);
}
