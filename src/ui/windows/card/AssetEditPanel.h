#pragma once
#include "ledger/Asset.h"
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class TComboBox;
class TEdit;
class TTaxBookFields;
class TTitle1Fra;
class TWorkloadFields;
class TzoDateTimePicker;

// The edit face of the asset card: every field of one asset, the residual
// value and rate suggestions, and the record with its checks.
class TAssetEditPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetEditPanel(QWidget *parent = nullptr);

    // Fills the inputs from `asset`; its Id is kept for the record.
    void EditAsset(const RAsset &asset);
    int EditedId() const { return m_id; }
    // The record of the inputs; raises the conversion message of a number edit.
    RAsset Record() const;
    // The message that refuses `asset`, empty when it may be stored: a missing
    // name, the depreciation terms missing for a depreciating asset, or the
    // first field rule it breaks.
    static QString CheckRecord(const RAsset &asset);

    // The suggestions: from cost and rate, from cost and residual value, and cost from quantity and price.
    void SuggestEndValue();
    void SuggestEndValueRate();
    void SuggestOriginValue();
    // The labels of the user-defined fields as configured.
    void ApplyLabels();
    // The choice lists, reloaded.
    void LoadLists();

    TTitle1Fra *Title1Fra1;
    TEdit *edtCode1, *edtBarCode1, *edtPartNo1, *edtGBCode1, *edtConfig1, *edtFactory1, *edtBuildDate1, *edtQty1, *edtPrice1,
        *edtOriginValue1, *edtEndValue1, *edtEndValueRate1, *edtUseYears1, *edtAssetNote1;
    TEdit *edtStr[6], *edtFloat[3];
    TComboBox *cmbName1, *edtClass1, *cmbUnit1, *cmbAddKind1, *cmbUseDept1, *cmbUseState1, *cmbLayPlace1, *cmbDepositary1, *cmbMethodName1;
    TzoDateTimePicker *edtAccountDate1, *edtDate[3];
    QPushButton *Button1, *OkBtn1, *CancelBtn1;
    TTaxBookFields *TaxBookFields1;
    TWorkloadFields *Workload1; // 工作量法

Q_SIGNALS:
    void okClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pickClass();
    void followTypedValues();
    void followQuantityAndPrice();
    void followOriginValue();
    void followCost();
    void followResidual();
    void followResidualRate();
    void takeClassDefaults();
    int m_id = 0;
    std::array<std::optional<QDateTime>, 4> m_loadedDates; // AccountDate, Date1..Date3 as loaded
    QLabel *m_customLabels[12];
};
