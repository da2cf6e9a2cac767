#pragma once
#include "ledger/AssetBook.h"
#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QSpinBox;

// The card's tax-book choices (税法折旧): method, life (0: the minimum of the
// class's tax category) and the one-time deduction. The card checks and
// stores them with the asset (TaxBook::Check, TaxBook::Save).
class TTaxBookFields : public QGroupBox {
    Q_OBJECT
public:
    explicit TTaxBookFields(QWidget *parent = nullptr);
    // Shows the stored choices of the asset (the defaults for a new one, Id 0).
    void Load(int assetId);
    // The choices shown, for the asset `assetId`; the columns of the other books as loaded.
    RAssetBook Choices(int assetId) const;

    QComboBox *cmbTaxMethod1;
    QSpinBox *edtTaxUseYears1;
    QCheckBox *chkTaxOneTime1;

private:
    RAssetBook m_loaded;
};
