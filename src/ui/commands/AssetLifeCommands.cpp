/*
 * Runs the main window's commands on the current asset. Each command takes a copy of the list's
 * current record and opens the matching editor for change, impairment, repair or disposal. After a
 * change or an impairment that the editor reports as done, the list's row is refreshed. The report
 * windows, Restart and ClearData complete the set, and Bind attaches everything to menu and
 * toolbar names.
 */
#include "ui/commands/AssetLifeCommands.h"
#include "app/Launcher.h"
#include "app/Operator.h"
#include "app/Rights.h"
#include "ledger/Asset.h"
#include "ledger/Disposal.h"
#include "ledger/Modification.h"
#include "ui/windows/changes/ImpairEdit.h"
#include "ui/windows/changes/ModiReports.h"
#include "ui/windows/changes/ModifyEdit.h"
#include "ui/windows/changes/ReduceEdit.h"
#include "ui/windows/changes/RepairEdit.h"
#include "ui/windows/changes/RepairReports.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/maintenance/ClearData2.h"
#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace AssetLifeCommands {

namespace {
// The list's current asset; false when the list stands on none.
bool currentAsset(TmainFrm &frm, RAsset &asset)
{
    TAssetsSet &list = frm.Assets();
    // An inactive list, an empty list and a list with no position all count as no asset, so the
    // commands silently do nothing.
    if (!list.DataSet()->Active() || list.DataSet()->IsEmpty() || list.DataSet()->RecNo() < 0)
        return false;
    asset = list.AsData();
    return true;
}
} // namespace

void ChangeAsset(TmainFrm &frm)
{
    RAsset asset;
    if (!currentAsset(frm, asset))
        return;
    // Only a confirmed change refreshes the list, using the asset as the editor left it.
    if (ShowChangeEditor(asset, &TModificationSet::ConfirmChange, &frm))
        frm.Assets().Refresh(asset);
}

void ImpairAsset(TmainFrm &frm)
{
    RAsset asset;
    if (!currentAsset(frm, asset))
        return;
    if (ShowImpairmentEditor(asset, &frm))
        frm.Assets().Refresh(asset);
}

void RepairAsset(TmainFrm &frm)
{
    Rights::Require(TRight::RepairManage);
    RAsset asset;
    if (!currentAsset(frm, asset))
        return;
    auto *editor = new TRepairEditFrm(&frm); // goes with the main window at the latest
    editor->NewFor(asset);
    editor->show();
}

void ReduceAsset(TmainFrm &frm)
{
    RAsset asset;
    if (!currentAsset(frm, asset))
        return;
    TAssetsSet &list = frm.Assets();
    // Saving goes through the list's SaveReduce, the same operation the card's reduce step uses.
    ShowDisposalEditor(
        asset, [&list](RAsset &a) { return list.SaveReduce(a); }, &frm);
}

void ChangeReport(TmainFrm &frm)
{
    Rights::Require(TRight::ChangeReport);
    (new TModiReportsFrm(&frm))->show();
}

void RepairReport(TmainFrm &frm)
{
    Rights::Require(TRight::RepairReport);
    (new TRepairReportsFrm(&frm))->show();
}

void Restart(TmainFrm &frm)
{
    // The new instance starts before the window closes, because closing the main window ends this
    // process.
    Launcher::StartProgram(QCoreApplication::applicationFilePath());
    frm.close();
}

void ClearData(TmainFrm &frm)
{
    CurrentOperator().RequireSa();
    // Only sa may clear data, and a clearing that reports success restarts the program.
    if (ShowClearData(Disposal::ClearRanges(), &Disposal::ClearData, &frm))
        Restart(frm);
}

void Bind(TmainFrm &frm)
{
    TmainFrm *f = &frm;
    for (const QString &name : {u"N_ChangeAsset"_s, u"btnModify1"_s})
        frm.Bind(name, [f] { ChangeAsset(*f); });
    for (const QString &name : {u"N_RepairAsset"_s, u"tbRepair1"_s})
        frm.Bind(name, [f] { RepairAsset(*f); });
    for (const QString &name : {u"N_ReduceAsset"_s, u"btnReduce1"_s})
        frm.Bind(name, [f] { ReduceAsset(*f); });
    frm.Bind(u"N_ImpairAsset"_s, [f] { ImpairAsset(*f); });
    frm.Bind(u"N_ChangeReport"_s, [f] { ChangeReport(*f); });
    frm.Bind(u"N_RepairReport"_s, [f] { RepairReport(*f); });
    frm.Bind(u"N_ClearData"_s, [f] { ClearData(*f); });
}

} // namespace AssetLifeCommands
