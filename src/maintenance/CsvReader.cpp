/*
 * Wraps a CSV file as a one-sheet TWorkbook. OpenCsv returns a TCsv that holds only the path, and
 * each ReadSheet call reads the whole file again. The bytes are decoded to text, split into rows
 * of QVariant cells, and passed with row numbers 1, 2, … to WorkbookParts::MakeTable.
 */
#include "app/Gbk.h"
#include "data/Exceptions.h"
#include "maintenance/Workbook.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

// A CSV file is one sheet named after the file. Text is UTF-8 when it starts
// with a byte-order mark or decodes as UTF-8 without error, UTF-16 after its
// byte-order mark, else GB18030 (which holds GBK).
namespace {

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) // UTF-16, as "Unicode text" is saved
        return QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE).decode(bytes.mid(2));
    // Pure ASCII also passes this strict UTF-8 attempt; any invalid sequence sets hasError, and
    // then the original bytes go to Gbk::Decode instead.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Gbk::Decode(bytes);
}

// Fields separated by commas, quoted with double quotes ("" inside quotes is one quote).
QList<QVariantList> parse(const QString &text)
{
    QList<QVariantList> rows;
    QVariantList row;
    QString field;
    // quoted means the scan is inside quotes; wasQuoted means the current field opened a quote. An
    // empty field therefore becomes an empty string when quoted and a null QVariant when not:
    // a,"",\n gives ["a", "", null].
    bool quoted = false, wasQuoted = false;
    auto endField = [&] {
        row.append(field.isEmpty() && !wasQuoted ? QVariant() : QVariant(field));
        field.clear();
        wasQuoted = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes, commas and line breaks are kept as text, so a quoted cell may span lines.
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            wasQuoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one line end; a lone CR or a lone LF also ends the row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            endField();
            rows.append(std::move(row));
            row = QVariantList();
        } else {
            field += c;
        }
    }
    // A last line without a final line break is still kept, and text that ends in a line break
    // adds no empty row.
    if (!field.isEmpty() || wasQuoted || !row.isEmpty()) {
        endField();
        rows.append(std::move(row));
    }
    return rows;
}

class TCsv : public TWorkbook {
public:
    explicit TCsv(const QString &path) : m_path(path), m_name(QFileInfo(path).completeBaseName()) {}
    QStringList SheetNames() const override { return {m_name}; }
    TSheetTable ReadSheet(int index) override
    {
        QFile file(m_path);
        // Only sheet 0 exists; any other index is refused like a file that cannot be opened.
        if (index != 0 || !file.open(QIODevice::ReadOnly))
            throw EZoError(u"不能读取文件%1: %2."_s.arg(m_path, file.errorString()));
        QList<QVariantList> rows = parse(decode(file.readAll()));
        QList<int> numbers;
        // Every parsed row, the first included, gets its 1-based line number in the parse.
        for (int i = 1; i <= rows.size(); ++i)
            numbers.append(i);
        return WorkbookParts::MakeTable(m_name, std::move(rows), numbers);
    }

private:
    QString m_path, m_name;
};

} // namespace

std::unique_ptr<TWorkbook> OpenCsv(const QString &path) { return std::make_unique<TCsv>(path); }
