/*
 * Reads Excel 97-2003 workbooks through a libfreexl handle. The handle is opened in the
 * constructor, which also reads the sheet names, and is closed in the destructor. ReadSheet
 * selects the sheet on the handle, reads every cell within the sheet's dimensions into a grid,
 * turns each cell into a Qt value with value(), and leaves the titles and padding to MakeTable.
 */
#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include <QDateTime>
#include <QFile>
#include <freexl.h>

using namespace Qt::StringLiterals;

// Excel 97-2003 workbooks through libfreexl, which hands out texts in UTF-8
// and dates already as "yyyy-mm-dd[ hh:mm:ss]" texts.
namespace {

class TXls : public TWorkbook {
public:
    explicit TXls(const QString &path) : m_path(path)
    {
        // The path is converted with the platform's file-name encoding before libfreexl opens it.
        const int rc = freexl_open(QFile::encodeName(path).constData(), &m_handle);
        if (rc != FREEXL_OK) {
            freexl_close(m_handle);
            m_handle = nullptr;
            throw EZoError(u"不能读取工作簿%1: 它不是 xls 格式的工作簿 (错误 %2)."_s.arg(path).arg(rc));
        }
        unsigned int count = 0;
        freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
        for (unsigned short i = 0; i < count; ++i) {
            const char *name = nullptr;
            freexl_get_worksheet_name(m_handle, i, &name);
            // A sheet whose name comes back null gets an empty name, so m_names keeps one entry
            // per sheet index.
            m_names.append(QString::fromUtf8(name ? name : ""));
        }
    }
    ~TXls() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    QStringList SheetNames() const override { return m_names; }

    TSheetTable ReadSheet(int index) override
    {
        // Selecting the sheet is state kept on the handle: the dimension and cell calls below read
        // whichever sheet was selected last.
        if (index < 0 || index >= m_names.size() || freexl_select_active_worksheet(m_handle, (unsigned short)index) != FREEXL_OK)
            throw EZoError(u"不能读取工作簿%1: 没有第 %2 个工作表."_s.arg(m_path).arg(index + 1));
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(m_handle, &rows, &columns);
        QList<QVariantList> cells;
        QList<int> numbers;
        cells.reserve(rows);
        // Every cell of the rectangle is read, empty ones included, so each grid row is already
        // `columns` wide.
        for (unsigned int r = 0; r < rows; ++r) {
            QVariantList row(columns);
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue v;
                // One unreadable cell fails the whole sheet, and the message names its 1-based
                // row.
                if (freexl_get_cell_value(m_handle, r, c, &v) != FREEXL_OK)
                    throw EZoError(u"不能读取工作簿%1: 工作表“%2”第 %3 行已损坏."_s.arg(m_path, m_names[index]).arg(r + 1));
                row[c] = value(v);
            }
            cells.append(std::move(row));
            // Every row is kept, so a row's number is always its grid index + 1.
            numbers.append(int(r + 1));
        }
        return WorkbookParts::MakeTable(m_names[index], std::move(cells), numbers);
    }

private:
    // Integers become double so that numbers have one type, as they do in xlsx. Time values stay
    // text. Dates are parsed from libfreexl's text, and an unparsable one gives an invalid QDate
    // or QDateTime. Any other cell type becomes null, which MakeTable counts as blank.
    static QVariant value(const FreeXL_CellValue &v)
    {
        switch (v.type) {
        case FREEXL_CELL_INT:
            return double(v.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return v.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_TIME:
            return QString::fromUtf8(v.value.text_value);
        case FREEXL_CELL_DATE:
            return QDate::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd"_s);
        case FREEXL_CELL_DATETIME:
            return QDateTime::fromString(QString::fromLatin1(v.value.text_value), u"yyyy-MM-dd hh:mm:ss"_s);
        default:
            return {};
        }
    }

    QString m_path;
    const void *m_handle = nullptr;
    QStringList m_names;
};

} // namespace

std::unique_ptr<TWorkbook> OpenXls(const QString &path) { return std::make_unique<TXls>(path); }
