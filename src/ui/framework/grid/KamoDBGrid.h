#pragma once
#include "ui/framework/grid/ZoDBGrid.h"

// The grid of the asset list and the analysis windows.
class TKamoDBGrid : public TzoDBGrid {
    Q_OBJECT
public:
    using TzoDBGrid::TzoDBGrid;
};
