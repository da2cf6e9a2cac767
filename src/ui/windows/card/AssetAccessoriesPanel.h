#pragma once
#include "ui/framework/forms/AssetTabPanel.h"
#include <memory>

class QPushButton;
class TAccessoriesSet;
class TzoDBGrid;

// The accessories tab of the asset card: the list with 添加 and the grid's
// menu (修改 first, 删除 last).
class TAssetAccessoriesPanel : public TAssetTabPanel {
    Q_OBJECT
public:
    explicit TAssetAccessoriesPanel(QWidget *parent = nullptr);
    ~TAssetAccessoriesPanel() override;

    TAccessoriesSet &Accessories() const { return *m_set; }
    TzoDBGrid *Grid() const { return DBGrid1; }
    int LoadCount() const { return m_loads; }

    void AddClick();
    void EditClick();
    void DeleteClick();

    QPushButton *btnAdd1, *btnEdit1;

protected:
    void Load(const RAsset &asset) override;

private:
    std::unique_ptr<TAccessoriesSet> m_set;
    TzoDBGrid *DBGrid1;
    int m_loads = 0;
};
