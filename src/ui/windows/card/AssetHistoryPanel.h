#pragma once
#include <QWidget>
#include <memory>

class TAssetHistorySet;
class TzoDBGrid;

// The history tab of the asset card: every recorded write, newest first,
// in a grid that exports like every other.
class TAssetHistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAssetHistoryPanel(QWidget *parent = nullptr);
    ~TAssetHistoryPanel() override;

    // Reads the asset's entries again: every write adds one.
    void ShowAsset(int assetId);
    TAssetHistorySet &History() const { return *m_set; }
    TzoDBGrid *Grid() const { return DBGrid1; }

private:
    std::unique_ptr<TAssetHistorySet> m_set;
    TzoDBGrid *DBGrid1;
};
