#pragma once
#include "ui/framework/forms/AssetTabPanel.h"
#include <memory>

class QPushButton;
class TRepairEditFrm;
class TRepairSet;
class TzoDBGrid;

// The repairs tab of the asset card: the asset's repairs; "添加" and "打开"
// open the repair editor on this list.
class TAssetRepairsPanel : public TAssetTabPanel {
    Q_OBJECT
public:
    explicit TAssetRepairsPanel(QWidget *parent);
    ~TAssetRepairsPanel() override;

    TRepairEditFrm *AddClick();
    TRepairEditFrm *OpenClick();
    TRepairSet &Repairs() const { return *m_set; }

    QPushButton *RepairAddAction1, *RepairEditAction1;
    TzoDBGrid *DBGrid1;

protected:
    void Load(const RAsset &asset) override;

private:
    TRepairEditFrm *openEditor();

    std::unique_ptr<TRepairSet> m_set;
};
