/*
 * Reads a month's workload from the first sheet of a workbook and stores it with Workload::Store.
 * Every data row is converted and checked first, and the errors of all rows are gathered, so that
 * any fault stops the import before anything is written.
 */
#include "maintenance/WorkloadImport.h"
#include "data/Exceptions.h"
#include "ledger/Workload.h"
#include "maintenance/Importer.h"
#include "maintenance/Workbook.h"

using namespace Qt::StringLiterals;

namespace WorkloadImport {

int FromFile(TDatabase &db, RPeriod month, const QString &path)
{
    const std::unique_ptr<TWorkbook> book = TWorkbook::Open(path);
    if (book->SheetNames().isEmpty())
        throw EZoError(u"文件 %1 中没有工作表."_s.arg(path));
    const TSheetTable sheet = book->ReadSheet(0);
    // The titles are matched exactly after MakeTable's trimming. A repeated title was renamed
    // "列N", so only its first occurrence is found.
    const qsizetype codeColumn = sheet.Columns.indexOf(u"资产编码"_s), amountColumn = sheet.Columns.indexOf(u"工作量"_s);
    if (codeColumn < 0 || amountColumn < 0)
        throw EZoError(u"文件 %1 的第一行必须有“资产编码”和“工作量”两列."_s.arg(path));
    std::vector<RWorkloadEntry> entries;
    QStringList errors;
    for (qsizetype r = 0; r < sheet.Rows.size(); ++r) {
        const QVariantList &row = sheet.Rows[r];
        RWorkloadEntry e;
        // The fallback r + 2 assumes the titles stand on sheet row 1 and the first data row on row
        // 2.
        e.Where = u"第%1行"_s.arg(sheet.RowNumbers.value(r, int(r) + 2));
        try {
            e.Code = ImportValue::Text(row[codeColumn]).trimmed();
            e.Amount = ImportValue::Amount(row[amountColumn]);
        } catch (const EConvertError &err) {
            errors << u"%1: 工作量“%2”%3"_s.arg(e.Where, row[amountColumn].toString(), err.Message());
            // The row is skipped and the loop goes on, so every faulty row is listed in one
            // message.
            continue;
        }
        // A row with neither a code nor an amount is passed over silently. An amount without a
        // code is not caught here.
        if (e.Code.isEmpty() && !e.Amount)
            continue; // an empty line
        if (!e.Amount) {
            errors << u"%1: 资产 %2 的工作量必须填写."_s.arg(e.Where, e.Code);
            continue;
        }
        entries.push_back(e);
    }
    // Any faulty row stops the import before Store runs, so nothing of this file is written.
    if (!errors.isEmpty())
        throw EZoError(u"工作量没有保存, 以下%1处有误:\n"_s.arg(errors.size()) + errors.join(u'\n'));
    if (entries.empty())
        throw EZoError(u"文件 %1 中没有工作量."_s.arg(path));
    return Workload::Store(db, month, entries);
}

} // namespace WorkloadImport
