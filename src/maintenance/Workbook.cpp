/*
 * Opens a workbook with the reader its extension picks, and holds the helpers those readers share.
 * A reader first collects a ragged grid of cell values with each row's sheet row number, then
 * hands it to MakeTable, which finds the title row and pads every data row to one width.
 * DateOfSerial and FromSerial turn Excel serial day numbers into dates. IsDateFormat decides from
 * a cell's number format whether a number is to be read as a date. ColumnOfReference reads the
 * column letters of a cell reference such as "AB12".
 */
#include "maintenance/Workbook.h"
#include "data/Exceptions.h"
#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <cmath>

using namespace Qt::StringLiterals;

std::unique_ptr<TWorkbook> TWorkbook::Open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw EZoError(u"源文件%1不存在,请检查."_s.arg(path));
    const QString ext = info.suffix().toLower();
    if (ext == u"xlsx"_s || ext == u"xlsm"_s)
        return OpenXlsx(path);
    if (ext == u"xls"_s)
        return OpenXls(path);
    if (ext == u"csv"_s || ext == u"txt"_s)
        return OpenCsv(path);
    throw EZoError(u"不能读取文件%1: 只支持 Excel 工作簿(*.xlsx, *.xls)和 CSV 文件(*.csv)."_s.arg(path));
}

namespace WorkbookParts {

// Only null values and all-whitespace strings are blank: a number 0, false or a value of another
// type never is.
static bool isBlank(const QVariant &v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

TSheetTable MakeTable(const QString &name, QList<QVariantList> cells, const QList<int> &rowNumbers)
{
    TSheetTable table;
    table.Name = name;
    qsizetype header = 0;
    // Leading rows whose cells are all blank are skipped. With rows 0 and 1 empty, header becomes
    // 2 and the data starts at row 3.
    while (header < cells.size() && std::all_of(cells[header].cbegin(), cells[header].cend(), isBlank))
        ++header;
    // No non-blank row at all, including an empty grid, gives a table with its name only: no
    // columns and no rows.
    if (header == cells.size())
        return table;
    // The width is taken over every row, so values to the right of the last title still get a
    // column named "列N".
    qsizetype width = 0;
    for (const QVariantList &row : cells)
        width = std::max(width, row.size());
    QSet<QString> seen;
    const QVariantList &titles = cells[header];
    for (qsizetype c = 0; c < width; ++c) {
        QVariant v = c < titles.size() ? titles[c] : QVariant();
        // A numeric title is printed with 15 significant digits, so a title cell holding 2023.0
        // becomes "2023".
        QString title = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString().trimmed();
        // For the titles "编码", "" and "编码" this gives "编码", "列2" and "列3". Generated names also go
        // into seen.
        if (title.isEmpty() || seen.contains(title))
            title = u"列%1"_s.arg(c + 1);
        seen.insert(title);
        table.Columns.append(title);
    }
    table.Rows.reserve(cells.size() - header - 1);
    for (qsizetype r = header + 1; r < cells.size(); ++r) {
        // cells was taken by value, so each row is moved out. resize only pads here, because width
        // is the longest row, and it pads with null values.
        QVariantList row = std::move(cells[r]);
        row.resize(width);
        table.Rows.append(std::move(row));
        // When the caller gave no number for grid row r, the 1-based grid position r + 1 stands
        // in.
        table.RowNumbers.append(rowNumbers.value(r, int(r + 1)));
    }
    return table;
}

QDate DateOfSerial(double serial, bool date1904)
{
    // A non-finite serial, or one beyond 1e8 days, gives an invalid QDate, and FromSerial then
    // gives an invalid date-time.
    if (!std::isfinite(serial) || std::fabs(serial) > 1e8)
        return {}; // no day of the calendar

    // Excel counts 1900-02-29, a day that never was: serials from 61 on are one day ahead.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : (serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    // The floor keeps only the day, so a negative fraction falls on the day before. Serials 60 and
    // 61 both come to 1900-03-01.
    return epoch.addDays(qint64(std::floor(serial)));
}

QDateTime FromSerial(double serial, bool date1904)
{
    // The fraction of the day is rounded to whole seconds. 0.5 gives 43200 s, that is 12:00:00. A
    // fraction just below 1 rounds to 86400 s, which addMSecs carries into midnight of the next
    // day.
    const qint64 msecs = std::llround((serial - std::floor(serial)) * 86400.0) * 1000;
    return QDateTime(DateOfSerial(serial, date1904), QTime(0, 0)).addMSecs(msecs);
}

bool IsDateFormat(int numFmtId, const QString &formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) || (numFmtId >= 45 && numFmtId <= 47) ||
        (numFmtId >= 50 && numFmtId <= 58))
        return true;
    // A custom format is a date when a date or time letter stands outside quotes and brackets.
    bool quoted = false;
    // This is the depth of [...] sections. "[h]:mm" is still a date through its "mm", while
    // "[Red]0.00" is not. Text in quotes such as "\"d\"0" never counts.
    int bracket = 0;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        // A backslash makes the next character literal, so "\d" does not make the format a date.
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'[')
            ++bracket;
        else if (!quoted && c == u']')
            bracket = std::max(0, bracket - 1);
        else if (!quoted && bracket == 0 && QStringView(u"dmyhsDMYHS年月日").contains(c))
            return true;
    }
    return false;
}

static char16_t unit(QChar c) { return c.unicode(); }
static char16_t unit(char c) { return char16_t(uchar(c)); }

template <class View>
static int columnOf(View reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        // Clearing bit 0x20 turns 'a'..'z' into 'A'..'Z'. A digit such as '1' becomes 0x11, which
        // is below 'A' and ends the letters.
        const char16_t c = unit(reference[i]) & ~0x20; // upper case
        if (c < u'A' || c > u'Z')
            break;
        if (column <= MaxColumns) // more letters only go further beyond the last column
            column = column * 26 + (c - u'A' + 1);
    }
    // The letters count in bijective base 26. "AB12" gives 1*26 + 2 = 28, so column 27 is
    // returned. A reference with no leading letter gives -1.
    return i == 0 ? -1 : column - 1;
}

int ColumnOfReference(QStringView reference) { return columnOf(reference); }
int ColumnOfReference(QByteArrayView reference) { return columnOf(reference); }

} // namespace WorkbookParts
