/*
 * Holds the shared import flow; subclasses store the values. AutoMap suggests a column per target
 * field. Prepare converts every non-blank sheet row through per-field setters, collects every
 * conversion, required-cell and field-rule error of the sheet, and on any error clears all rows
 * before throwing. m_sheetRows and m_notes run parallel to the subclass's records, index by index,
 * so every append, remove and clear touches both and the records together. ImportValue turns raw
 * cell values into typed values or an EConvertError with the reason.
 */
#include "maintenance/Importer.h"
#include "data/Exceptions.h"
#include "data/Money.h"
#include "data/SqlDialect.h"
#include <QRegularExpression>
#include <cmath>

using namespace Qt::StringLiterals;

QStringList TImporter::AutoMap(const QStringList &columns) const
{
    // One entry per ListFields entry, in that order: the column whose title equals the label
    // exactly, else an empty string.
    QStringList mapping;
    for (const TImportField &f : ListFields())
        mapping.append(columns.contains(f.Label) ? f.Label : QString());
    return mapping;
}

// Only null or whitespace-only text is blank; a number 0 or false is not.
static bool isBlankValue(const QVariant &v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

static QString shownValue(const QVariant &v)
{
    // Fifteen significant digits show a cell's 0.1 as 0.1 rather than with binary noise.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(ZoDate::DateFormat());
    if (v.typeId() == QMetaType::QDateTime)
        return ZoDate::Text(v.toDateTime());
    return v.toString();
}

namespace {

// The errors of one sheet, listed together: the user mends the file once.
class TSheetErrors {
public:
    explicit TSheetErrors(const QString &sheet) : m_sheet(sheet) {}
    // Only the first Shown (20) messages are kept, but all are counted. With 25 errors the text
    // lists 20 and ends "……还有 5 处".
    void Add(int sheetRow, const QString &column, const QString &what)
    {
        if (m_lines.size() < Shown)
            m_lines.append(u"第 %1 行“%2”列%3"_s.arg(QString::number(sheetRow), column, what));
        ++m_count;
    }
    bool IsEmpty() const { return m_count == 0; }
    EConvertError Error() const
    {
        QString text = u"工作表“%1”中有 %2 处错误, 没有导入任何数据:\r\n"_s.arg(m_sheet).arg(m_count) + m_lines.join(u"\r\n"_s);
        if (m_count > Shown)
            text += u"\r\n……还有 %1 处"_s.arg(m_count - Shown);
        return EConvertError(text);
    }

private:
    static constexpr int Shown = 20;
    QString m_sheet;
    QStringList m_lines;
    int m_count = 0;
};

} // namespace

void TImporter::Prepare(const TSheetTable &sheet, const QStringList &mapping, const std::function<void(int, int)> &progress)
{
    Clear();
    const QList<TImportField> fields = ListFields();
    QList<int> sourceColumn;
    QList<TFieldSetter> setters;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        // -1 when the mapped title is not among the sheet's columns; such fields get an empty
        // setter that is never called.
        sourceColumn.append(int(sheet.Columns.indexOf(mapping.value(f))));
        setters.append(sourceColumn.last() < 0 ? TFieldSetter() : setterOf(fields[f].Name));
    }
    // A sheet that maps nothing onto a required field is not a list of these records.
    QList<qsizetype> required;
    // Required names that are not in ListFields are ignored; the index of each mapped one is kept
    // for the per-row check.
    for (const QString &name : requiredFields()) {
        const auto it = std::find_if(fields.cbegin(), fields.cend(), [&](const TImportField &f) { return f.Name == name; });
        const qsizetype f = it - fields.cbegin();
        if (it == fields.cend())
            continue;
        if (sourceColumn[f] < 0)
            throw EConvertError(
                u"工作表“%1”中没有与“%2”对应的列, 没有导入任何数据.\r\n请检查所选的文件和工作表, 以及各列的标题(第一行)."_s.arg(sheet.Name,
                                                                                                                                it->Label));
        required.append(f);
    }
    // Static so that a reference to it stays valid for cells past the end of a short row.
    static const QVariant noValue;
    TSheetErrors errors(sheet.Name);
    const int total = int(sheet.Rows.size());
    m_sheetRows.reserve(total);
    m_notes.reserve(total);
    reserveRecords(total);
    for (int r = 0; r < total; ++r) {
        // Reports at every 500th row and at the last: for 1200 rows, at 1, 501, 1001 and 1200.
        if (progress && (r % 500 == 0 || r + 1 == total))
            progress(r + 1, total);
        const QVariantList &values = sheet.Rows[r];
        // All-blank rows get no record, so the record index row may be smaller than the sheet
        // index r.
        if (std::all_of(values.cbegin(), values.cend(), isBlankValue))
            continue;
        const int row = Count();
        // Without a recorded number, the first data row is taken as sheet row 2 (below the title
        // row).
        const int sheetRow = sheet.RowNumbers.value(r, r + 2);
        m_sheetRows.append(sheetRow);
        // Sheet row and notes are appended before the record so that setters can call addNote for
        // this row.
        m_notes.append(QStringList());
        appendRecord();
        bool rowFailed = false;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const int c = sourceColumn[f];
            if (c < 0)
                continue;
            // A cell past the end of a short row reads as null, that is blank.
            const QVariant &value = c < values.size() ? values[c] : noValue;
            try {
                if (value.typeId() == qMetaTypeId<TUncomputedFormula>())
                    throw EConvertError(
                        u"是没有计算结果的公式“%1”, 请在 Excel 中重新计算并保存后再导入."_s.arg(value.value<TUncomputedFormula>().Formula));
                setters[f](row, value);
            } catch (const EConvertError &e) {
                errors.Add(sheetRow, sheet.Columns[c],
                           u"的值“%1”不能导入到“%2”: %3"_s.arg(shownValue(value), fields[f].Label, e.Message()));
                rowFailed = true;
            }
        }
        // The check uses the source cell, not the converted value; a cell missing from a short row
        // counts as blank.
        for (qsizetype f : required)
            if (isBlankValue(values.value(sourceColumn[f]))) {
                errors.Add(sheetRow, sheet.Columns[sourceColumn[f]], u"为空: “%1”必须填写."_s.arg(fields[f].Label));
                rowFailed = true;
            }
        // The failed row's record stays appended; the Clear on error below removes it with the
        // rest.
        if (rowFailed)
            continue;
        if (const std::optional<FieldRules::RBreach> breach = checkRecord(row)) {
            const auto it = std::find_if(fields.cbegin(), fields.cend(), [&](const TImportField &f) { return f.Name == breach->Column; });
            const int c = it == fields.cend() ? -1 : sourceColumn[it - fields.cbegin()];
            // Names the breached field by its sheet column title when mapped, else by its field
            // label, else by FieldRules::Label.
            const QString column = c >= 0 ? sheet.Columns[c] : it != fields.cend() ? it->Label : FieldRules::Label(breach->Column);
            errors.Add(sheetRow, column, u": "_s + breach->Message);
        }
    }
    // All or nothing: any error leaves no prepared rows.
    if (!errors.IsEmpty()) {
        Clear();
        throw errors.Error();
    }
}

QStringList TImporter::NotedRows() const
{
    QStringList lines;
    for (int r = 0; r < Count(); ++r)
        if (!m_notes[r].isEmpty())
            lines.append(u"第 %1 行: %2"_s.arg(m_sheetRows[r]).arg(m_notes[r].join(u"; "_s)));
    return lines;
}

void TImporter::RemoveRows(QList<int> rows)
{
    // Sorted descending and deduplicated, so removing one index never shifts one still to be
    // removed: [1, 3, 1] becomes [3, 1].
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows) {
        // Out-of-range indexes are skipped silently.
        if (r < 0 || r >= Count())
            continue;
        m_sheetRows.removeAt(r);
        m_notes.removeAt(r);
        removeRecord(r);
    }
}

void TImporter::Clear()
{
    m_sheetRows.clear();
    m_notes.clear();
    clearRecords();
}

namespace ImportValue {

QString Text(const QVariant &v)
{
    if (v.isNull())
        return {};
    // A bool shows as 是 or 否; other values are shown as in error messages, trimmed.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? u"是"_s : u"否"_s;
    return shownValue(v).trimmed();
}

// A number typed as text: blanks and thousands separators are ignored.
static QString numberText(const QVariant &v)
{
    // "1, 234.5" becomes "1234.5".
    QString t = v.toString().trimmed();
    t.remove(u',');
    t.remove(u' ');
    return t;
}

std::optional<double> Number(const QVariant &v)
{
    if (isBlankValue(v))
        return std::nullopt;
    // A double cell passes as it is and a bool counts as 1 or 0; only text is parsed, and a parse
    // giving infinity or NaN is refused.
    if (v.typeId() == QMetaType::Double)
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    bool ok = false;
    const double d = numberText(v).toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw EConvertError(u"不是有效的数字."_s);
    return d;
}

std::optional<int> Integer(const QVariant &v)
{
    const std::optional<double> d = Number(v);
    if (!d)
        return std::nullopt;
    // 3.0 gives 3, while 3.5 or any magnitude above 2147483647 is refused.
    if (*d != std::floor(*d) || std::fabs(*d) > 2147483647.0)
        throw EConvertError(u"不是有效的整数."_s);
    return int(*d);
}

std::optional<int> Percent(const QVariant &v)
{
    // Only text ending in % is chopped: "5%" becomes Integer("5") = 5. Every other value goes to
    // Integer unchanged.
    if (v.typeId() == QMetaType::QString) {
        QString text = v.toString().trimmed();
        if (text.endsWith(u'%')) {
            text.chop(1);
            return Integer(text);
        }
    }
    return Integer(v);
}

std::optional<TMoney> Amount(const QVariant &v)
{
    if (isBlankValue(v))
        return std::nullopt;
    // A double cell is range-checked against MaxAmount first and then converted; text goes through
    // TMoney::Parse after separators are removed.
    if (v.typeId() == QMetaType::Double) {
        if (!std::isfinite(v.toDouble()))
            throw EConvertError(u"不是有效的金额."_s);
        // The cell's double is converted at once; the range is checked before, so it cannot wrap.
        if (std::fabs(v.toDouble()) > FieldRules::MaxAmount.ToDouble())
            throw EConvertError(u"超出范围, 最大为 %1."_s.arg(FieldRules::MaxAmount.Format()));
        return TMoney::FromDouble(v.toDouble());
    }
    const std::optional<TMoney> amount = TMoney::Parse(numberText(v));
    if (!amount)
        throw EConvertError(u"不是有效的金额."_s);
    return amount;
}

std::optional<QDateTime> DateTime(const QVariant &v)
{
    if (isBlankValue(v))
        return std::nullopt;
    QDateTime dt;
    // A double is a workbook date serial: it must lie in 1..LastSerial and is converted and
    // returned directly.
    if (v.typeId() == QMetaType::Double) {
        const double serial = v.toDouble();
        if (!std::isfinite(serial) || serial < 1 || serial > WorkbookParts::LastSerial)
            throw EConvertError(u"不是 %1-01-01 至 %2-12-31 之间的日期."_s.arg(FieldRules::FirstYear).arg(FieldRules::LastYear));
        return WorkbookParts::FromSerial(serial);
    }
    // ZoDate::Parse is tried first; the loose pattern is a fallback for text only.
    dt = ZoDate::Parse(v);
    if (!dt.isValid() && v.typeId() == QMetaType::QString) {
        // 2012/11/21, 2012.11.21 and 2012年11月21日 as well as 2012-11-21.
        static const QRegularExpression loose(u"^\\s*(\\d{4})\\s*[-/.年]\\s*(\\d{1,2})\\s*[-/.月]\\s*(\\d{1,2})\\s*日?\\s*$"_s);
        const QRegularExpressionMatch m = loose.match(v.toString());
        if (m.hasMatch()) {
            // A matched but impossible date such as 2012/13/40 makes an invalid QDate, so dt stays
            // invalid and is refused.
            const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
    }
    if (!dt.isValid())
        throw EConvertError(u"不是有效的日期."_s);
    // Parsed dates must also fall within the ledger's year range.
    if (!FieldRules::IsLedgerDate(dt.date()))
        throw EConvertError(u"不是 %1-01-01 至 %2-12-31 之间的日期."_s.arg(FieldRules::FirstYear).arg(FieldRules::LastYear));
    return dt;
}

} // namespace ImportValue
