/*
 * Builds the changes tab: four buttons over a grid bound to a TModificationSet that the panel
 * owns. Load searches the set by the asset's Id for a stored asset, or empties the data set for an
 * unsaved one. Recording a change or an impairment goes through editor dialogs, and the panel
 * emits AssetChanged when they report success or after an impairment is deleted, so the card can
 * reload the asset. Both delete paths call Rights::Require for ChangeManage before asking the user
 * to confirm.
 */
#include "ui/windows/card/AssetChangesPanel.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "ledger/Impairment.h"
#include "ledger/Modification.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/windows/changes/ImpairEdit.h"
#include "ui/windows/changes/ModifyEdit.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Layout id handed to the grid for its columns.
constexpr int ChangeListLayout = 6;
}

TAssetChangesPanel::TAssetChangesPanel(QWidget *parent) : TAssetTabPanel(parent), m_set(std::make_unique<TModificationSet>())
{
    setObjectName(u"pnlModify1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    ModifyNewAction1 = new QPushButton(u"变更"_s, this);
    ModifyNewAction1->setObjectName(u"ModifyNewAction1"_s);
    ModifyDeleteAction1 = new QPushButton(u"删除"_s, this);
    ModifyDeleteAction1->setObjectName(u"ModifyDeleteAction1"_s);
    bar->addWidget(ModifyNewAction1);
    bar->addWidget(ModifyDeleteAction1);
    ImpairNewAction1 = new QPushButton(u"减值"_s, this);
    ImpairNewAction1->setObjectName(u"ImpairNewAction1"_s);
    bar->addWidget(ImpairNewAction1);
    ImpairDeleteAction1 = new QPushButton(u"删除减值"_s, this);
    ImpairDeleteAction1->setObjectName(u"ImpairDeleteAction1"_s);
    ImpairDeleteAction1->setToolTip(u"删除最近一次录入错误的减值准备 (其所在月份尚未结账时)"_s);
    bar->addWidget(ImpairDeleteAction1);
    bar->addStretch();
    layout->addLayout(bar);
    DBGrid1 = new TzoDBGrid(this);
    DBGrid1->setObjectName(u"ModifyGrid1"_s);
    layout->addWidget(DBGrid1, 1);
    DBGrid1->SetDataSet(m_set->DataSet());
    DBGrid1->SetLayoutId(ChangeListLayout);
    Boundary::Connect(ModifyNewAction1, &QPushButton::clicked, this, [this] { NewClick(); });
    Boundary::Connect(ModifyDeleteAction1, &QPushButton::clicked, this, [this] { DeleteClick(); });
    Boundary::Connect(ImpairNewAction1, &QPushButton::clicked, this, [this] { ImpairClick(); });
    Boundary::Connect(ImpairDeleteAction1, &QPushButton::clicked, this, [this] { ImpairDeleteClick(); });
}

TAssetChangesPanel::~TAssetChangesPanel() = default;

void TAssetChangesPanel::Load(const RAsset &asset)
{
    RModificationWhere where;
    where.AssetId = asset.Id;
    // An unsaved asset (Id ≤ 0) has no changes to search for. Emptying the data set keeps the
    // previous asset's rows from staying on screen.
    if (asset.Id > 0)
        m_set->Search(where);
    else
        m_set->DataSet()->EmptyDataSet();
}

void TAssetChangesPanel::NewClick()
{
    // Changes are recorded only against a stored asset.
    if (Asset().Id <= 0)
        return;
    // The editor confirms through the set's ConfirmAndRefresh, which receives the changed asset
    // and the change record, so the grid is refreshed by the same call. The editor's return value
    // decides whether the card is told to reload.
    const bool confirmed = ShowChangeEditor(
        Asset(), [this](const RAsset &newAsset, RModification &change) { return m_set->ConfirmAndRefresh(newAsset, change); }, window());
    if (confirmed)
        Q_EMIT AssetChanged();
}

void TAssetChangesPanel::DeleteClick()
{
    TDataSet *ds = m_set->DataSet();
    // Unlike the accessories tab, this also checks that the data set is open before looking for a
    // current row.
    if (!ds->Active() || ds->IsEmpty() || ds->RecNo() < 0)
        return;
    // The right is checked before the question is shown, so the user is not asked to confirm a
    // delete they may not make.
    Rights::Require(TRight::ChangeManage);
    if (!Prompter().OkCancelDestructive(TPrompter::Icon::Question, u"\r\n您确定要删除该变更记录吗?\t\t"_s))
        return;
    RModification change;
    // The current row is read only after confirmation and is deleted through the set, which
    // refreshes the grid.
    m_set->ReadCurrent(change);
    m_set->DeleteAndRefresh(change);
}

void TAssetChangesPanel::ImpairClick()
{
    // The && keeps the editor from opening for an unsaved asset; the card reloads only when the
    // editor returns true.
    if (Asset().Id > 0 && ShowImpairmentEditor(Asset(), window()))
        Q_EMIT AssetChanged();
}

void TAssetChangesPanel::ImpairDeleteClick()
{
    if (Asset().Id <= 0)
        return;
    Rights::Require(TRight::ChangeManage);
    // The latest impairment is read before asking, so the question can show its date, amount and
    // reason.
    const RImpairment latest = Impairment::Latest(Asset().Id);
    if (!Prompter().OkCancelDestructive(
            TPrompter::Icon::Warning,
            u"\r\n删除资产 %1 在 %2 计提的减值准备 %3 (原因: %4)?\t\r\n只能删除录入错误、所在月份尚未结账的减值.\t"_s.arg(
                Asset().Code, latest.Date.toString(u"yyyy-MM-dd"_s), latest.Amount.Format(), latest.Reason)))
        return;
    // DeleteLatest is given only the asset's Id, not the record shown in the question.
    Impairment::DeleteLatest(Asset().Id);
    // Emitted after the delete so the card reloads the asset's values.
    Q_EMIT AssetChanged();
}
