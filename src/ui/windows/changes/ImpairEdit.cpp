/*
 * Builds the impairment dialog on the TADlgFrm body: a read-only asset group with the month-end
 * carrying amount, then date, amount and reason. LoadAsset must run before exec; it keeps the
 * asset and resets the inputs to today. The carrying amount is recomputed through
 * Impairment::CarryingText whenever the date changes. CheckInput records the entry through
 * Impairment::Record inside TZoApplication::Guard, so a thrown error stops there and the dialog
 * stays open.
 */
#include "ui/windows/changes/ImpairEdit.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Exceptions.h"
#include "data/Money.h"
#include "ledger/Impairment.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/forms/FormFields.h"
#include "ui/windows/changes/AssetGroup.h"
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TImpairEditFrm::TImpairEditFrm(QWidget *parent) : TADlgFrm(parent)
{
    ShowPeriodState();
    setObjectName(u"ImpairEditFrm"_s);
    setWindowTitle(u"计提减值准备"_s);
    SetPlacement(TPlacement::CentreOnOwner);
    auto *layout = new QVBoxLayout(Body());
    // Code and name share a row; the carrying amount's span of 3 gives it a row of its own.
    auto *assetBox = new TAssetGroup({{&edtCode1, "edtCode1", u"资产编码"_s},
                                      {&edtName1, "edtName1", u"资产名称"_s},
                                      {&edtCarrying1, "edtCarrying1", u"月末账面价值"_s, 3}},
                                     Body());
    layout->addWidget(assetBox);
    auto *box = new QGroupBox(u"减值"_s, Body());
    auto *g = new QGridLayout(box);
    dtpImpairDate1 = AddGridField<TzoDateTimePicker>(g, 0, 0, "dtpImpairDate1", u"减值日期"_s);
    edtAmount1 = AddGridField<TEdit>(g, 0, 2, "edtAmount1", u"减值金额"_s);
    edtReason1 = AddGridField<TEdit>(g, 1, 0, "edtReason1", u"减值原因"_s, 3);
    edtAmount1->SetEditType(TzoEdit::etNumber);
    layout->addWidget(box);
    auto *note = new QLabel(u"借: 6701 资产减值损失; 贷: 1603 固定资产减值准备. 减值准备一经确认, 不得转回; "
                            "自减值的下一个月起按减值后的账面价值计提折旧."_s,
                            Body());
    note->setWordWrap(true);
    layout->addWidget(note);
    // Guarded, so an error while reading the carrying amount is handled inside the signal rather
    // than escaping it.
    connect(dtpImpairDate1->Editor(), &QDateTimeEdit::dateChanged, this, [this] { TZoApplication::Guard([this] { showCarrying(); }); });
    resize(560, 300);
}

void TImpairEditFrm::LoadAsset(const RAsset &asset)
{
    m_asset = asset;
    edtCode1->setText(asset.Code);
    edtName1->setText(asset.Name);
    // The date defaults to today at midnight.
    dtpImpairDate1->SetDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    edtAmount1->clear();
    edtReason1->clear();
    showCarrying();
}

void TImpairEditFrm::showCarrying()
{
    // Without a stored asset (Id 0 or below), the carrying field is left as it is.
    if (m_asset.Id > 0)
        edtCarrying1->setText(Impairment::CarryingText(m_asset.Id, dtpImpairDate1->DateTime().date()));
}

bool TImpairEditFrm::CheckInput()
{
    bool stored = false;
    TZoApplication::Guard([&] {
        const QVariant amount = edtAmount1->AsVariant();
        // An empty amount is refused before anything is recorded.
        if (!amount.isValid() || amount.isNull())
            throw EZoError(u"请填写减值金额."_s);
        m_storedId = Impairment::Record(m_asset.Id, dtpImpairDate1->DateTime().date(), TMoney::FromValue(amount), edtReason1->text());
        // stored is set only after Record returns, so a throw leaves it false and the dialog open.
        stored = true;
    });
    return stored;
}

bool ShowImpairmentEditor(const RAsset &asset, QWidget *owner)
{
    // The right is checked before the dialog is built.
    Rights::Require(TRight::ChangeManage);
    TImpairEditFrm dlg(owner);
    dlg.LoadAsset(asset);
    return dlg.exec() == QDialog::Accepted;
}
