#pragma once
#include "ledger/Asset.h"
#include "ledger/Repair.h"
#include "ui/framework/forms/WinFrm.h"
#include <functional>

class QAction;
class QPushButton;
class QToolBar;
class QWidget;
class TEdit;
class TComboBox;
class TzoDateTimePicker;
class TzoMemo;

// The repair editor (固定资产维修): a non-modal window that enters new repairs,
// edits stored ones and steps through them. The opener may hand it the
// operations of its list; without them it works on the repair table itself.
class TRepairEditFrm : public TWinFrm {
    Q_OBJECT
public:
    enum TMode { mdNew = 0, mdModify = 1, mdBrowse = 2, mdClosed = 3 };
    using THandler = std::function<bool(RRepair &)>;

    explicit TRepairEditFrm(QWidget *parent = nullptr);

    THandler OnSave, OnPrior, OnNext, OnDelete;
    // The asset new repairs are for; none (Id 0) lets "添加" pick one.
    void SetFixedAsset(const RAsset &asset) { m_fixedAsset = asset; }

    void NewFor(const RAsset &asset);   // a new repair, mode 0
    void Browse(const RRepair &repair); // a stored repair, mode 2
    TMode Mode() const { return m_mode; }
    const RRepair &Current() const { return m_current; }
    // The record of the inputs; raises the conversion message of the cost edit.
    RRepair Record() const;

    void AddClick();
    void SaveClick();
    void CancelClick();
    void DeleteClick();
    void PriorClick();
    void NextClick();
    void FindClick();
    void PrintClick();

    QAction *actAdd1, *actDelete1, *actSave1, *actCancel1, *actPrior1, *actNext1, *actPrint1, *actExit1, *actFind1;
    QPushButton *btnSave1, *btnCancel1;
    QWidget *pnlBill1;
    TEdit *edtCode1, *edtName1, *edtPartNo1, *edtGBCode1, *edtFactory1, *edtBuildDate1, *edtAddKind1, *edtConfig1, *edtUseState1,
        *edtUseDept1, *edtDepositary1;
    TzoDateTimePicker *dtpSendDate1, *dtpRepairDate1;
    TComboBox *edtRepairKind1, *edtHandman1, *edtSanctionman1, *edtRepairDept1;
    TzoMemo *memMalfunction1, *MemDetails1;
    TEdit *edtFund1, *edtNote1;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildActions(QToolBar *bar);
    void buildBill();
    void display(const RRepair &repair, TMode mode);
    void setMode(TMode mode);
    void inputChanged();
    void step(const THandler &handler, int direction);

    RAsset m_fixedAsset;
    RRepair m_current;
    int m_shownId = 0, m_shownAssetId = 0;
    QVariant m_shownSendDate; // as stored: kept while its day is not changed
    TMode m_mode = mdClosed;
    bool m_loading = false;
};
