#pragma once
#include "ledger/Asset.h"
#include "ledger/Disposal.h"
#include "ui/framework/forms/ADlgFrm.h"

class TEdit;
class TComboBox;
class TzoDateTimePicker;
class QPushButton;

// The disposal editor (资产减少): way, handler and approver are required;
// "确定" hands the asset with its disposal to the store handler, "撤消"
// undoes a disposal through the same handler.
class TReduceEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    TReduceEditFrm(const Disposal::TStoreHandler &store, QWidget *parent = nullptr);

    void LoadAsset(const RAsset &asset);
    // The kept asset with the disposal of the inputs.
    RAsset Record() const;
    // The message of the missing required inputs, empty when none is missing.
    QString MissingText() const;

    TEdit *edtCode1, *edtName1, *edtPartNo1, *edtFactory1, *edtConfig1, *edtBuildDate1, *edtNote1;
    TzoDateTimePicker *dtpReductionDate1;
    TComboBox *cmbReductionWay1, *cmbHandman1, *cmbSanctionman1;
    QPushButton *btnUndo1;

protected:
    bool CheckInput() override;

private:
    void UndoClick();

    Disposal::TStoreHandler m_store;
    RAsset m_asset;
};

// Requires right 11, then shows the editor modally; true when the handler stored something.
bool ShowDisposalEditor(const RAsset &asset, const Disposal::TStoreHandler &store, QWidget *owner);
