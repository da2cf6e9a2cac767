/*
 * Shows and edits an asset's impairment and opening-balance figures in a group box used on both
 * faces of the asset card. The top row holds computed figures and is always read-only; the opening
 * row is editable only in the instance built for editing. ShowAsset reads the stored book row, and
 * Book merges the typed openings into it. The card calls Require before storing the asset and
 * Store after it, inside its transaction.
 */
#include "ui/windows/card/ImpairmentFields.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "ledger/Asset.h"
#include "ledger/AssetBookFields.h"
#include "ledger/Impairment.h"
#include "ledger/OpeningBalance.h"
#include "ledger/Periods.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/forms/FormFields.h"
#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TImpairmentFields::TImpairmentFields(QWidget *parent, bool editing) : QGroupBox(u"减值与期初"_s, parent), m_editing(editing)
{
    setObjectName(editing ? u"grpBookEdit1"_s : u"grpBookView1"_s);
    auto *g = new QGridLayout(this);
    g->setContentsMargins(10, 4, 10, 4);
    g->setVerticalSpacing(2);
    edtAccumulated1 = AddGridField<TEdit>(g, 0, 0, "edtAccumulated1", u"本月末累计折旧"_s);
    edtImpairment1 = AddGridField<TEdit>(g, 0, 2, "edtImpairment1", u"减值准备"_s);
    edtCarrying1 = AddGridField<TEdit>(g, 0, 4, "edtCarrying1", u"账面价值"_s);
    edtOpenAccumulated1 = AddGridField<TEdit>(g, 1, 0, "edtOpenAccumulated1", u"期初累计折旧"_s);
    edtOpenMonths1 = AddGridField<TEdit>(g, 1, 2, "edtOpenMonths1", u"已提月份"_s);
    edtOpenImpairment1 = AddGridField<TEdit>(g, 1, 4, "edtOpenImpairment1", u"期初减值准备"_s);
    for (TEdit *e : {edtAccumulated1, edtImpairment1, edtCarrying1})
        e->setReadOnly(true), e->setFocusPolicy(Qt::NoFocus);
    for (TEdit *e : {edtOpenAccumulated1, edtOpenImpairment1})
        e->SetEditType(TzoEdit::etNumber);
    edtOpenMonths1->SetEditType(TzoEdit::etInteger);
    // The opening figures are editable only when the box was built for editing.
    for (TEdit *e : {edtOpenAccumulated1, edtOpenMonths1, edtOpenImpairment1})
        e->setReadOnly(!editing);
    for (int c = 1; c < 6; c += 2)
        g->setColumnStretch(c, 1);
    setToolTip(u"期初数: 从其他系统接收、已提过折旧的资产, 在本账套第一个未结账月份之初的累计折旧、已提折旧月份和减值准备. "
               "折旧从期初数接着计提."_s);
}

TImpairmentFields *TImpairmentFields::AddToEditFace(QWidget *editFace)
{
    auto *box = new TImpairmentFields(editFace, true);
    if (auto *layout = qobject_cast<QVBoxLayout *>(editFace->layout()))
        layout->insertWidget(layout->count() - 1, box); // above the band of buttons
    return box;
}

void TImpairmentFields::ShowAsset(const RAsset &asset)
{
    const RAssetBook book = AssetBook::Read(AppDatabase(), asset.Id);
    // Zero opening amounts show as empty fields, and so does a zero month count.
    edtOpenAccumulated1->setText(book.OpenAccumulated.IsZero() ? QString() : book.OpenAccumulated.Format());
    edtOpenMonths1->setText(book.OpenMonths ? QString::number(book.OpenMonths) : QString());
    edtOpenImpairment1->setText(book.OpenImpairment.IsZero() ? QString() : book.OpenImpairment.Format());
    for (TEdit *e : {edtAccumulated1, edtImpairment1, edtCarrying1})
        e->clear();
    // Computed figures appear only on the view face for a stored asset; the edit face and a new
    // asset leave them blank.
    if (asset.Id <= 0 || m_editing)
        return;
    // The carrying amount is taken for the period that contains today's date.
    const RCarryingAmount c = Impairment::CarryingAt(asset.Id, RPeriod::Of(QDate::currentDate()));
    edtAccumulated1->setText(c.Accumulated.Format());
    edtImpairment1->setText(c.Reserve.Format());
    edtCarrying1->setText(c.Carrying.Format());
}

RAssetBook TImpairmentFields::Book(int assetId) const
{
    // Starting from the stored row keeps its other fields; only the three opening figures are
    // replaced by the typed text.
    RAssetBook book = AssetBook::Read(AppDatabase(), assetId);
    book.AssetId = assetId;
    AssetBookFields::Assign(book, u"OpenAccumulated"_s, edtOpenAccumulated1->text());
    AssetBookFields::Assign(book, u"OpenMonths"_s, edtOpenMonths1->text());
    AssetBookFields::Assign(book, u"OpenImpairment"_s, edtOpenImpairment1->text());
    return book;
}

void TImpairmentFields::Require(const RAsset &asset) const { OpeningBalance::Require(asset, Book(asset.Id)); }

void TImpairmentFields::Store(int assetId) const
{
    const RAssetBook stored = AssetBook::Read(AppDatabase(), assetId), entered = Book(assetId);
    // An unchanged book writes nothing, so saving an asset whose months are posted is not refused
    // because of its opening figures.
    if (stored == entered)
        return;
    Periods::RefusePosted(assetId, u"修改期初数"_s); // the months posted took them over
    AssetBook::Write(AppDatabase(), entered);
}
