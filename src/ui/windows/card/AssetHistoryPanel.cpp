/*
 * Shows one asset's history rows in a grid. The set is opened for asset 0 at construction so the
 * grid has a data set to bind to, and ShowAsset reopens it for the given asset.
 */
#include "ui/windows/card/AssetHistoryPanel.h"
#include "ledger/AssetHistory.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TAssetHistoryPanel::TAssetHistoryPanel(QWidget *parent) : QWidget(parent), m_set(std::make_unique<TAssetHistorySet>())
{
    setObjectName(u"pnlHistory1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new TzoDBGrid(this);
    DBGrid1->setObjectName(u"HistoryGrid1"_s);
    layout->addWidget(DBGrid1);
    m_set->OpenFor(0);
    DBGrid1->SetDataSet(m_set->DataSet());
}

TAssetHistoryPanel::~TAssetHistoryPanel() = default;

void TAssetHistoryPanel::ShowAsset(int assetId) { m_set->OpenFor(assetId); }
