/*
 * Opens the asset card over the main window's asset list. OpenCard wires each card action (save,
 * previous, next, refresh, reduce and delete) to the list's own operation, then moves the list's
 * cursor to the asset that results. AddAsset, CopyAddAsset and OpenAsset each check a right and
 * open the card. They load a blank asset, a copy of the current one, or the current one.
 */
#include "ui/commands/AssetCommands.h"
#include "app/Rights.h"
#include "ledger/Asset.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/main/MainFrm.h"

using namespace Qt::StringLiterals;

namespace AssetCommands {

namespace {
// Runs a list operation and moves the list's cursor to the asset it yields.
TAssetEditorFrm::THandler following(TAssetsSet &list, bool (TAssetsSet::*operation)(RAsset &))
{
    // The list is captured by reference, so the card's handlers need the list to outlive the card.
    // A failed operation returns false and leaves the cursor where it was.
    return [&list, operation](RAsset &asset) {
        if (!(list.*operation)(asset))
            return false;
        list.DataSet()->Locate(u"Id"_s, asset.Id);
        return true;
    };
}
} // namespace

TAssetEditorFrm *OpenCard(TmainFrm &frm)
{
    TAssetsSet &list = frm.Assets();
    auto *card = new TAssetEditorFrm(&frm);
    card->OnDone = following(list, &TAssetsSet::Save);
    card->OnPrev = following(list, &TAssetsSet::PriorOf);
    card->OnNext = following(list, &TAssetsSet::NextOf);
    card->OnRefresh = following(list, &TAssetsSet::Refresh);
    card->OnReduce = following(list, qOverload<RAsset &>(&TAssetsSet::SaveReduce));
    // After a delete the list stands on the row before the deleted one (the
    // next one for the first), which is where the card's previous-step lands.
    card->OnDrop = [&list](RAsset &asset) {
        // The row is taken before the delete, while the asset is still in the list. Deleting row 3
        // leaves the cursor on row 2; deleting row 0 sets row 0, which now holds the former second
        // row.
        const int row = list.DataSet()->IndexOf(u"Id"_s, asset.Id);
        if (!list.Delete(asset))
            return false;
        if (!list.DataSet()->IsEmpty())
            list.DataSet()->SetRecNo(std::max(0, row - 1));
        return true;
    };
    return card;
}

void AddAsset(TmainFrm &frm)
{
    Rights::Require(TRight::AssetAdd);
    TAssetEditorFrm *card = OpenCard(frm);
    card->show();
    card->EditAsset(RAsset());
}

void CopyAddAsset(TmainFrm &frm)
{
    Rights::Require(TRight::AssetAdd);
    TAssetsSet &list = frm.Assets();
    // With no current row there is nothing to copy.
    if (list.DataSet()->RecNo() < 0)
        return;
    RAsset copy = list.AsData();
    // Clearing the id, code and bar code keeps the copy from carrying its source's identity into
    // the card.
    copy.Id = 0;
    copy.Code.clear();
    copy.BarCode.clear();
    TAssetEditorFrm *card = OpenCard(frm);
    card->show();
    card->EditAsset(copy);
}

void OpenAsset(TmainFrm &frm)
{
    Rights::Require(TRight::AssetEdit);
    TAssetsSet &list = frm.Assets();
    if (list.DataSet()->RecNo() < 0)
        return;
    TAssetEditorFrm *card = OpenCard(frm);
    card->show();
    card->ViewAsset(list.AsData());
}

void Bind(TmainFrm &frm)
{
    // The menu item and the toolbar button run the same command.
    for (const QString &name : {u"N_AddAsset"_s, u"btnAdd1"_s})
        frm.Bind(name, [&frm] { AddAsset(frm); });
    frm.Bind(u"N_CopyAddAsset"_s, [&frm] { CopyAddAsset(frm); });
    for (const QString &name : {u"N_OpenAsset"_s, u"ToolButton4"_s})
        frm.Bind(name, [&frm] { OpenAsset(frm); });
}

} // namespace AssetCommands
