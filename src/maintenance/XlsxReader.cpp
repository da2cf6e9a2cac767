#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include "maintenance/XmlScanner.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace WorkbookParts;

// An .xlsx package is a zip of XML parts; libzip reads the package (QuaZip
// would clash with the zip code of the xlsx writer), QXmlStreamReader the parts.
namespace {

// The text of the cell being read. While it is one run that needs no
// replacing, it stays the bytes of the sheet: a number or a string's index
// is read from them without making a string first.
struct TCellText {
    QByteArrayView Plain;
    QString Decoded;
    bool IsDecoded = false; // Decoded holds the whole text

    void Clear() { *this = TCellText(); }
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

    EZoError damaged(const QString &why) const
    {
        return EZoError(u"不能读取工作簿%1: %2."_s.arg(m_path, why));
    }

    // The bytes of a part; empty when the package has no such part and `required` is false.
    QByteArray part(const QString &name, bool required = true) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        if (zip_stat(m_zip, n.constData(), 0, &st) != 0) {
            if (required)
                throw damaged(u"缺少部件 %1"_s.arg(name));
            return {};
        }
        zip_file_t *f = zip_fopen(m_zip, n.constData(), 0);
        if (!f)
            throw damaged(u"无法打开部件 %1"_s.arg(name));
        QByteArray bytes;
        bytes.resize(qsizetype(st.size));
        const zip_int64_t got = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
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
                QString rid;
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id"_s)
                        rid = a.value().toString();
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
        if (type == "str" || type == "inlineStr" || type == "e")
            return raw.Text();
        QByteArray decodedBytes;
        const QByteArrayView bytes = raw.IsDecoded ? QByteArrayView(decodedBytes = raw.Decoded.toUtf8()) : raw.Plain;
        if (type == "s") {
            bool ok = false;
            const int i = bytes.toInt(&ok);
            if (!ok || i < 0 || i >= m_strings.size())
                throw damaged(u"共享字符串 %1 不存在"_s.arg(raw.Text()));
            return m_strings[i];
        }
        if (bytes.isEmpty())
            return {};
        if (type == "b")
            return bytes == "1" || bytes == "true";
        if (type == "d")
            return QDateTime::fromString(raw.Text(), Qt::ISODate);
        bool ok = false;
        const double number = bytes.toDouble(&ok);
        if (!ok)
            return raw.Text();
        if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style]) {
            if (number == std::floor(number))
                return DateOfSerial(number, m_date1904);
            const QDateTime dt = FromSerial(number, m_date1904);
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

struct TMergedRange {
    int Row1, Col1, Row2, Col2;
};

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
    int rowNumber = 0, column = -1;
    // The cell being read: its type and style, its raw value and where the scanner is inside it.
    QByteArrayView type;
    TCellText raw;
    int style = -1;
    bool inCell = false, inValue = false, inText = false, phonetic = false, any = false;
    for (TXmlScanner::Token token = xml.Next(); token != TXmlScanner::Finished; token = xml.Next()) {
        if (token == TXmlScanner::Error)
            throw damaged(u"部件 %1 不是正确的 XML (%2)"_s.arg(sheet.Part, xml.ErrorString()));
        const QByteArrayView name = xml.Name();
        if (token == TXmlScanner::Characters) {
            if (inValue || (inText && !phonetic))
                raw.Add(xml);
        } else if (token == TXmlScanner::StartElement) {
            if (name == "row") {
                const int r = xml.RawAttribute("r").toInt();
                rowNumber = r > 0 ? r : rowNumber + 1;
                cells.append(QVariantList());
                cells.last().reserve(width);
                rowNumbers.append(rowNumber);
                column = -1;
            } else if (name == "c" && !cells.isEmpty()) {
                const int c = ColumnOfReference(xml.RawAttribute("r"));
                column = c >= 0 ? c : column + 1;
                type = xml.RawAttribute("t");
                bool ok = false;
                style = xml.RawAttribute("s").toInt(&ok);
                if (!ok)
                    style = -1;
                raw.Clear();
                inCell = true;
                any = false;
            } else if (inCell && (name == "v" || name == "is")) {
                inValue = name == "v";
                any = true;
            } else if (inCell && name == "t") {
                inText = true;
            } else if (inCell && name == "rPh") {
                phonetic = true;
            } else if (name == "mergeCell") {
                const QStringList ends = xml.Attribute("ref").split(u':');
                if (ends.size() != 2)
                    continue;
                auto rowOf = [](const QString &ref) {
                    qsizetype i = 0;
                    while (i < ref.size() && ref[i].isLetter())
                        ++i;
                    return ref.mid(i).toInt();
                };
                merged.append({rowOf(ends[0]), ColumnOfReference(ends[0]), rowOf(ends[1]), ColumnOfReference(ends[1])});
            }
        } else if (inCell) {
            if (name == "v")
                inValue = false;
            else if (name == "t")
                inText = false;
            else if (name == "rPh")
                phonetic = false;
            else if (name == "c") {
                inCell = false;
                if (!any)
                    continue;
                QVariantList &row = cells.last();
                if (row.size() <= column)
                    row.resize(column + 1);
                width = std::max(width, row.size());
                row[column] = cellValue(type, style, raw);
            }
        }
    }
    // A merged area shows one value over all its cells; every row it covers gets it.
    QHash<int, qsizetype> indexOfRow;
    if (!merged.isEmpty())
        for (qsizetype i = 0; i < rowNumbers.size(); ++i)
            indexOfRow.insert(rowNumbers[i], i);
    for (const TMergedRange &m : merged) {
        const auto top = indexOfRow.find(m.Row1);
        if (top == indexOfRow.end() || m.Col1 < 0 || m.Col2 < m.Col1)
            continue;
        const QVariant value = cells[*top].value(m.Col1);
        for (int r = m.Row1; r <= m.Row2; ++r) {
            auto it = indexOfRow.find(r);
            if (it == indexOfRow.end())
                continue;
            QVariantList &row = cells[*it];
            if (row.size() <= m.Col2)
                row.resize(m.Col2 + 1);
            for (int c = m.Col1; c <= m.Col2; ++c)
                row[c] = value;
        }
    }
    return MakeTable(sheet.Name, std::move(cells), rowNumbers);
}

} // namespace

std::unique_ptr<TWorkbook> OpenXlsx(const QString &path)
{
    return std::make_unique<TXlsx>(path);
}
