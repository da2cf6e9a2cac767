/*
 * Builds the accessories tab: a button bar over a grid bound to a TAccessoriesSet that the panel
 * owns, plus items added to the grid's popup menu. Load reloads the set for the shown asset's Id
 * and counts the call. Add and edit open ShowAccessoryEditor with a callback that saves through
 * the set's SaveAndRefresh, so the grid shows the result. Edit and delete read the grid's current
 * row from the set, so both return early when the data set is empty or has no current record.
 */
#include "ui/windows/card/AssetAccessoriesPanel.h"
#include "app/Prompter.h"
#include "ledger/Accessories.h"
#include "ledger/Asset.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/card/AccessoryEditor.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int AccessoryLayout = 8;
}

TAssetAccessoriesPanel::TAssetAccessoriesPanel(QWidget *parent) : TAssetTabPanel(parent), m_set(std::make_unique<TAccessoriesSet>())
{
    setObjectName(u"pnlAccessories1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    btnAdd1 = new QPushButton(u"添加"_s, this);
    btnAdd1->setObjectName(u"AccessoryAddAction1"_s);
    btnEdit1 = new QPushButton(u"编辑"_s, this);
    btnEdit1->setObjectName(u"AccessoryEditButton1"_s);
    bar->addWidget(btnAdd1);
    bar->addWidget(btnEdit1);
    bar->addStretch();
    layout->addLayout(bar);
    DBGrid1 = new TzoDBGrid(this);
    DBGrid1->setObjectName(u"AccessoryGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    // The set is loaded for Id 0 before the grid is bound, so the grid has a data set with columns
    // before any asset is shown.
    m_set->LoadForAsset(0); // the columns before the first asset
    DBGrid1->SetDataSet(m_set->DataSet());
    DBGrid1->SetLayoutId(AccessoryLayout);

    TzoPopupMenu *menu = DBGrid1->PopupMenuZo();
    menu->AddSeparator(0);
    menu->AddItem(u"修改"_s, true, [this] { EditClick(); })->setObjectName(u"AccessoryEdit1"_s);
    menu->AddSeparator();
    menu->AddItem(u"删除"_s, false, [this] { DeleteClick(); })->setObjectName(u"AccessoryDelete1"_s);
    Boundary::Connect(btnAdd1, &QPushButton::clicked, this, [this] { AddClick(); });
    // The edit button does not call EditClick itself: it asks the grid to pop up its menu at the
    // button, where 修改 is one of the items.
    connect(btnEdit1, &QPushButton::clicked, this, [this] { DBGrid1->PopupButtonClick(btnEdit1); });
    Boundary::Connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { EditClick(); });
}

TAssetAccessoriesPanel::~TAssetAccessoriesPanel() = default;

void TAssetAccessoriesPanel::Load(const RAsset &asset)
{
    m_set->LoadForAsset(asset.Id);
    // Counts every load, including reloads of the same asset; LoadCount exposes the number.
    ++m_loads;
}

void TAssetAccessoriesPanel::AddClick()
{
    RAccessory a;
    // A new accessory starts out empty except for the Id of the asset the tab currently shows.
    a.AssetId = Asset().Id;
    ShowAccessoryEditor(
        a, [this](RAccessory &r) { return m_set->SaveAndRefresh(r); }, this);
}

void TAssetAccessoriesPanel::EditClick()
{
    // An empty set or a negative RecNo means there is no current row, so ReadCurrent would have
    // nothing to read.
    if (m_set->DataSet()->IsEmpty() || m_set->DataSet()->RecNo() < 0)
        return;
    RAccessory a;
    m_set->ReadCurrent(a);
    ShowAccessoryEditor(
        a, [this](RAccessory &r) { return m_set->SaveAndRefresh(r); }, this);
}

void TAssetAccessoriesPanel::DeleteClick()
{
    if (m_set->DataSet()->IsEmpty() || m_set->DataSet()->RecNo() < 0)
        return;
    RAccessory a;
    m_set->ReadCurrent(a);
    // Nothing is deleted unless the user confirms; the question names the accessory's ProductName,
    // and the delete goes by its Id.
    if (Prompter().OkCancelDestructive(TPrompter::Icon::Warning, u"\r\n您确定要删除附件 %1 吗?\t"_s.arg(a.ProductName)))
        m_set->DeleteAndRefresh(a.Id);
}
