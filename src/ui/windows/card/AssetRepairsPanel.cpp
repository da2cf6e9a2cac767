/*
 * Lists one asset's repairs and opens the repair editor on them. Load, reached through
 * TAssetTabPanel, searches the set by asset Id or empties it for an unsaved asset. The add and
 * open buttons, the grid's double click and its popup entry all lead to AddClick or OpenClick.
 * Both check the repair right, and the editors they open save, step and delete through this
 * panel's set, so the list stays current.
 */
#include "ui/windows/card/AssetRepairsPanel.h"
#include "app/Rights.h"
#include "ledger/Repair.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/changes/RepairEdit.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int RepairListLayout = 7;
}

TAssetRepairsPanel::TAssetRepairsPanel(QWidget *parent) : TAssetTabPanel(parent), m_set(std::make_unique<TRepairSet>())
{
    setObjectName(u"pnlRepair1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    RepairAddAction1 = new QPushButton(u"添加"_s, this);
    RepairAddAction1->setObjectName(u"RepairAddAction1"_s);
    RepairEditAction1 = new QPushButton(u"打开"_s, this);
    RepairEditAction1->setObjectName(u"RepairEditAction1"_s);
    bar->addWidget(RepairAddAction1);
    bar->addWidget(RepairEditAction1);
    bar->addStretch();
    layout->addLayout(bar);
    DBGrid1 = new TzoDBGrid(this);
    DBGrid1->setObjectName(u"RepairGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    DBGrid1->SetDataSet(m_set->DataSet());
    DBGrid1->SetLayoutId(RepairListLayout);
    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    menu->AddSeparator(0);
    menu->AddItem(u"打开"_s, true, [this] { OpenClick(); })->setObjectName(u"RepairOpen1"_s);
    Boundary::Connect(RepairAddAction1, &QPushButton::clicked, this, [this] { AddClick(); });
    Boundary::Connect(RepairEditAction1, &QPushButton::clicked, this, [this] { OpenClick(); });
    Boundary::Connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { OpenClick(); });
}

TAssetRepairsPanel::~TAssetRepairsPanel() = default;

void TAssetRepairsPanel::Load(const RAsset &asset)
{
    RRepairWhere where;
    where.AssetId = asset.Id;
    if (asset.Id > 0)
        m_set->Search(where);
    else
        m_set->DataSet()->EmptyDataSet();
}

TRepairEditFrm *TAssetRepairsPanel::openEditor()
{
    // The editor is parented to the top-level window rather than to this panel.
    auto *editor = new TRepairEditFrm(window());
    TRepairSet *set = m_set.get();
    editor->SetFixedAsset(Asset());
    editor->OnSave = [set](RRepair &r) { return set->SaveAndRefresh(r); };
    editor->OnPrior = [set](RRepair &r) { return set->PriorOf(r); };
    editor->OnNext = [set](RRepair &r) { return set->NextOf(r); };
    editor->OnDelete = [set](RRepair &r) { return set->DeleteAndRefresh(r); };
    // The list belongs to this panel: an editor that outlives it works on the table itself.
    connect(this, &QObject::destroyed, editor,
            [editor] { editor->OnSave = editor->OnPrior = editor->OnNext = editor->OnDelete = nullptr; });
    return editor;
}

TRepairEditFrm *TAssetRepairsPanel::AddClick()
{
    Rights::Require(TRight::RepairManage);
    // A repair needs a stored asset, so nothing opens for an Id of 0 or less.
    if (Asset().Id <= 0)
        return nullptr;
    TRepairEditFrm *editor = openEditor();
    editor->NewFor(Asset());
    editor->show();
    return editor;
}

TRepairEditFrm *TAssetRepairsPanel::OpenClick()
{
    Rights::Require(TRight::RepairManage);
    TDataSet *ds = m_set->DataSet();
    // Nothing opens unless the set is active, not empty, and positioned on a record.
    if (!ds->Active() || ds->IsEmpty() || ds->RecNo() < 0)
        return nullptr;
    RRepair current;
    m_set->ReadCurrent(current);
    TRepairEditFrm *editor = openEditor();
    editor->Browse(current);
    editor->show();
    return editor;
}
