#include "reportengine/ReportXlsx.h"
#include "app/Gbk.h"
#include "reportengine/XlsxSheet.h"
#include <QRegularExpression>

namespace ReportXlsx {

namespace {

// How a printed text goes into a cell: a number in the format it was printed
// in ("5,800.00" and "201.00" as amounts with "#,##0.00", "12%" as 0.12 with
// "0%"), a date, or the text itself. Codes with leading zeros stay texts.
struct TCell {
    enum class Kind { Text, Number, Date } kind = Kind::Text;
    double number = 0;
    QDateTime date;
    QString format;
};

TCell cellOf(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(-?)([0-9][0-9,]*)(?:\\.([0-9]+))?(%?)$"));
    static const QRegularExpression groups(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    TCell cell;
    if (const QRegularExpressionMatch m = number.match(text); m.hasMatch()) {
        const QString whole = m.captured(2), decimals = m.captured(3);
        const bool leadingZero = whole.size() > 1 && whole.startsWith(u'0');
        const bool grouped = whole.contains(u',');
        if (!leadingZero && (!grouped || groups.match(whole).hasMatch())) {
            cell.kind = TCell::Kind::Number;
            const bool percent = !m.captured(4).isEmpty();
            cell.number = QString(text).remove(u',').remove(u'%').toDouble() / (percent ? 100 : 1);
            // An amount (decimals or thousands) is shown grouped whatever its size, as the lists show it.
            cell.format = (grouped || !decimals.isEmpty() ? QStringLiteral("#,##0") : QStringLiteral("0")) +
                          (decimals.isEmpty() ? QString() : u'.' + QString(decimals.size(), u'0')) +
                          (percent ? QStringLiteral("%") : QString());
            return cell;
        }
    }
    if (date.match(text).hasMatch()) {
        const bool withTime = text.size() > 10;
        cell.date = QDateTime::fromString(text.size() == 16 ? text + QStringLiteral(":00") : text,
                                          withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd"));
        if (cell.date.isValid()) {
            cell.kind = TCell::Kind::Date;
            cell.format = withTime ? QStringLiteral("yyyy-mm-dd hh:mm") : QStringLiteral("yyyy-mm-dd");
        }
    }
    return cell;
}

TXlsxSheet::Look lookOf(TRptBandKind kind)
{
    switch (kind) {
    case TRptBandKind::ReportTitle:
        return TXlsxSheet::Look::Title;
    case TRptBandKind::DataHeader:
    case TRptBandKind::Summary:
        return TXlsxSheet::Look::Bold;
    default:
        return TXlsxSheet::Look::Plain;
    }
}

} // namespace

void Save(const TRptDocument &document, const QString &path)
{
    TXlsxSheet sheet(path);
    QList<int> widths; // in characters, a Chinese one counting two
    int row = 0, frozen = 0;
    for (const TRptDataRow &data : document.DataRows) {
        const TXlsxSheet::Look look = lookOf(data.Kind);
        for (int c = 0; c < data.Cells.size(); ++c) {
            const QString text = data.Cells[c].trimmed();
            if (text.isEmpty())
                continue;
            const TCell cell = cellOf(text);
            switch (cell.kind) {
            case TCell::Kind::Number:
                sheet.PutNumber(row, c, cell.number, cell.format, look);
                break;
            case TCell::Kind::Date:
                sheet.PutDate(row, c, cell.date, cell.format, look);
                break;
            default:
                sheet.PutText(row, c, text, look);
                break;
            }
            // A title may run over the columns beside it; it does not widen its own.
            if (data.Kind != TRptBandKind::ReportTitle) {
                widths.resize(qMax(widths.size(), c + 1));
                widths[c] = qMax(widths[c], int(Gbk::ByteLength(text)));
            }
        }
        // The rows down to the column titles stay in view.
        if (data.Kind == TRptBandKind::DataHeader && frozen == 0)
            frozen = row + 1;
        ++row;
    }
    for (int c = 0; c < widths.size(); ++c)
        sheet.SetColumnWidth(c, qBound(6, widths[c] + 2, 60));
    if (frozen > 0)
        sheet.FreezeRows(frozen);
    sheet.Close();
}

} // namespace ReportXlsx
