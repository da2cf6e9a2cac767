#pragma once
#include "ledger/Asset.h"
#include <QWidget>
#include <memory>

class QPushButton;
class TModificationSet;
class TzoDBGrid;

// The changes tab of the asset card: the asset's changes, "变更" to record
// a new one and "删除" to remove one.
class TAssetChangesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetChangesPanel(QWidget *parent);
    ~TAssetChangesPanel() override;

    // Loads the asset's changes when the list holds another asset's.
    void ShowAsset(const RAsset &asset);
    void NewClick();
    void DeleteClick();
    TModificationSet &Changes() const { return *m_set; }

    QPushButton *ModifyNewAction1, *ModifyDeleteAction1;
    TzoDBGrid *DBGrid1;

Q_SIGNALS:
    // A change was confirmed: the card reloads the asset.
    void AssetChanged();

private:
    std::unique_ptr<TModificationSet> m_set;
    RAsset m_asset;
    bool m_loaded = false;
};
