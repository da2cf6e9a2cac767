#pragma once
#include "ledger/Asset.h"
#include "ledger/Modification.h"
#include "ui/framework/forms/ADlgFrm.h"
#include <functional>

class TEdit;
class TComboBox;
class TzoDateTimePicker;
class TzoMemo;

// The change editor (资产变更): the asset's current values become the "before"
// of a new change; "确定" asks, then hands the new asset record and the change
// to the confirm handler and closes only when it stored them.
class TModifyEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    using TConfirmHandler = std::function<bool(const RAsset &newAsset, RModification &change)>;
    TModifyEditFrm(const TConfirmHandler &confirm, QWidget *parent = nullptr);

    void LoadAsset(const RAsset &asset);
    // The change and the asset as the inputs make them; raises the conversion
    // message of a number edit.
    RModification Change() const;
    RAsset NewAsset() const;

    TEdit *edtCode1, *edtName1, *edtPartNo1, *edtGBCode1, *edtFactory1, *edtBuildDate1;
    TzoDateTimePicker *edtMoveDate1;
    TEdit *edtMoveReason1, *edtOriginalValue1, *edtQty1, *edtRemark1;
    TComboBox *edtUseDept1, *edtUseState1, *edtLayplace1, *edtDepositary1, *edtHandman1, *edtSanctionman1;
    TzoMemo *edtDescription1;

protected:
    bool CheckInput() override;

private:
    TConfirmHandler m_confirm;
    RAsset m_asset;
};

// Requires right 18, then shows the editor modally; true when a change was confirmed.
bool ShowChangeEditor(const RAsset &asset, const TModifyEditFrm::TConfirmHandler &confirm, QWidget *owner);
