/*
 * Edits one accessory record of an asset in a form dialog. LoadRecord fills the edits and keeps
 * the record's ids, and Record reads the edits back into an RAccessory with the same ids.
 * CheckInput, run when the dialog is confirmed, hands that record to the save handler and reports
 * whether it was stored. ShowAccessoryEditor ties these together modally and copies the edited
 * record back to the caller only when the dialog was accepted.
 */
#include "ui/windows/card/AccessoryEditor.h"
#include "data/Money.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include <QFormLayout>

using namespace Qt::StringLiterals;

namespace {
// The widget is created on the form's parent widget, named, and added under its caption, so each
// call yields one labelled row.
template <typename T>
T *addRow(QFormLayout *form, const char *name, const QString &caption)
{
    auto *w = new T(form->parentWidget());
    w->setObjectName(QString::fromLatin1(name));
    form->addRow(caption, w);
    return w;
}
} // namespace

TAccessoryEditorFrm::TAccessoryEditorFrm(const TSaveHandler &save, QWidget *parent) : TADlgFrm(parent), m_save(save)
{
    setObjectName(u"AccessoryEditorFrm"_s);
    setWindowTitle(u"附件"_s);
    auto *form = new QFormLayout(Body());
    edtName1 = addRow<TEdit>(form, "edtName1", u"名称"_s);
    edtPartNo1 = addRow<TEdit>(form, "edtPartNo1", u"规格"_s);
    edtUnit1 = addRow<TComboBox>(form, "edtUnit1", u"单位"_s);
    edtUnit1->setEditable(true);
    edtUnit1->LoadAssetUnits();
    // Index -1 leaves the unit blank after the unit list is loaded, instead of showing the first
    // unit.
    edtUnit1->setCurrentIndex(-1);
    edtQty1 = addRow<TEdit>(form, "edtQty1", u"数量"_s);
    edtQty1->SetEditType(TzoEdit::etInteger);
    edtFund1 = addRow<TEdit>(form, "edtFund1", u"金额"_s);
    edtFund1->SetEditType(TzoEdit::etNumber);
    edtRemark1 = addRow<TEdit>(form, "edtRemark1", u"备注"_s);
    for (TEdit *e : {edtQty1, edtFund1})
        e->setAlignment(Qt::AlignRight);
    setFixedSize(406, 303);
}

void TAccessoryEditorFrm::LoadRecord(const RAccessory &a)
{
    m_id = a.Id;
    m_assetId = a.AssetId;
    edtName1->setText(a.ProductName);
    edtPartNo1->setText(a.PartNo);
    edtUnit1->setCurrentText(a.Unit);
    // A record without a quantity gives an invalid QVariant and so an empty edit.
    edtQty1->SetAsVariant(a.Qty ? QVariant(*a.Qty) : QVariant());
    edtFund1->setText(a.Fund ? a.Fund->ToText() : QString());
    edtRemark1->setText(a.Remark);
}

RAccessory TAccessoryEditorFrm::Record() const
{
    RAccessory a;
    a.Id = m_id;
    a.AssetId = m_assetId;
    a.ProductName = edtName1->text();
    a.PartNo = edtPartNo1->text();
    a.Unit = edtUnit1->currentText();
    // An empty quantity edit leaves Qty unset rather than zero.
    if (const QVariant q = edtQty1->AsVariant(); q.isValid())
        a.Qty = q.toInt();
    a.Fund = edtFund1->AsMoney();
    a.Remark = edtRemark1->text();
    return a;
}

bool TAccessoryEditorFrm::CheckInput()
{
    bool stored = false;
    // stored starts false, so CheckInput returns true only when the handler ran inside this Guard
    // call and returned true.
    TZoApplication::Guard([&] {
        RAccessory a = Record();
        // An empty handler counts as not stored, so the dialog stays open.
        stored = m_save && m_save(a);
        if (stored)
            m_id = a.Id;
    });
    return stored;
}

bool ShowAccessoryEditor(RAccessory &accessory, const TAccessoryEditorFrm::TSaveHandler &save, QWidget *owner)
{
    TAccessoryEditorFrm dlg(save, owner);
    dlg.LoadRecord(accessory);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Record is read again after exec, so the id kept by CheckInput reaches the caller.
    accessory = dlg.Record();
    return true;
}
