#pragma once
#include "ledger/Periods.h"

class TDatabase;

// 结账 and 反结账 on the application's ledger.
namespace MonthClose {
// Posts the month's depreciation of every asset (one row per asset in
// depreposted, as the live monthly table computes it) and closes the month,
// in one transaction, and writes the close to the history. Only the month
// after the last closed one can be closed; on a ledger never closed any month
// can, and it becomes the start period. Returns the number of rows posted.
// Raises EZoError (nothing written) for a month closed before, out of order,
// or an asset whose depreciation cannot be computed.
int Close(RPeriod month);
// Removes the posted rows of the last closed month and opens it again,
// written to the history with the operator and time. The operator's rights
// (TRight::MonthClose, TRight::MonthReopen) are the window's to check.
void Reopen(RPeriod month);
} // namespace MonthClose
