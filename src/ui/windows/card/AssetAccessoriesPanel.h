#pragma once
#include <QWidget>
#include <memory>

class QPushButton;
class TAccessoriesSet;
class TzoDBGrid;
struct RAsset;

// The accessories tab of the asset card: the list with 添加 and the grid's
// menu (修改 first, 删除 last).
class TAssetAccessoriesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetAccessoriesPanel(QWidget *parent = nullptr);
    ~TAssetAccessoriesPanel() override;

    // Loads the asset's accessories unless they are loaded already.
    void ShowAsset(const RAsset &asset);
    TAccessoriesSet &Accessories() const { return *m_set; }
    TzoDBGrid *Grid() const { return DBGrid1; }
    int LoadCount() const { return m_loads; }

    void AddClick();
    void EditClick();
    void DeleteClick();

    QPushButton *btnAdd1, *btnEdit1;

private:
    std::unique_ptr<TAccessoriesSet> m_set;
    TzoDBGrid *DBGrid1;
    int m_assetId = 0;
    int m_loads = 0;
};
