#pragma once
#include "ledger/Asset.h"
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class TEdit;

// The disposal tab of the asset card: "固定资产尚未减少" with "减少" for a held
// asset (pnlReduce1), the disposal with "撤消", "打印" and "修改" for a
// disposed one (pnlReduced1).
class TAssetDisposalPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetDisposalPanel(QWidget *parent);

    void ShowAsset(const RAsset &asset);
    // The card's store operation for the disposal; nothing is stored without it.
    std::function<bool(RAsset &)> OnReduce;

    void ReduceClick();
    void UndoClick();
    void PrintClick();
    QWidget *ShownPanel() const;

    QWidget *pnlReduce1, *pnlReduced1;
    QPushButton *Button8, *Button6, *Button7, *Button13;
    TEdit *Edit37, *Edit38, *Edit39, *Edit40, *Edit41;

Q_SIGNALS:
    // The disposal was stored: the card shows the stored asset.
    void AssetStored(const RAsset &asset);

private:
    bool store(RAsset &asset);

    QStackedWidget *m_pages;
    RAsset m_asset;
};
