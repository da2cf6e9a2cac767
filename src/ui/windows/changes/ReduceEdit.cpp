/*
 * Edits the disposal of one asset in a dialog: the top group shows the asset and the lower group
 * takes the date, way, handler, approver and note. LoadAsset fills both groups from an asset,
 * keeps it as the base record and enables "撤消" only when the asset already has a reduce date.
 * Record lays the inputs over that kept asset, MissingText checks it, and CheckInput passes it to
 * the store handler, keeping it on success. UndoClick hands the kept asset to
 * Disposal::UndoDisposal with the same handler, and ShowDisposalEditor checks the right before the
 * dialog is built.
 */
#include "ui/windows/changes/ReduceEdit.h"
#include "app/KeyValue.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/DialogBand.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/windows/changes/AssetGroup.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TReduceEditFrm::TReduceEditFrm(const Disposal::TStoreHandler &store, QWidget *parent) : TADlgFrm(parent), m_store(store)
{
    ShowPeriodState();
    setObjectName(u"ReduceEditFrm"_s);
    setWindowTitle(u"资产减少"_s);
    SetPlacement(TPlacement::CentreOnOwner);
    OkBtn1->setObjectName(u"Button1"_s);
    CancelBtn1->setObjectName(u"Button2"_s);
    auto *layout = new QVBoxLayout(Body());
    // The fields are passed by address and are used as filled from here on, so LoadAsset relies on
    // this group having set them.
    auto *assetBox = new TAssetGroup({{&edtCode1, "edtCode1", u"资产编码"_s},
                                      {&edtName1, "edtName1", u"资产名称"_s},
                                      {&edtPartNo1, "edtPartNo1", u"型号规格"_s},
                                      {&edtFactory1, "edtFactory1", u"生产厂家"_s},
                                      {&edtConfig1, "edtConfig1", u"详细配置"_s},
                                      {&edtBuildDate1, "edtBuildDate1", u"出厂日期"_s}},
                                     Body());
    layout->addWidget(assetBox);

    auto *box = new QGroupBox(u"减少"_s, Body());
    auto *r = new QGridLayout(box);
    dtpReductionDate1 = AddGridField<TzoDateTimePicker>(r, 0, 0, "dtpReductionDate1", u"减少日期"_s);
    cmbReductionWay1 = AddGridField<TComboBox>(r, 0, 2, "cmbReductionWay1", u"减少方式"_s);
    cmbHandman1 = AddGridField<TComboBox>(r, 1, 0, "cmbHandman1", u"经手人"_s);
    cmbSanctionman1 = AddGridField<TComboBox>(r, 1, 2, "cmbSanctionman1", u"批准人"_s);
    edtNote1 = AddGridField<TEdit>(r, 2, 0, "edtNote1", u"备注"_s, 3);
    layout->addWidget(box);

    cmbReductionWay1->LoadPickList(kPickReduceWay);
    // No way starts selected, so MissingText reports 减少方式 until the user or LoadAsset picks one.
    cmbReductionWay1->setCurrentIndex(-1);
    for (TComboBox *staff : {cmbHandman1, cmbSanctionman1}) {
        staff->setEditable(true);
        staff->LoadPickList(kPickStaff);
        // Editable and empty, so a name outside the staff list can be typed; an empty name counts
        // as missing.
        staff->setCurrentText(QString());
    }
    // Today is only the default; LoadAsset replaces it just when the asset already has a reduce
    // date.
    dtpReductionDate1->SetDateTime(QDateTime::currentDateTime());

    // Relies on the OK button's parent being a TDialogBand; the undo button goes into the same
    // band.
    btnUndo1 = static_cast<TDialogBand *>(OkBtn1->parentWidget())->AddButton(u"btnUndo1"_s, u"撤消"_s);
    btnUndo1->setEnabled(false);
    Boundary::Connect(btnUndo1, &QPushButton::clicked, this, [this] { UndoClick(); });
    resize(595, 373);
}

void TReduceEditFrm::LoadAsset(const RAsset &asset)
{
    // The kept copy is the base for Record and the record that undo works on.
    m_asset = asset;
    edtCode1->setText(asset.Code);
    edtName1->setText(asset.Name);
    edtPartNo1->setText(asset.PartNo);
    edtFactory1->setText(asset.Factory);
    edtConfig1->setText(asset.Config);
    edtBuildDate1->setText(asset.BuildDate);
    if (asset.ReduceDate)
        dtpReductionDate1->SetDateTime(*asset.ReduceDate);
    // A stored way that has left the pick list is still the asset's.
    if (!asset.ReduceWay.isEmpty() && cmbReductionWay1->findText(asset.ReduceWay) < 0)
        cmbReductionWay1->addItem(asset.ReduceWay);
    cmbReductionWay1->SelectText(asset.ReduceWay);
    cmbHandman1->setCurrentText(asset.ReduceHandman);
    cmbSanctionman1->setCurrentText(asset.ReduceCheckman);
    edtNote1->setText(asset.ReduceNote);
    btnUndo1->setEnabled(asset.ReduceDate.has_value());
}

RAsset TReduceEditFrm::Record() const
{
    // Starting from the kept asset passes every non-disposal field through unchanged.
    RAsset a = m_asset;
    // The picker shows the day: a stored date left alone keeps its time of day.
    const QDate picked = dtpReductionDate1->DateTime().date();
    // A stored 14:30 is kept when its day is still picked; picking another day, or having no
    // stored date, gives midnight of the picked day.
    a.ReduceDate = m_asset.ReduceDate && m_asset.ReduceDate->date() == picked ? *m_asset.ReduceDate : QDateTime(picked, QTime(0, 0));
    a.ReduceWay = cmbReductionWay1->SelectedText();
    a.ReduceHandman = cmbHandman1->currentText();
    a.ReduceCheckman = cmbSanctionman1->currentText();
    a.ReduceNote = edtNote1->text();
    return a;
}

QString TReduceEditFrm::MissingText() const
{
    const RAsset a = Record();
    QString list;
    const QList<QPair<QString, QString>> required = {
        {u"减少方式"_s, a.ReduceWay}, {u"经手人"_s, a.ReduceHandman}, {u"批准人"_s, a.ReduceCheckman}};
    for (const auto &[label, value] : required)
        if (value.isEmpty())
            list = u"%1\r\n%2%3"_s.arg(list, label, u"必需填写"_s);
    return list.isEmpty() ? QString() : u"下列项目填写不正确:\t\t\r\n%1\r\n\r\n请补充完整."_s.arg(list);
}

bool TReduceEditFrm::CheckInput()
{
    // A missing input stops here, before the store handler is called.
    if (const QString missing = MissingText(); !missing.isEmpty()) {
        ShowInfo(missing);
        return false;
    }
    bool stored = false;
    TZoApplication::Guard([&] {
        RAsset a = Record();
        // An empty handler counts as not stored; m_asset moves only on success, so a retry starts
        // from the last stored record.
        stored = m_store && m_store(a);
        if (stored)
            m_asset = a;
    });
    return stored;
}

void TReduceEditFrm::UndoClick()
{
    // done is called directly so CheckInput does not run.
    if (Disposal::UndoDisposal(m_asset, m_store))
        QDialog::done(Accepted); // stored already: the inputs are not stored again
}

bool ShowDisposalEditor(const RAsset &asset, const Disposal::TStoreHandler &store, QWidget *owner)
{
    Rights::Require(TRight::AssetReduce);
    TReduceEditFrm dlg(store, owner);
    dlg.LoadAsset(asset);
    // Accepted comes either from CheckInput storing or from a successful undo.
    return dlg.exec() == QDialog::Accepted;
}
