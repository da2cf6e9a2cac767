/*
 * Binds the asset list's commands: find, delete, the tree's visibility, and the grid's sort,
 * column and layout actions.
 */
#include "ui/commands/ListCommands.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "ledger/Asset.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace ListCommands {

bool DeleteAsset(TmainFrm &frm)
{
    // The rights test comes before the row check, so an operator without the right is refused even
    // when the list is empty.
    Rights::Require(TRight::AssetDelete);
    TAssetsSet &assets = frm.Assets();
    if (assets.DataSet()->RecNo() < 0)
        return false;
    RAsset asset = assets.AsData();
    // Returns false when there is no row or the prompt is cancelled; otherwise it returns the
    // result of the list's Delete.
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n您确定要删除资产%1的档案资料吗?"_s.arg(asset.Code)))
        return false;
    return assets.Delete(asset);
}

void Bind(TmainFrm &frm)
{
    frm.Bind(u"N_Find"_s, [&frm] { frm.OpenFinder(); });
    frm.Bind(u"N_DeleteAsset"_s, [&frm] { DeleteAsset(frm); });
    // The tree follows the action's checked state after the toggle.
    frm.Bind(u"N_ViewTree"_s, [&frm] { frm.Tree()->setVisible(frm.Action(u"N_ViewTree"_s)->isChecked()); });
    frm.Bind(u"N_Sort"_s, [&frm] { frm.Grid()->SortClick(); });
    frm.Bind(u"N_ChooseColumns"_s, [&frm] { frm.Grid()->PickColumnsClick(); });
    frm.Bind(u"N_SaveListStyle"_s, [&frm] { frm.Grid()->SaveLayoutClick(); });
}

} // namespace ListCommands
