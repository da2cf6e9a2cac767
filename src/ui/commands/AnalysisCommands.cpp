/*
 * Opens the analysis windows from the main menu. Each Open function checks the operator's right
 * where one applies, then creates its window as a child of the main window and shows it without
 * blocking. Bind attaches each function to its menu action by name. Stocktaking, month close and
 * workload open without any rights test.
 */
#include "ui/commands/AnalysisCommands.h"
#include "app/Rights.h"
#include "ui/windows/analysis/AssetsSum.h"
#include "ui/windows/analysis/Depreciation.h"
#include "ui/windows/analysis/MonthCloseFrm.h"
#include "ui/windows/analysis/Regulater.h"
#include "ui/windows/analysis/RollForwardFrm.h"
#include "ui/windows/analysis/TaxDifferenceFrm.h"
#include "ui/windows/analysis/VoucherFrm.h"
#include "ui/windows/analysis/WorkloadFrm.h"
#include "ui/windows/main/MainFrm.h"

using namespace Qt::StringLiterals;

namespace AnalysisCommands {

namespace {
template <class Window>
QWidget *showWindow(TmainFrm &frm)
{
    // Because the window is a child of the main window, any window still open is freed along with
    // the main window.
    auto *window = new Window(&frm); // frees itself when closed
    window->show();
    return window;
}
} // namespace

QWidget *OpenDepreciation(TmainFrm &frm)
{
    Rights::Require(TRight::Depreciation);
    return showWindow<TDepreciationFrm>(frm);
}

QWidget *OpenRollForward(TmainFrm &frm)
{
    // The roll-forward table is guarded by the same depreciation right as the depreciation table.
    Rights::Require(TRight::Depreciation);
    return showWindow<TRollForwardFrm>(frm);
}

QWidget *OpenTaxDifference(TmainFrm &frm)
{
    Rights::Require(TRight::Depreciation);
    // The tax-difference window is guarded by the depreciation right as well.
    return showWindow<TTaxDifferenceFrm>(frm);
}

QWidget *OpenComposition(TmainFrm &frm)
{
    Rights::Require(TRight::Composition);
    return showWindow<TAssetsSumFrm>(frm);
}

QWidget *OpenStocktaking(TmainFrm &frm) { return showWindow<TRegulaterFrm>(frm); }

// The vouchers carry the month's depreciation, so they need the right to see it.
QWidget *OpenVoucher(TmainFrm &frm)
{
    Rights::Require(TRight::Depreciation);
    return showWindow<TVoucherFrm>(frm);
}

QWidget *OpenMonthClose(TmainFrm &frm) { return showWindow<TMonthCloseFrm>(frm); }

QWidget *OpenWorkload(TmainFrm &frm) { return showWindow<TWorkloadFrm>(frm); }

// The bound lambdas discard the returned window. Only callers that need the window use the return
// value.
void Bind(TmainFrm &frm)
{
    frm.Bind(u"N_Depreciation"_s, [&frm] { OpenDepreciation(frm); });
    frm.Bind(u"N_RollForward"_s, [&frm] { OpenRollForward(frm); });
    frm.Bind(u"N_TaxDifference"_s, [&frm] { OpenTaxDifference(frm); });
    frm.Bind(u"N_Composition"_s, [&frm] { OpenComposition(frm); });
    frm.Bind(u"N_StockByCollector"_s, [&frm] { OpenStocktaking(frm); });
    frm.Bind(u"N_Voucher"_s, [&frm] { OpenVoucher(frm); });
    frm.Bind(u"N_MonthClose"_s, [&frm] { OpenMonthClose(frm); });
    frm.Bind(u"N_Workload"_s, [&frm] { OpenWorkload(frm); });
}

} // namespace AnalysisCommands
