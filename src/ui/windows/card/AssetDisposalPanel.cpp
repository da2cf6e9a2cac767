/*
 * Shows an asset's disposal state on two pages of a stacked widget: pnlReduce1 with 减少 while the
 * asset has no ReduceDate, and pnlReduced1 with read-only disposal fields and 撤消, 打印 and 修改 once
 * it has one. ShowAsset keeps the asset in m_asset and picks the page. The disposal editor and the
 * undo both hand their result to store, which calls the card's OnReduce and, only when that
 * returns true, redraws from the stored asset and emits AssetStored. Printing searches a new
 * TAssetsSet for m_asset's Id and prints its data set.
 */
#include "ui/windows/card/AssetDisposalPanel.h"
#include "ledger/AssetWhere.h"
#include "ledger/Disposal.h"
#include "reports/PrintMenu.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/windows/changes/ReduceEdit.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Group number passed to PrintDataSets for the printed sheet.
constexpr int AssetSheetGroup = 6;

// Creates a captioned button under parent, names it from the Latin-1 name, appends it to row and
// returns it.
QPushButton *button(QWidget *parent, QBoxLayout *row, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}
} // namespace

TAssetDisposalPanel::TAssetDisposalPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"pnlDisposal1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // Held page first and disposed page second; ShowAsset selects the page by widget, so the order
    // matters only for which page shows before the first ShowAsset.
    pnlReduce1 = new QWidget(m_pages);
    pnlReduce1->setObjectName(u"pnlReduce1"_s);
    auto *held = new QVBoxLayout(pnlReduce1);
    held->addStretch();
    auto *text = new QLabel(u"固定资产尚未减少"_s, pnlReduce1);
    text->setAlignment(Qt::AlignCenter);
    held->addWidget(text);
    auto *heldRow = new QHBoxLayout;
    heldRow->addStretch();
    Button8 = button(pnlReduce1, heldRow, "Button8", u"减少"_s);
    heldRow->addStretch();
    held->addLayout(heldRow);
    held->addStretch();
    m_pages->addWidget(pnlReduce1);

    pnlReduced1 = new QWidget(m_pages);
    pnlReduced1->setObjectName(u"pnlReduced1"_s);
    auto *reduced = new QVBoxLayout(pnlReduced1);
    auto *grid = new QGridLayout;
    Edit37 = AddGridField<TEdit>(grid, 0, 0, "Edit37", u"减少日期"_s);
    Edit38 = AddGridField<TEdit>(grid, 0, 2, "Edit38", u"减少方式"_s);
    Edit39 = AddGridField<TEdit>(grid, 1, 0, "Edit39", u"经手人"_s);
    Edit40 = AddGridField<TEdit>(grid, 1, 2, "Edit40", u"批准人"_s);
    Edit41 = AddGridField<TEdit>(grid, 2, 0, "Edit41", u"备注"_s, 3);
    for (TEdit *e : {Edit37, Edit38, Edit39, Edit40, Edit41})
        e->setReadOnly(true);
    reduced->addLayout(grid);
    auto *row = new QHBoxLayout;
    row->addStretch();
    Button6 = button(pnlReduced1, row, "Button6", u"撤消"_s);
    Button7 = button(pnlReduced1, row, "Button7", u"打印"_s);
    Button13 = button(pnlReduced1, row, "Button13", u"修改"_s);
    reduced->addLayout(row);
    reduced->addStretch();
    m_pages->addWidget(pnlReduced1);

    // 减少 on the held page and 修改 on the disposed page open the same editor, which starts from
    // m_asset.
    for (QPushButton *edit : {Button8, Button13})
        Boundary::Connect(edit, &QPushButton::clicked, this, [this] { ReduceClick(); });
    Boundary::Connect(Button6, &QPushButton::clicked, this, [this] { UndoClick(); });
    Boundary::Connect(Button7, &QPushButton::clicked, this, [this] { PrintClick(); });
}

void TAssetDisposalPanel::ShowAsset(const RAsset &asset)
{
    m_asset = asset;
    // Whether the asset counts as disposed depends only on whether ReduceDate is set.
    const bool disposed = asset.ReduceDate.has_value();
    m_pages->setCurrentWidget(disposed ? pnlReduced1 : pnlReduce1);
    // The date is shown without its time; the other disposal fields are filled the same way on
    // both pages.
    Edit37->setText(disposed ? asset.ReduceDate->date().toString(u"yyyy-MM-dd"_s) : QString());
    Edit38->setText(asset.ReduceWay);
    Edit39->setText(asset.ReduceHandman);
    Edit40->setText(asset.ReduceCheckman);
    Edit41->setText(asset.ReduceNote);
}

QWidget *TAssetDisposalPanel::ShownPanel() const { return m_pages->currentWidget(); }

bool TAssetDisposalPanel::store(RAsset &asset)
{
    // Without an OnReduce, or when it returns false, nothing is redrawn or emitted and the caller
    // gets false.
    if (!OnReduce || !OnReduce(asset))
        return false;
    // Redraws from the asset as OnReduce left it, so the page follows the stored ReduceDate, then
    // tells the card.
    ShowAsset(asset);
    Q_EMIT AssetStored(asset);
    return true;
}

void TAssetDisposalPanel::ReduceClick()
{
    // The editor's save goes through store, so a disposal saved there passes through OnReduce like
    // an undo does.
    ShowDisposalEditor(
        m_asset, [this](RAsset &a) { return store(a); }, window());
}

void TAssetDisposalPanel::UndoClick()
{
    // The undo hands its result to the same store callback as the editor.
    Disposal::UndoDisposal(m_asset, [this](RAsset &a) { return store(a); });
}

void TAssetDisposalPanel::PrintClick()
{
    TAssetsSet list;
    RAssetWhere where;
    // The where is cleared and then given only this asset's Id, so the printed set is searched by
    // that Id.
    ClearWhere(where);
    where.Id = m_asset.Id;
    list.Search(where);
    PrintDataSets({list.DataSet()}, AssetSheetGroup);
}
