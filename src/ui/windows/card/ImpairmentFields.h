#pragma once
#include "ledger/AssetBook.h"
#include <QGroupBox>

struct RAsset;
class TEdit;

// The card's 减值与期初 box: the asset's accumulated depreciation, impairment
// (减值准备) and carrying amount (账面价值) at the end of the current month as
// the books hold them, and the opening balances of an asset taken over part
// depreciated (期初累计折旧, 已提月份, 期初减值准备), which the edit face enters.
class TImpairmentFields : public QGroupBox {
    Q_OBJECT
public:
    TImpairmentFields(QWidget *parent, bool editing);
    // Puts an editing box into the card's edit face, above its buttons.
    static TImpairmentFields *AddToEditFace(QWidget *editFace);

    void ShowAsset(const RAsset &asset);
    // The opening balances as entered; raises EConvertError for a value that is not a number.
    RAssetBook Book(int assetId) const;
    // Checks the entered balances against the asset (EZoError, nothing stored)
    // and, with `assetId` set after the asset was saved, stores them.
    void Require(const RAsset &asset) const;
    void Store(int assetId) const;

    TEdit *edtAccumulated1, *edtImpairment1, *edtCarrying1;
    TEdit *edtOpenAccumulated1, *edtOpenMonths1, *edtOpenImpairment1;

private:
    bool m_editing;
};
