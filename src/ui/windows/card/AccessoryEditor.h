#pragma once
#include "ledger/Accessories.h"
#include "ui/framework/forms/ADlgFrm.h"
#include <functional>

class TEdit;
class TComboBox;

// One accessory of an asset. Nothing is required; "确定" hands the record to
// the save handler and closes only when it was stored.
class TAccessoryEditorFrm : public TADlgFrm {
    Q_OBJECT
public:
    using TSaveHandler = std::function<bool(RAccessory &)>;
    TAccessoryEditorFrm(const TSaveHandler &save, QWidget *parent = nullptr);

    void LoadRecord(const RAccessory &accessory);
    // The record of the edits; raises the conversion message of a number edit.
    RAccessory Record() const;

    TEdit *edtName1, *edtPartNo1, *edtQty1, *edtFund1, *edtRemark1;
    TComboBox *edtUnit1;

protected:
    bool CheckInput() override;

private:
    TSaveHandler m_save;
    int m_id = 0;
    int m_assetId = 0;
};

// Opens the editor modally on `accessory`; true when the handler stored it.
bool ShowAccessoryEditor(RAccessory &accessory, const TAccessoryEditorFrm::TSaveHandler &save, QWidget *owner);
