#pragma once
#include "ledger/Periods.h"
#include <QString>

class TDatabase;

// The month's workload from a workbook (.xlsx, .xls or a UTF-8 / GBK .csv):
// the first sheet, columns 资产编码 and 工作量, one asset a row.
namespace WorkloadImport {
// Stores every row in one transaction (Workload::Store) and returns their
// number; raises EZoError naming each faulty row (by the sheet's row number),
// writing nothing, when a column is missing, a cell is no number or a row is refused.
int FromFile(TDatabase &db, RPeriod month, const QString &path);
} // namespace WorkloadImport
