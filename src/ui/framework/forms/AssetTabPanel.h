#pragma once
#include "ledger/Asset.h"
#include <QWidget>
#include <optional>

// A tab of the asset card that lists one asset's rows (changes, repairs,
// accessories): read when the card shows another asset, kept while it shows
// the same one.
class TAssetTabPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Remembers the asset and reads its rows unless they are the ones listed.
    void ShowAsset(const RAsset &asset)
    {
        m_asset = asset;
        if (m_listedId == asset.Id)
            return;
        Load(asset);
        m_listedId = asset.Id;
    }
    const RAsset &Asset() const { return m_asset; }

protected:
    // Reads the rows of `asset` into the list (an asset not yet stored: none).
    virtual void Load(const RAsset &asset) = 0;

private:
    RAsset m_asset;
    std::optional<int> m_listedId;
};
