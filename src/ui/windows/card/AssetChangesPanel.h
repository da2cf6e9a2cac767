#pragma once
#include "ui/framework/forms/AssetTabPanel.h"
#include <memory>

class QPushButton;
class TModificationSet;
class TzoDBGrid;

// The changes tab of the asset card: the asset's changes, "变更" to record
// a new one and "删除" to remove one; "减值" records an impairment.
class TAssetChangesPanel : public TAssetTabPanel {
    Q_OBJECT
public:
    explicit TAssetChangesPanel(QWidget *parent);
    ~TAssetChangesPanel() override;

    void NewClick();
    void DeleteClick();
    void ImpairClick();
    void ImpairDeleteClick();
    TModificationSet &Changes() const { return *m_set; }

    QPushButton *ModifyNewAction1, *ModifyDeleteAction1;
    QPushButton *ImpairNewAction1;    // 计提减值准备
    QPushButton *ImpairDeleteAction1; // 删除录入错误的减值 (本月未结账)
    TzoDBGrid *DBGrid1;

Q_SIGNALS:
    // A change was confirmed: the card reloads the asset.
    void AssetChanged();

protected:
    void Load(const RAsset &asset) override;

private:
    std::unique_ptr<TModificationSet> m_set;
};
