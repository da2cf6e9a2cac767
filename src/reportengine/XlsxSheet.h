#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A new .xlsx workbook of one sheet, for every program part that writes
// one. Close() writes the file; a workbook never closed is discarded. A
// file that cannot be written raises EZoError "无法写入文件 <path>...".
// Text is always written as a string, never as a formula, and a text that
// looks like one is written after an apostrophe (SpreadsheetText).
class TXlsxSheet {
public:
    explicit TXlsxSheet(const QString &path);
    ~TXlsxSheet();
    TXlsxSheet(const TXlsxSheet &) = delete;
    TXlsxSheet &operator=(const TXlsxSheet &) = delete;

    enum class Look { Plain, Bold, Title };
    void PutText(int row, int column, const QString &text, Look look = Look::Plain);
    // `format` is an Excel number format ("#,##0.00"); empty is General.
    void PutNumber(int row, int column, double value, const QString &format = QString(), Look look = Look::Plain);
    void PutDate(int row, int column, const QDateTime &value, const QString &format, Look look = Look::Plain);
    // The rows above `rows` stay in place while the sheet scrolls.
    void FreezeRows(int rows);
    // Width in characters of the default font.
    void SetColumnWidth(int column, double width);
    void Close();

private:
    lxw_format *format(const QString &numberFormat, Look look);

    QString m_path, m_partial;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
};
