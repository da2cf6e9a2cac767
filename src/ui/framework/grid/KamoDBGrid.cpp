/*
 * Wraps the grid's export and layout-saving commands in rights checks; when a right is refused,
 * the base command does not run.
 */
#include "ui/framework/grid/KamoDBGrid.h"
#include "app/Rights.h"

void TKamoDBGrid::SaveToExcelClick()
{
    if (Rights::Require(TRight::Export, false))
        TzoDBGrid::SaveToExcelClick();
}

void TKamoDBGrid::SaveToHtmlClick()
{
    if (Rights::Require(TRight::Export, false))
        TzoDBGrid::SaveToHtmlClick();
}

void TKamoDBGrid::SaveLayoutClick()
{
    if (Rights::Require(TRight::SaveColumnStyle, false))
        TzoDBGrid::SaveLayoutClick();
}
