#pragma once
#include "ledger/Asset.h"
#include "ui/framework/forms/ADlgFrm.h"

class TEdit;
class TzoDateTimePicker;

// The impairment editor (计提减值准备): date, amount and reason of an impairment
// loss on one asset, with the carrying amount it may not exceed. "确定" records
// it (Impairment::Record) and closes only when it was stored; a refusal is
// shown and nothing is written.
class TImpairEditFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TImpairEditFrm(QWidget *parent = nullptr);

    void LoadAsset(const RAsset &asset);
    int StoredId() const { return m_storedId; }

    TEdit *edtCode1, *edtName1, *edtCarrying1, *edtAmount1, *edtReason1;
    TzoDateTimePicker *dtpImpairDate1;

protected:
    bool CheckInput() override;

private:
    void showCarrying();

    RAsset m_asset;
    int m_storedId = 0;
};

// Requires the right to record changes, then shows the editor modally; true when an impairment was recorded.
bool ShowImpairmentEditor(const RAsset &asset, QWidget *owner);
