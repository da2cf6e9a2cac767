/*
 * Builds the change dialog: a read-only asset group and a change box whose fields start from the
 * asset's current values. Change pairs each old value, taken from the loaded asset, with the new
 * one from the fields. NewAsset copies the asset with the new values applied. CheckInput asks for
 * confirmation and hands both to the handler given at construction; only a true return counts as
 * stored. LoadAsset must run before exec, since both builders read m_asset.
 */
#include "ui/windows/changes/ModifyEdit.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "ledger/AssetFields.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/editors/ZoMemo.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/windows/changes/AssetGroup.h"
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TModifyEditFrm::TModifyEditFrm(const TConfirmHandler &confirm, QWidget *parent) : TADlgFrm(parent), m_confirm(confirm)
{
    ShowPeriodState();
    setObjectName(u"ModifyEditFrm"_s);
    setWindowTitle(u"资产变更"_s);
    SetPlacement(TPlacement::CentreOnOwner);
    OkBtn1->setObjectName(u"Button1"_s);
    CancelBtn1->setObjectName(u"Button2"_s);
    auto *layout = new QVBoxLayout(Body());
    // Six fields of span 1 fill three rows, two to a row.
    auto *assetBox = new TAssetGroup({{&edtCode1, "edtCode1", u"资产编码"_s},
                                      {&edtName1, "edtName1", u"资产名称"_s},
                                      {&edtPartNo1, "edtPartNo1", u"规格型号"_s},
                                      {&edtGBCode1, "edtGBCode1", u"国标编号"_s},
                                      {&edtFactory1, "edtFactory1", u"生产厂家"_s},
                                      {&edtBuildDate1, "edtBuildDate1", u"出厂日期"_s}},
                                     Body());
    layout->addWidget(assetBox);

    auto *changeBox = new QGroupBox(u"变更内容"_s, Body());
    auto *c = new QGridLayout(changeBox);
    edtMoveDate1 = AddGridField<TzoDateTimePicker>(c, 0, 0, "edtMoveDate1", u"变更日期"_s);
    edtMoveReason1 = AddGridField<TEdit>(c, 0, 2, "edtMoveReason1", u"变更原因"_s);
    edtUseDept1 = AddGridField<TComboBox>(c, 1, 0, "edtUseDept1", u"使用部门"_s);
    edtUseState1 = AddGridField<TComboBox>(c, 1, 2, "edtUseState1", u"使用情况"_s);
    edtLayplace1 = AddGridField<TComboBox>(c, 2, 0, "edtLayplace1", u"存放地点"_s);
    edtDepositary1 = AddGridField<TComboBox>(c, 2, 2, "edtDepositary1", u"保管人员"_s);
    edtOriginalValue1 = AddGridField<TEdit>(c, 3, 0, "edtOriginalValue1", u"原值"_s);
    edtQty1 = AddGridField<TEdit>(c, 3, 2, "edtQty1", u"数量"_s);
    // The memo spans three columns and so takes a row of its own.
    edtDescription1 = AddGridField<TzoMemo>(c, 4, 0, "edtDescription1", u"其他变更"_s, 3);
    edtHandman1 = AddGridField<TComboBox>(c, 5, 0, "edtHandman1", u"申请人"_s);
    edtSanctionman1 = AddGridField<TComboBox>(c, 5, 2, "edtSanctionman1", u"批准人"_s);
    edtRemark1 = AddGridField<TEdit>(c, 6, 0, "edtRemark1", u"备注"_s, 3);
    layout->addWidget(changeBox);

    edtUseDept1->LoadDepartments();
    // Each combo is made editable with its pick list, so a value outside the list can still be
    // typed.
    const QList<QPair<TComboBox *, int>> lists = {{edtUseState1, kPickUseState},
                                                  {edtDepositary1, kPickStaff},
                                                  {edtHandman1, kPickStaff},
                                                  {edtSanctionman1, kPickStaff},
                                                  {edtLayplace1, kPickLayPlace}};
    for (const auto &[box, list] : lists) {
        box->setEditable(true);
        box->LoadPickList(list);
    }
    edtOriginalValue1->SetEditType(TzoEdit::etNumber);
    edtQty1->SetEditType(TzoEdit::etNumber);
    edtDescription1->setFixedHeight(60);
    resize(640, 504);
}

void TModifyEditFrm::LoadAsset(const RAsset &asset)
{
    m_asset = asset;
    edtCode1->setText(asset.Code);
    edtName1->setText(asset.Name);
    edtPartNo1->setText(asset.PartNo);
    edtGBCode1->setText(asset.GBCode);
    edtFactory1->setText(asset.Factory);
    edtBuildDate1->setText(asset.BuildDate);
    // Date, reason, description, staff and remark start fresh. Department, state, place, keeper,
    // value and quantity start at the asset's current values, so unchanged ones carry over.
    edtMoveDate1->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    edtMoveReason1->clear();
    edtUseDept1->SelectDepartment(asset.UseDeptId);
    edtUseState1->setCurrentText(asset.UseState);
    edtLayplace1->setCurrentText(asset.LayPlace);
    edtDepositary1->setCurrentText(asset.Depositary);
    edtOriginalValue1->SetAsVariant(AssetValue::ToVariant(asset.OriginValue));
    edtQty1->SetAsVariant(AssetValue::ToVariant(asset.Qty));
    edtDescription1->clear();
    for (TComboBox *box : {edtHandman1, edtSanctionman1})
        box->setCurrentText(QString());
    edtRemark1->clear();
}

RModification TModifyEditFrm::Change() const
{
    RDepartment dept;
    edtUseDept1->GetDepartment(dept);
    RModification m;
    m.AssetId = m_asset.Id;
    // Only the date is kept, at midnight.
    m.ModifyDate = QDateTime(edtMoveDate1->DateTime().date(), QTime(0, 0));
    m.ModifyReason = edtMoveReason1->text();
    // The old department is recorded by the loaded name; the new one comes from the department
    // combo.
    m.UseDept1 = m_asset.UseDeptName;
    m.UseDept2 = dept.Name;
    m.UseState1 = m_asset.UseState;
    m.UseState2 = edtUseState1->currentText();
    m.Layplace1 = m_asset.LayPlace;
    m.Layplace2 = edtLayplace1->currentText();
    m.Depositary1 = m_asset.Depositary;
    m.Depositary2 = edtDepositary1->currentText();
    m.OriginalValue1 = m_asset.OriginValue;
    // An empty original value goes through FromNullable rather than being refused here.
    m.OriginalValue2 = TMoney::FromNullable(edtOriginalValue1->AsVariant());
    // Both quantities are kept as variants, so an empty one stays empty in the record.
    m.Qty1 = AssetValue::ToVariant(m_asset.Qty);
    m.Qty2 = edtQty1->AsVariant();
    m.Description = edtDescription1->toPlainText();
    m.Handman = edtHandman1->currentText();
    m.Sanctionman = edtSanctionman1->currentText();
    m.Remark = edtRemark1->text();
    return m;
}

RAsset TModifyEditFrm::NewAsset() const
{
    RDepartment dept;
    edtUseDept1->GetDepartment(dept);
    RAsset a = m_asset;
    a.UseDeptId = dept.Id;
    a.UseDeptName = dept.Name;
    a.UseState = edtUseState1->currentText();
    a.LayPlace = edtLayplace1->currentText();
    a.Depositary = edtDepositary1->currentText();
    const QVariant origin = edtOriginalValue1->AsVariant(), qty = edtQty1->AsVariant();
    a.OriginValue = TMoney::FromNullable(origin);
    // The quantity is rounded to the nearest whole number, so 2.6 becomes 3; an invalid variant
    // gives no quantity.
    a.Qty = qty.isValid() ? std::optional<int>(qRound(qty.toDouble())) : std::nullopt;
    return a;
}

bool TModifyEditFrm::CheckInput()
{
    bool stored = false;
    TZoApplication::Guard([&] {
        RModification change = Change();
        const RAsset newAsset = NewAsset();
        // On cancel, stored stays false and the dialog stays open.
        if (!Prompter().OkCancel(TPrompter::Icon::Question, u"\r\n确定要做此变更并更新到台账中吗?\t\t"_s))
            return;
        // Without a handler nothing is stored, and the dialog does not close.
        stored = m_confirm && m_confirm(newAsset, change);
    });
    return stored;
}

bool ShowChangeEditor(const RAsset &asset, const TModifyEditFrm::TConfirmHandler &confirm, QWidget *owner)
{
    // The right is checked before the dialog is built.
    Rights::Require(TRight::ChangeManage);
    TModifyEditFrm dlg(confirm, owner);
    dlg.LoadAsset(asset);
    return dlg.exec() == QDialog::Accepted;
}
