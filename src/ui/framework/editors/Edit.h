#pragma once
#include "ledger/Asset.h"
#include "ui/framework/editors/ZoEdit.h"
#include <optional>

// The edit of the entry windows: a typed edit that can also hold the asset
// the user picked into it.
class TEdit : public TzoEdit {
    Q_OBJECT
public:
    using TzoEdit::TzoEdit;

    const std::optional<RAsset> &Asset() const { return m_asset; }
    void SetAsset(const RAsset &asset) { m_asset = asset; }
    // Empties the text and forgets the asset.
    void Clear()
    {
        clear();
        m_asset.reset();
    }

private:
    std::optional<RAsset> m_asset;
};
