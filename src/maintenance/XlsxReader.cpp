#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace WorkbookParts;

// An .xlsx package is a zip of XML parts; libzip reads the package (QuaZip
// would clash with the zip code of the xlsx writer), QXmlStreamReader the parts.
namespace {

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

    // Text of the <t> elements below the current element, leaving out phonetic runs.
    static QString textUntilEnd(QXmlStreamReader &xml)
    {
        QString text;
        const QString end = xml.name().toString();
        int depth = 0;
        bool phonetic = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (xml.name() == u"rPh"_s)
                    phonetic = true;
                else if (xml.name() == u"t"_s && !phonetic)
                    text += xml.readElementText();
                if (xml.isEndElement())
                    --depth;
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 0 && xml.name() == end)
                    break;
                --depth;
                if (xml.name() == u"rPh"_s)
                    phonetic = false;
            }
        }
        return text;
    }

    void readSharedStrings()
    {
        const QString name = u"xl/sharedStrings.xml"_s;
        const QByteArray bytes = part(name, false);
        if (bytes.isEmpty())
            return;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si"_s)
                m_strings.append(textUntilEnd(xml));
        check(xml, name);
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

    QVariant cellValue(QStringView type, int style, const QString &raw) const
    {
        if (type == u"s"_s) {
            bool ok = false;
            const int i = raw.toInt(&ok);
            if (!ok || i < 0 || i >= m_strings.size())
                throw damaged(u"共享字符串 %1 不存在"_s.arg(raw));
            return m_strings[i];
        }
        if (type == u"str"_s || type == u"inlineStr"_s || type == u"e"_s)
            return raw;
        if (raw.isEmpty())
            return {};
        if (type == u"b"_s)
            return raw == u"1"_s || raw == u"true"_s;
        if (type == u"d"_s)
            return QDateTime::fromString(raw, Qt::ISODate);
        bool ok = false;
        const double number = raw.toDouble(&ok);
        if (!ok)
            return raw;
        if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style]) {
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
    QXmlStreamReader xml(part(sheet.Part));
    QList<QVariantList> cells;
    QList<int> rowNumbers;
    QHash<int, qsizetype> indexOfRow;
    QList<TMergedRange> merged;
    int rowNumber = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"row"_s) {
            const int r = xml.attributes().value(u"r"_s).toInt();
            rowNumber = r > 0 ? r : rowNumber + 1;
            indexOfRow.insert(rowNumber, cells.size());
            cells.append(QVariantList());
            rowNumbers.append(rowNumber);
            int column = -1;
            while (xml.readNextStartElement()) {
                if (xml.name() != u"c"_s) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes attributes = xml.attributes();
                const int c = ColumnOfReference(attributes.value(u"r"_s));
                column = c >= 0 ? c : column + 1;
                const QString type = attributes.value(u"t"_s).toString();
                const int style = attributes.hasAttribute(u"s"_s) ? attributes.value(u"s"_s).toInt() : -1;
                QString raw;
                bool any = false;
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"v"_s) {
                        raw = xml.readElementText();
                        any = true;
                    } else if (xml.name() == u"is"_s) {
                        raw = textUntilEnd(xml);
                        any = true;
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                if (!any)
                    continue;
                QVariantList &row = cells.last();
                if (row.size() <= column)
                    row.resize(column + 1);
                row[column] = cellValue(type, style, raw);
            }
        } else if (name == u"mergeCell"_s) {
            const QStringList ends = xml.attributes().value(u"ref"_s).toString().split(u':');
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
    }
    check(xml, sheet.Part);
    // A merged area shows one value over all its cells; every row it covers gets it.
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
