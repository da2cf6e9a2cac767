#pragma once
#include "data/Money.h"
#include <QWidget>

class TEdit;
class TComboBox;

// The card's fields of 工作量法: the asset's total workload and its unit
// (公里, 台时, ...), open for input while the method chosen is 工作量法.
class TWorkloadFields : public QWidget {
    Q_OBJECT
public:
    explicit TWorkloadFields(QWidget *parent = nullptr);
    TEdit *edtWorkTotal1;
    TComboBox *cmbWorkUnit1;

    // Shows the stored values of the asset (none for a new one).
    void ShowAsset(int assetId, int methodId);
    // Opens the fields for 工作量法, closes them for any other method.
    void FollowMethod(int methodId);
    // Raises EZoError when the values cannot be stored for an asset on `methodId`.
    void Check(int methodId) const;
    // Writes the values into the asset's row of assetbook, inside the caller's transaction.
    void Store(int assetId) const;

private:
    TMoney total() const;
};
