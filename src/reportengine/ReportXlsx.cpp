#include "reportengine/ReportXlsx.h"
#include "reportengine/XlsxSheet.h"
#include <QRegularExpression>

namespace ReportXlsx {

void Save(const TRptDocument &document, const QString &path)
{
    TXlsxSheet sheet(path);
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    int row = 0;
    for (const TRptDataRow &data : document.DataRows) {
        for (int c = 0; c < data.Cells.size(); ++c) {
            const QString text = data.Cells[c].trimmed();
            // Codes with leading zeros stay texts.
            const bool numeric = number.match(text).hasMatch() && !(text.size() > 1 && text.startsWith(u'0') && text[1] != u'.');
            if (numeric)
                sheet.PutNumber(row, c, QString(text).remove(u',').toDouble());
            else if (!text.isEmpty())
                sheet.PutText(row, c, text);
        }
        ++row;
    }
    sheet.Close();
}

} // namespace ReportXlsx
