/*
 * Reads .xlsx packages: libzip opens the zip, and each part is read whole into memory. The
 * constructor reads workbook.xml through its relationships to get the sheet names and part paths,
 * then the shared strings, then which cell styles show dates. ReadSheet scans one sheet part with
 * TXmlScanner and builds a ragged grid keyed by the sheet's row numbers. It then copies each
 * merged area's value into the cells that area covers and hands the grid to MakeTable. cellValue
 * turns each cell's raw text into a Qt value using the shared strings, date styles and date system
 * read earlier. Part sizes and cell counts are checked against fixed limits as reading goes on.
 */
#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include "maintenance/XmlScanner.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace WorkbookParts;

// An .xlsx package is a zip of XML parts; libzip reads the package (QuaZip
// would clash with the zip code of the xlsx writer), QXmlStreamReader the parts.
namespace {

// Limits no real register reaches; beyond them a workbook is refused rather
// than read into all the memory there is.
constexpr zip_uint64_t MaxPartBytes = 512ull << 20; // one XML part, uncompressed
// The count is the number of rows times the widest row, not the number of cells that hold values.
constexpr qint64 MaxCells = 20'000'000;             // rows times the widest row

// The text of the cell being read. While it is one run that needs no
// replacing, it stays the bytes of the sheet: a number or a string's index
// is read from them without making a string first.
struct TCellText {
    // A view into the sheet's bytes, used while the value is a single run for which the scanner
    // gives a plain view.
    QByteArrayView Plain;
    QString Decoded;
    bool IsDecoded = false; // Decoded holds the whole text

    void Clear() { *this = TCellText(); }
    // The first run is kept as a view when PlainText gives one. A later run, or a first run
    // without a plain view, switches to Decoded: the bytes kept so far are converted once, and
    // each run's decoded text is appended from then on.
    void Add(const TXmlScanner &xml)
    {
        if (!IsDecoded && Plain.isNull()) {
            Plain = xml.PlainText();
            if (!Plain.isNull())
                return;
        }
        if (!IsDecoded) {
            Decoded = QString::fromUtf8(Plain);
            Plain = {};
            IsDecoded = true;
        }
        Decoded += xml.Text();
    }
    QString Text() const { return IsDecoded ? Decoded : QString::fromUtf8(Plain); }
};

class TXlsx : public TWorkbook {
public:
    explicit TXlsx(const QString &path) : m_path(path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!m_zip)
            throw damaged(u"它不是 xlsx 格式的工作簿"_s);
        // A constructor that throws runs no destructor, so the zip is discarded here before the
        // exception goes on.
        try {
            readWorkbook();
            readSharedStrings();
            readStyles();
        } catch (...) {
            zip_discard(m_zip);
            throw;
        }
    }
    ~TXlsx() override { zip_discard(m_zip); }

    QStringList SheetNames() const override
    {
        QStringList names;
        for (const Sheet &s : m_sheets)
            names.append(s.Name);
        return names;
    }

    TSheetTable ReadSheet(int index) override;

private:
    struct Sheet {
        QString Name;
        QString Part;
    };

    // This returns the exception rather than throwing it, so callers write "throw damaged(...)"
    // and every message names the workbook's path.
    EZoError damaged(const QString &why) const { return EZoError(u"不能读取工作簿%1: %2."_s.arg(m_path, why)); }

    // The bytes of a part; empty when the package has no such part and `required` is false.
    QByteArray part(const QString &name, bool required = true) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        // A missing part is an error unless it is optional. An optional part that is missing
        // returns empty bytes, as an empty part also does.
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0) {
            if (required)
                throw damaged(u"缺少部件 %1"_s.arg(name));
            return {};
        }
        // The uncompressed size is checked before any memory is allocated. A part whose size is
        // unknown, or larger than 512 MB, is refused.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > MaxPartBytes)
            throw damaged(u"部件 %1 解压后超过 %2 MB, 不是能导入的工作表"_s.arg(name).arg(MaxPartBytes >> 20));
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw damaged(u"无法打开部件 %1"_s.arg(name));
        QByteArray bytes;
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // A short read means the part's data does not match its recorded size.
        if (got != zip_int64_t(st.size))
            throw damaged(u"部件 %1 已损坏"_s.arg(name));
        return bytes;
    }

    void check(const QXmlStreamReader &xml, const QString &name) const
    {
        if (xml.hasError())
            throw damaged(u"部件 %1 不是正确的 XML (%2)"_s.arg(name, xml.errorString()));
    }

    void readWorkbook()
    {
        QHash<QString, QString> targets;
        {
            const QString name = u"xl/_rels/workbook.xml.rels"_s;
            QXmlStreamReader xml(part(name));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"_s) {
                    QString target = xml.attributes().value(u"Target"_s).toString();
                    // An absolute target drops its leading '/', and a relative one is taken from
                    // xl/. Both "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" become
                    // "xl/worksheets/sheet1.xml".
                    target = target.startsWith(u'/') ? target.mid(1) : u"xl/"_s + target;
                    targets.insert(xml.attributes().value(u"Id"_s).toString(), target);
                }
            }
            check(xml, name);
        }
        const QString name = u"xl/workbook.xml"_s;
        QXmlStreamReader xml(part(name));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"workbookPr"_s) {
                const auto v = xml.attributes().value(u"date1904"_s);
                m_date1904 = v == u"1"_s || v == u"true"_s;
            } else if (xml.name() == u"sheet"_s) {
                // The relationship id is found by its local name "id", whatever prefix it has.
                // "sheetId" has another local name and does not match.
                QString rid;
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id"_s)
                        rid = a.value().toString();
                // A sheet whose rid has no relationship gets an empty Part. That is only looked up
                // when ReadSheet reads the sheet.
                m_sheets.append({xml.attributes().value(u"name"_s).toString(), targets.value(rid)});
            }
        }
        check(xml, name);
        if (m_sheets.isEmpty())
            throw damaged(u"其中没有工作表"_s);
    }

    // The strings of every <si>, leaving out phonetic runs.
    void readSharedStrings()
    {
        // Without this part m_strings stays empty, and any cell of type "s" later fails in
        // cellValue.
        const QString name = u"xl/sharedStrings.xml"_s;
        const QByteArray bytes = part(name, false);
        if (bytes.isEmpty())
            return;
        TXmlScanner xml(bytes);
        QString text;
        bool inItem = false, inText = false, phonetic = false;
        for (TXmlScanner::Token token = xml.Next(); token != TXmlScanner::Finished; token = xml.Next()) {
            if (token == TXmlScanner::Error)
                throw damaged(u"部件 %1 不是正确的 XML (%2)"_s.arg(name, xml.ErrorString()));
            const QByteArrayView element = xml.Name();
            if (token == TXmlScanner::Characters) {
                if (inItem && inText && !phonetic)
                    text += xml.Text();
            } else if (element == "si") {
                // Each </si> appends one string, so the index of a shared string is the position
                // of its <si>. A self-closing <si/> also appends an empty string, because the
                // scanner reports a start and then an end. Rich runs are joined:
                // <r><t>A</t></r><r><t>B</t></r> gives "AB".
                inItem = token == TXmlScanner::StartElement;
                if (inItem)
                    text.clear();
                else
                    m_strings.append(text);
            } else if (element == "t") {
                inText = token == TXmlScanner::StartElement;
            } else if (element == "rPh") {
                phonetic = token == TXmlScanner::StartElement;
            }
        }
    }

    void readStyles()
    {
        const QString name = u"xl/styles.xml"_s;
        const QByteArray bytes = part(name, false);
        if (bytes.isEmpty())
            return;
        // Custom format codes by id. Only numFmt elements met before cellXfs can be found here.
        // Built-in ids have no code, and for them the id range alone decides.
        QHash<int, QString> formats;
        bool inCellXfs = false;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"numFmt"_s)
                    formats.insert(xml.attributes().value(u"numFmtId"_s).toInt(), xml.attributes().value(u"formatCode"_s).toString());
                else if (xml.name() == u"cellXfs"_s)
                    inCellXfs = true;
                else if (inCellXfs && xml.name() == u"xf"_s) {
                    const int id = xml.attributes().value(u"numFmtId"_s).toInt();
                    m_dateStyles.append(IsDateFormat(id, formats.value(id)));
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs"_s) {
                inCellXfs = false;
            }
        }
        check(xml, name);
    }

    QVariant cellValue(QByteArrayView type, int style, const TCellText &raw) const
    {
        // Formula strings, inline strings and error values are returned as their text, never
        // parsed as numbers.
        if (type == "str" || type == "inlineStr" || type == "e")
            return raw.Text();
        QByteArray decodedBytes;
        // decodedBytes keeps the re-encoded text alive while bytes views it.
        const QByteArrayView bytes = raw.IsDecoded ? QByteArrayView(decodedBytes = raw.Decoded.toUtf8()) : raw.Plain;
        if (type == "s") {
            bool ok = false;
            const int i = bytes.toInt(&ok);
            // The index must parse as an integer and fall within m_strings, or the workbook counts
            // as damaged.
            if (!ok || i < 0 || i >= m_strings.size())
                throw damaged(u"共享字符串 %1 不存在"_s.arg(raw.Text()));
            return m_strings[i];
        }
        // An empty value is null for every remaining type.
        if (bytes.isEmpty())
            return {};
        if (type == "b")
            return bytes == "1" || bytes == "true";
        if (type == "d")
            return QDateTime::fromString(raw.Text(), Qt::ISODate);
        bool ok = false;
        const double number = bytes.toDouble(&ok);
        // Text that does not parse as a number is returned as it stands.
        if (!ok)
            return raw.Text();
        // A style index outside m_dateStyles, including -1 for no style, never makes a date. With
        // a date style, 45000 gives a QDate, while 45000.5 gives a QDateTime at 12:00.
        if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style]) {
            if (number == std::floor(number))
                return DateOfSerial(number, m_date1904);
            const QDateTime dt = FromSerial(number, m_date1904);
            // A fraction that rounds to midnight, such as 45000.9999999 becoming the next day at
            // 00:00, is returned as a plain date.
            return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        }
        return number;
    }

    QString m_path;
    zip_t *m_zip = nullptr;
    QList<Sheet> m_sheets;
    QStringList m_strings;
    QList<bool> m_dateStyles;
    bool m_date1904 = false;
};

// Row1 and Row2 are the 1-based sheet row numbers. Col1 and Col2 are 0-based columns.
struct TMergedRange {
    int Row1, Col1, Row2, Col2;
};

// One pass over the part keeps state flags that tell where the scanner is: inside a cell, its
// value, its inline text, a phonetic run or a formula. Cells are stored when their </c> closes.
// The merged ranges are collected during the pass and applied after it.
TSheetTable TXlsx::ReadSheet(int index)
{
    if (index < 0 || index >= m_sheets.size())
        throw damaged(u"没有第 %1 个工作表"_s.arg(index + 1));
    const Sheet &sheet = m_sheets[index];
    const QByteArray bytes = part(sheet.Part);
    TXmlScanner xml(bytes);
    QList<QVariantList> cells;
    QList<int> rowNumbers;
    QList<TMergedRange> merged;
    qsizetype width = 0; // of the widest row so far: rows are made that wide at once
    int usedColumns = 0; // every cell element counts, with a value or without
    // rowNumber is the last row's sheet number. column is the last cell's column in the current
    // row, -1 before its first cell.
    int rowNumber = 0, column = -1;
    auto beyond = [&](const QString &what) {
        return damaged(u"工作表“%1”的%2超出工作表的范围 (最多 %3 行, 到 XFD 列)"_s.arg(sheet.Name, what).arg(MaxRows));
    };
    // The cell being read: its type and style, its raw value and where the scanner is inside it.
    QByteArrayView type;
    TCellText raw;
    int style = -1;
    bool inCell = false, inValue = false, inText = false, phonetic = false, any = false;
    bool inFormula = false, hasFormula = false;
    QString formula;
    for (TXmlScanner::Token token = xml.Next(); token != TXmlScanner::Finished; token = xml.Next()) {
        if (token == TXmlScanner::Error)
            throw damaged(u"部件 %1 不是正确的 XML (%2)"_s.arg(sheet.Part, xml.ErrorString()));
        const QByteArrayView name = xml.Name();
        if (token == TXmlScanner::Characters) {
            // Text inside <v>, or inside the <t> of an inline string but outside a phonetic run,
            // is collected as the value. Text inside <f> is collected as the formula.
            if (inValue || (inText && !phonetic))
                raw.Add(xml);
            else if (inFormula)
                formula += xml.Text();
        } else if (token == TXmlScanner::StartElement) {
            if (name == "row") {
                const int r = xml.RawAttribute("r").toInt();
                // A row without a usable r takes the previous number + 1. The rows r="1", (none),
                // r="5" get 1, 2 and 5.
                rowNumber = r > 0 ? r : rowNumber + 1;
                // An r longer than 8 characters is refused even when toInt could not parse it. The
                // message shows at most 20 of its characters.
                if (rowNumber > MaxRows || xml.RawAttribute("r").size() > 8)
                    throw beyond(u"第 %1 行"_s.arg(
                        r > 0 || xml.RawAttribute("r").isEmpty()
                            ? QString::number(rowNumber)
                            : QString::fromLatin1(xml.RawAttribute("r").first(std::min<qsizetype>(20, xml.RawAttribute("r").size())))));
                // The check comes before the row is added and counts (rows + 1) × width, with
                // width at least 1. At width 200, 100,000 rows still fit, but the next row would
                // make 20,000,200.
                if (qint64(cells.size() + 1) * std::max<qsizetype>(width, 1) > MaxCells)
                    throw damaged(u"工作表“%1”超过 %2 个单元格, 不是能导入的清单"_s.arg(sheet.Name).arg(MaxCells));
                cells.append(QVariantList());
                cells.last().reserve(width);
                rowNumbers.append(rowNumber);
                column = -1;
            } else if (name == "c" && !cells.isEmpty()) {
                const int c = ColumnOfReference(xml.RawAttribute("r"));
                // A cell without a readable reference takes the column after the previous cell.
                column = c >= 0 ? c : column + 1;
                if (column >= MaxColumns)
                    throw beyond(u"单元格 %1"_s.arg(
                        QString::fromLatin1(xml.RawAttribute("r").first(std::min<qsizetype>(20, xml.RawAttribute("r").size())))));
                // Cells without a value count too. This used width later bounds how far merged
                // areas are filled.
                usedColumns = std::max(usedColumns, column + 1);
                type = xml.RawAttribute("t");
                bool ok = false;
                // A missing or unreadable style becomes -1, which cellValue never treats as a
                // date.
                style = xml.RawAttribute("s").toInt(&ok);
                if (!ok)
                    style = -1;
                raw.Clear();
                inCell = true;
                any = false;
                hasFormula = false;
                formula.clear();
            } else if (inCell && (name == "v" || name == "is")) {
                // <is> marks that the cell has a value, but its text arrives through the <t>
                // elements inside it.
                inValue = name == "v";
                any = true;
            } else if (inCell && name == "f") {
                inFormula = hasFormula = true;
            } else if (inCell && name == "t") {
                inText = true;
            } else if (inCell && name == "rPh") {
                phonetic = true;
            } else if (name == "mergeCell") {
                // A ref such as "A1:C3" gives {1, 0, 3, 2}. A ref without exactly one ':' is
                // skipped.
                const QStringList ends = xml.Attribute("ref").split(u':');
                if (ends.size() != 2)
                    continue;
                auto rowOf = [](const QString &ref) {
                    qsizetype i = 0;
                    while (i < ref.size() && ref[i].isLetter())
                        ++i;
                    return ref.mid(i).toInt();
                };
                const TMergedRange m{rowOf(ends[0]), ColumnOfReference(ends[0]), rowOf(ends[1]), ColumnOfReference(ends[1])};
                // A range with reversed or out-of-limit ends fails the sheet. The message shows at
                // most 40 characters of the ref.
                if (m.Row1 < 1 || m.Row2 > MaxRows || m.Row2 < m.Row1 || m.Col1 < 0 || m.Col2 >= MaxColumns || m.Col2 < m.Col1)
                    throw beyond(u"合并单元格 %1"_s.arg(xml.Attribute("ref").left(40)));
                merged.append(m);
            }
        } else if (inCell) {
            if (name == "v")
                inValue = false;
            else if (name == "f")
                inFormula = false;
            else if (name == "t")
                inText = false;
            else if (name == "rPh")
                phonetic = false;
            else if (name == "c") {
                inCell = false;
                // A formula saved without its result has no value to read: never a blank cell.
                const bool uncomputed = hasFormula && (!any || (raw.Text().isEmpty() && type != "str" && type != "inlineStr"));
                // A cell with neither a value nor a formula leaves its slot unset. It ends up null
                // through the padding.
                if (!any && !uncomputed)
                    continue;
                QVariantList &row = cells.last();
                // The row grows up to this column, and any skipped columns in between stay null.
                if (row.size() <= column)
                    row.resize(column + 1);
                // The limit is checked only when this row becomes the widest, as rows × the new
                // width.
                if (row.size() > width && qint64(cells.size()) * row.size() > MaxCells)
                    throw damaged(u"工作表“%1”超过 %2 个单元格, 不是能导入的清单"_s.arg(sheet.Name).arg(MaxCells));
                width = std::max(width, row.size());
                row[column] = uncomputed ? QVariant::fromValue(TUncomputedFormula{formula}) : cellValue(type, style, raw);
            }
        }
    }
    // A merged area shows one value over all its cells; every row it covers gets it.
    // Only the sheet's used area is filled (cells beyond it hold nothing to
    // import), and never more cells than a sheet may have.
    std::vector<std::pair<int, qsizetype>> rowsInOrder; // (row number, index in cells)
    // The list is sorted by row number so that lower_bound can find a range's first row, even when
    // rows are out of order or missing. It is only built when merged areas exist.
    if (!merged.isEmpty()) {
        rowsInOrder.reserve(rowNumbers.size());
        for (qsizetype i = 0; i < rowNumbers.size(); ++i)
            rowsInOrder.emplace_back(rowNumbers[i], i);
        std::sort(rowsInOrder.begin(), rowsInOrder.end());
    }
    // filled starts at the grid's current bound. Each row a merge touches adds its full filled
    // width, which can only overestimate.
    qint64 filled = qint64(cells.size()) * width;
    for (TMergedRange m : merged) {
        // A range is clipped to the used columns: A1:XFD1 on a sheet using 5 columns fills only
        // columns 0 to 4.
        m.Col2 = std::min(m.Col2, usedColumns - 1);
        auto it = std::lower_bound(rowsInOrder.cbegin(), rowsInOrder.cend(), std::pair<int, qsizetype>(m.Row1, 0));
        // The range's top row must exist in the grid, or there is no value to copy. A range
        // clipped to nothing is skipped as well.
        if (it == rowsInOrder.cend() || it->first != m.Row1 || m.Col2 < m.Col1)
            continue;
        // The top-left cell's value, or null when that row is shorter than Col1.
        const QVariant value = cells[it->second].value(m.Col1);
        // Only rows present in the grid are filled: rows inside the range that the sheet does not
        // contain are not created.
        for (; it != rowsInOrder.cend() && it->first <= m.Row2; ++it) {
            filled += m.Col2 + 1; // at most what the row grows by and what is written
            if (filled > MaxCells)
                throw damaged(u"工作表“%1”的合并单元格超过 %2 个单元格, 不是能导入的清单"_s.arg(sheet.Name).arg(MaxCells));
            QVariantList &row = cells[it->second];
            if (row.size() <= m.Col2)
                row.resize(m.Col2 + 1);
            for (int c = m.Col1; c <= m.Col2; ++c)
                row[c] = value;
        }
    }
    return MakeTable(sheet.Name, std::move(cells), rowNumbers);
}

} // namespace

std::unique_ptr<TWorkbook> OpenXlsx(const QString &path) { return std::make_unique<TXlsx>(path); }
