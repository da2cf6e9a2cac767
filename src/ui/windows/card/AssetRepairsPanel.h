#pragma once
#include "ledger/Asset.h"
#include <QWidget>
#include <memory>

class QPushButton;
class TRepairEditFrm;
class TRepairSet;
class TzoDBGrid;

// The repairs tab of the asset card: the asset's repairs; "添加" and "打开"
// open the repair editor on this list.
class TAssetRepairsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetRepairsPanel(QWidget *parent);
    ~TAssetRepairsPanel() override;

    void ShowAsset(const RAsset &asset);
    TRepairEditFrm *AddClick();
    TRepairEditFrm *OpenClick();
    TRepairSet &Repairs() const { return *m_set; }

    QPushButton *RepairAddAction1, *RepairEditAction1;
    TzoDBGrid *DBGrid1;

private:
    TRepairEditFrm *openEditor();

    std::unique_ptr<TRepairSet> m_set;
    RAsset m_asset;
    bool m_loaded = false;
};
