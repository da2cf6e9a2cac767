#pragma once
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A new .xlsx workbook of one sheet, for every program part that writes
// one. Close() writes the file; a workbook never closed is discarded. A
// file that cannot be written raises EZoError "无法写入文件 <path>...".
class TXlsxSheet {
public:
    explicit TXlsxSheet(const QString &path);
    ~TXlsxSheet();
    TXlsxSheet(const TXlsxSheet &) = delete;
    TXlsxSheet &operator=(const TXlsxSheet &) = delete;

    // Every cell of the sheet formatted as text ("@"), as typed after formatting it so.
    void FormatAllAsText();
    void PutText(int row, int column, const QString &text);
    void PutNumber(int row, int column, double value);
    void Close();

private:
    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_text = nullptr;
};
