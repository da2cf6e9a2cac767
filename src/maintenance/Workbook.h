#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One sheet of a workbook: the titles of its first row and the rows below.
// Values are QString, double, QDate, QDateTime, bool or null for an empty cell.
struct TSheetTable {
    QString Name;
    QStringList Columns;
    QList<QVariantList> Rows; // each as long as Columns
    QList<int> RowNumbers;    // the sheet's own row number (1-based) of each row
};

// A formula cell saved without its result (written by a program that does
// not calculate): its value is unknown, so it is never read as blank.
struct TUncomputedFormula {
    QString Formula;
};
Q_DECLARE_METATYPE(TUncomputedFormula)

// A workbook opened for reading: .xlsx, .xls or .csv (UTF-8 or GBK).
class TWorkbook {
public:
    virtual ~TWorkbook() = default;
    virtual QStringList SheetNames() const = 0;
    // Reads a whole sheet; raises EZoError when the file is damaged.
    virtual TSheetTable ReadSheet(int index) = 0;

    // Chooses the reader by the file's extension; raises EZoError naming the
    // file when it is missing or cannot be read as a workbook.
    static std::unique_ptr<TWorkbook> Open(const QString &path);
};

namespace WorkbookParts {
// The limits of a worksheet (XFD, 1,048,576): a reference beyond them is no real cell.
constexpr int MaxColumns = 16384;
constexpr int MaxRows = 1048576;
// The serial of 9999-12-31, the last day a workbook can hold.
constexpr double LastSerial = 2958465;
// Turns a grid of cells (row-major, ragged) into a table whose first
// non-empty row holds the column titles. Titles are trimmed; an empty or
// repeated title becomes "列N" (N the column's 1-based index).
TSheetTable MakeTable(const QString &name, QList<QVariantList> cells, const QList<int> &rowNumbers);
// Excel's serial day number as a date-time (1900 date system unless `date1904`).
QDateTime FromSerial(double serial, bool date1904 = false);
// The day of a serial number, its time of day left out.
QDate DateOfSerial(double serial, bool date1904 = false);
// True when an Excel number format shows a date or time.
bool IsDateFormat(int numFmtId, const QString &formatCode);
// The 0-based column of a reference like "AB12" (-1 when it has no letters;
// MaxColumns or more when it lies beyond the last column).
int ColumnOfReference(QStringView reference);
int ColumnOfReference(QByteArrayView reference);
} // namespace WorkbookParts

std::unique_ptr<TWorkbook> OpenXlsx(const QString &path);
std::unique_ptr<TWorkbook> OpenXls(const QString &path);
std::unique_ptr<TWorkbook> OpenCsv(const QString &path);
