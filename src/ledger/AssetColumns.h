#pragma once
#include "ledger/AssetFields.h"

// The asset's columns that a change or a repair row carries beside its own
// (the joined row of its list), as the asset now is. The department is the
// caller's: a change shows the department it moved the asset to.
template <class Row>
void TakeAssetColumns(Row &row, const RAsset &a)
{
    row.Code = a.Code;
    row.Name = a.Name;
    row.PartNo = a.PartNo;
    row.GBCode = a.GBCode;
    row.Config = a.Config;
    row.Factory = a.Factory;
    row.BuildDate = a.BuildDate;
    row.AddKind = a.AddKind;
    row.UseState = a.UseState;
    row.LayPlace = a.LayPlace;
    row.Depositary = a.Depositary;
    row.AccountDate = AssetValue::ToVariant(a.AccountDate);
    row.OriginValue = a.OriginValue;
    row.EndValue = a.EndValue;
    row.UseYears = AssetValue::ToVariant(a.UseYears);
}
