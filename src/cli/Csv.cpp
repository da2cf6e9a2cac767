/*
 * Writes table rows as CSV text into one growable byte buffer, and hands full chunks to an
 * optional flush callback. The public entry points are Header and Rows for cached data sets, and
 * Read, Value, DateTime and EndRow for rows streamed through the TRowSink interface. Each cell
 * first calls startCell to place its comma, then one of the private writers (text, integer,
 * number, money, dateTime), which reserves bytes with room() and moves m_size forward. EndRow ends
 * the line and flushes once m_chunk bytes are waiting, and a final Flush is needed for the last
 * partial chunk to reach the callback. Without a callback the bytes pile up and Text() decodes
 * them.
 */
#include "cli/Csv.h"
#include "data/SqlDialect.h"
#include "reports/ExportWriters.h"
#include <charconv>
#include <cmath>
#include <cstring>

TCsvWriter::TCsvWriter(std::function<void(QByteArrayView)> flush, qsizetype chunk)
    : m_flush(std::move(flush)), m_chunk(chunk), m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
{
}

TCsvWriter::~TCsvWriter() = default;

char *TCsvWriter::room(qsizetype bytes)
{
    if (m_size + bytes > m_capacity) {
        // Capacity grows to at least what is needed, to double the old size, and to at least chunk
        // + 4096 on first use. Example: with an empty buffer, the default chunk of 131072 and a
        // request for 10 bytes, the capacity becomes 135168.
        const qsizetype capacity = std::max(m_size + bytes, std::max<qsizetype>(2 * m_capacity, m_chunk + 4096));
        auto grown = std::make_unique<char[]>(size_t(capacity));
        // The old buffer is null before the first growth, so bytes are copied only when some
        // exist.
        if (m_size > 0)
            std::memcpy(grown.get(), m_buffer.get(), size_t(m_size));
        m_buffer = std::move(grown);
        m_capacity = capacity;
    }
    // The pointer stays valid only until the next room() call, because growing moves the buffer.
    return m_buffer.get() + m_size;
}

void TCsvWriter::startCell()
{
    // Every cell but the first of a row is preceded by a comma, and EndRow clears m_rowStarted
    // again.
    if (m_rowStarted)
        *room(1) = ',', ++m_size;
    m_rowStarted = true;
}

void TCsvWriter::text(QStringView value)
{
    // A quoted copy is built only when the value needs quotes, otherwise the view is encoded as it
    // stands.
    const QString quoted = ExportWriters::CsvNeedsQuotes(value) ? ExportWriters::CsvField(value.toString()) : QString();
    const QStringView cell = quoted.isNull() ? value : QStringView(quoted);
    // requiredSpace gives an upper bound on the UTF-8 bytes, and appendToBuffer returns the end of
    // what it wrote, so m_size is recomputed from that end.
    char *out = room(m_utf8.requiredSpace(cell.size()));
    m_size = m_utf8.appendToBuffer(out, cell) - m_buffer.get();
}

void TCsvWriter::integer(qint64 value)
{
    // 24 bytes hold any qint64 in decimal, whose longest form has 20 characters with the sign.
    char *out = room(24);
    m_size = std::to_chars(out, out + 24, value).ptr - m_buffer.get();
}

void TCsvWriter::number(double value)
{
    // The text a number of a cached row shows: QVariant's, the shortest that reads back
    // exactly. Whole numbers of up to four digits are that text without an exponent.
    if (std::abs(value) < 10000 && value == double(int(value)) && !(value == 0 && std::signbit(value))) {
        integer(int(value));
        return;
    }
    const QByteArray digits = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    std::memcpy(room(digits.size()), digits.constData(), size_t(digits.size()));
    m_size += digits.size();
}

void TCsvWriter::money(TMoney value)
{
    // WritePlain returns the end of its text, which room() has sized at 24 bytes.
    char *out = room(24);
    m_size = value.WritePlain(out) - m_buffer.get();
}

void TCsvWriter::dateTime(QDate date, QTime time)
{
    // An invalid date leaves the cell empty, since startCell has already placed its comma.
    if (!date.isValid())
        return;
    const bool midnight = time == QTime(0, 0);
    int year, month, day;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999) { // not four digits: as the program writes dates elsewhere
        text(ZoDate::Text(QDateTime(date, time)));
        return;
    }
    // 19 bytes is the length of "yyyy-mm-dd hh:mm:ss". Each part is written as two digits, so year
    // 1987 becomes "19" then "87", and a midnight time stops after the 10 date bytes.
    char *out = room(19);
    const auto two = [&](int v) { *out++ = char('0' + v / 10), *out++ = char('0' + v % 10); };
    two(year / 100), two(year % 100);
    *out++ = '-', two(month), *out++ = '-', two(day);
    if (!midnight)
        *out++ = ' ', two(time.hour()), *out++ = ':', two(time.minute()), *out++ = ':', two(time.second());
    m_size = out - m_buffer.get();
}

// A value in its cached form.
void TCsvWriter::cell(const TField &field, const QVariant &value)
{
    // The separator is placed before any test, so a null value still gives an empty field and
    // keeps the columns aligned.
    startCell();
    if (field.Kind() == TFieldKind::Currency && value.isValid()) {
        money(TMoney::FromCached(value));
        return;
    }
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        integer(value.toLongLong());
        break;
    case QMetaType::Double:
        number(value.toDouble());
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        dateTime(dt.date(), dt.time());
        break;
    }
    // Other types go through FormatVariantText and then text(), which quotes them when needed.
    default:
        text(FormatVariantText(value));
    }
}

void TCsvWriter::Value(const TField &field, const QVariant &value)
{
    // A hidden field adds neither text nor a comma, matching Header.
    if (field.Visible())
        cell(field, value);
}

void TCsvWriter::Read(const TField &field, const TField &source, const QVariant &raw)
{
    if (!field.Visible())
        return;
    // A null raw value becomes an empty cell.
    if (!raw.isValid() || raw.isNull()) {
        startCell();
        return;
    }
    // When the field's kind differs from its source's, the value is converted first by the
    // source's Normalize and then by the field's into its cached form. The exception is an integer
    // shown as a Float, which is written directly.
    if (field.Kind() != source.Kind()) {
        if (field.Kind() == TFieldKind::Float && source.Kind() == TFieldKind::Integer && raw.typeId() == QMetaType::LongLong) {
            startCell(); // a whole number shown as a floating one
            number(double(raw.toLongLong()));
        } else {
            cell(field, field.Normalize(source.Normalize(raw)));
        }
        return;
    }
    // What the field's conversion into its cached form and cell() make of the
    // value, without the intermediate value where that costs.
    switch (field.Kind()) {
    case TFieldKind::String:
    case TFieldKind::WideString:
    case TFieldKind::Memo:
        startCell();
        if (raw.typeId() == QMetaType::QString)
            text(*static_cast<const QString *>(raw.constData())); // without a copy
        else
            text(raw.toString());
        return;
    case TFieldKind::Currency:
        startCell();
        money(TMoney::FromValue(raw));
        return;
    case TFieldKind::Float:
        startCell();
        number(raw.toDouble());
        return;
    case TFieldKind::DateTime: {
        QDate date;
        QTime time;
        ZoDate::Split(raw, &date, &time);
        startCell();
        dateTime(date, time);
        return;
    }
    case TFieldKind::Integer:
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int) {
            startCell();
            integer(raw.toLongLong());
            return;
        }
        // An Integer field holding another type falls through to the general conversion below.
        break;
    default:
        break;
    }
    // cell() places the comma itself, so no startCell is needed here.
    cell(field, field.Normalize(raw));
}

void TCsvWriter::DateTime(const TField &field, QDate date, QTime time)
{
    if (!field.Visible())
        return;
    startCell();
    dateTime(date, time);
}

void TCsvWriter::EndRow()
{
    // Rows end with CRLF as RFC 4180 requires.
    std::memcpy(room(2), "\r\n", 2);
    m_size += 2;
    m_rowStarted = false;
    // Flushing only at a row's end means the callback is always handed whole rows.
    if (m_flush && m_size >= m_chunk)
        Flush();
}

void TCsvWriter::Flush()
{
    if (m_flush && m_size > 0)
        m_flush(QByteArrayView(m_buffer.get(), m_size));
    // The buffer is emptied even without a callback, so Flush then discards what Text() would have
    // returned.
    m_size = 0;
}

// Text holds only what was written since the last Flush.
QString TCsvWriter::Text() const { return QString::fromUtf8(m_buffer.get(), m_size); }

void TCsvWriter::Header(const TDataSet &ds)
{
    // Only visible fields get a label, the same test Value applies, so the header lines up with
    // the rows.
    for (const TField *f : ds.Fields())
        if (f->Visible()) {
            startCell();
            text(f->DisplayLabel());
        }
    EndRow();
}

void TCsvWriter::Rows(const TDataSet &ds)
{
    const QList<TField *> fields = ds.Fields();
    for (int r = 0; r < ds.RecordCount(); ++r) {
        for (const TField *f : fields)
            Value(*f, ds.ValueAt(r, f->Index()));
        EndRow();
    }
}

namespace Csv {

// With no flush callback, the whole table stays in the buffer until Text() decodes it.
QString FromDataSet(const TDataSet &ds)
{
    TCsvWriter csv;
    csv.Header(ds);
    csv.Rows(ds);
    return csv.Text();
}

} // namespace Csv
