/*
 * Maps the accessories table to a query set and keeps it in step with the database. LoadForAsset
 * opens one asset's rows, and ReadCurrent and WriteCurrent convert between the current row and
 * RAccessory. The static SaveAccessory and DeleteAccessory write the table inside a transaction
 * and add an entry to the asset's history. SaveAndRefresh and DeleteAndRefresh call them first and
 * then mirror the change in the open rows without reloading them.
 */
#include "ledger/Accessories.h"
#include "ledger/AssetHistory.h"

using namespace Qt::StringLiterals;

namespace {
// An empty optional becomes a null QVariant, so the column is stored as NULL rather than 0.
QVariant optionalValue(const std::optional<int> &value) { return value ? QVariant(*value) : QVariant(); }
// The amount goes to its column (a real) in yuan.
QVariant optionalValue(const std::optional<TMoney> &value) { return value ? QVariant(value->ToDouble()) : QVariant(); }

// Binds every column except Id; the update and insert paths append Id themselves.
TDBParameters accessoryParams(const RAccessory &a)
{
    return {DBParam(u"AssetId"_s, a.AssetId), DBParam(u"ProductName"_s, a.ProductName), DBParam(u"PartNo"_s, a.PartNo),
            DBParam(u"Unit"_s, a.Unit),       DBParam(u"Qty"_s, optionalValue(a.Qty)),  DBParam(u"Fund"_s, optionalValue(a.Fund)),
            DBParam(u"Remark"_s, a.Remark)};
}

// The history text is the product name, followed by a space and the part number when there is one,
// e.g. "Mouse M100" or just "Mouse".
QString describe(const RAccessory &a) { return a.PartNo.isEmpty() ? a.ProductName : a.ProductName + u" "_s + a.PartNo; }
} // namespace

TAccessoriesSet::TAccessoriesSet(TDatabase *database) : TQuerySet(database)
{
    // Id and AssetId are added as not visible; the other fields carry the column titles the list
    // shows.
    IdFld = AddField(TFieldKind::Integer, u"Id"_s, -1, false, u"Id"_s);
    AssetIdFld = AddField(TFieldKind::Integer, u"AssetId"_s, -1, false, u"AssetId"_s);
    ProductNameFld = AddField(TFieldKind::WideString, u"ProductName"_s, 50, true, u"附件名称"_s);
    PartNoFld = AddField(TFieldKind::WideString, u"PartNo"_s, 50, true, u"型号规格"_s);
    UnitFld = AddField(TFieldKind::WideString, u"Unit"_s, 20, true, u"单位"_s);
    QtyFld = AddField(TFieldKind::Integer, u"Qty"_s, -1, true, u"数量"_s);
    FundFld = AddField(TFieldKind::Float, u"Fund"_s, -1, true, u"金额"_s);
    RemarkFld = AddField(TFieldKind::WideString, u"Remark"_s, 50, true, u"备注"_s);
}

void TAccessoriesSet::LoadForAsset(int assetId)
{
    Open(u"select * from accessories where AssetId=:AssetId order by Id"_s, {DBParam(u"AssetId"_s, assetId)});
}

void TAccessoriesSet::ReadCurrent(RAccessory &a) const
{
    // Reset first, so with no current row the caller gets an empty accessory with Id 0, which
    // SaveAccessory would treat as new.
    a = RAccessory();
    if (DataSet()->RecNo() < 0)
        return;
    a.Id = IdFld->AsInteger();
    a.AssetId = AssetIdFld->AsInteger();
    a.ProductName = ProductNameFld->AsString();
    a.PartNo = PartNoFld->AsString();
    a.Unit = UnitFld->AsString();
    // A NULL quantity or amount stays an empty optional instead of reading as zero.
    if (!QtyFld->Value().isNull())
        a.Qty = QtyFld->AsInteger();
    if (!FundFld->Value().isNull())
        a.Fund = TMoney::FromDouble(FundFld->AsFloat());
    a.Remark = RemarkFld->AsString();
}

void TAccessoriesSet::WriteCurrent(const RAccessory &a)
{
    // Id is written too, so a row appended by SaveAndRefresh carries the Id the database assigned.
    IdFld->SetValue(a.Id);
    AssetIdFld->SetValue(a.AssetId);
    ProductNameFld->SetValue(a.ProductName);
    PartNoFld->SetValue(a.PartNo);
    UnitFld->SetValue(a.Unit);
    QtyFld->SetValue(optionalValue(a.Qty));
    FundFld->SetValue(optionalValue(a.Fund));
    RemarkFld->SetValue(a.Remark);
}

bool TAccessoriesSet::SaveAccessory(RAccessory &accessory)
{
    TDatabase &db = AppDatabase();
    TDBParameters params = accessoryParams(accessory);
    // A nonzero Id means the row exists; success needs exactly one matched row, so an Id that was
    // deleted meanwhile yields false.
    if (accessory.Id != 0) {
        params.append(DBParam(u"Id"_s, accessory.Id));
        return db.ExecSQL(u"update accessories set AssetId=:AssetId, ProductName=:ProductName, PartNo=:PartNo, "
                          "Unit=:Unit, Qty=:Qty, Fund=:Fund, Remark=:Remark where Id=:Id"_s,
                          params) == 1;
    }
    // The insert and its history entry share this transaction; returning before Commit leaves
    // neither written.
    TTransaction trans(db);
    int affected = 0;
    // InsertWithNewId hands the new key to the callback and returns it; the callback records the
    // row count so the insert can be checked.
    const int id = db.InsertWithNewId(u"accessories"_s, [&](int newId) {
        TDBParameters withId = params;
        withId.append(DBParam(u"Id"_s, newId));
        affected = db.ExecSQL(u"insert into accessories(AssetId, ProductName, PartNo, Unit, Qty, Fund, Remark, Id)"
                              "values(:AssetId, :ProductName, :PartNo, :Unit, :Qty, :Fund, :Remark, :Id)"_s,
                              withId);
    });
    if (affected != 1)
        return false;
    AssetHistory::Record(accessory.AssetId, THistoryKind::AccessoryAdded, describe(accessory));
    trans.Commit();
    // The Id is set only after the commit, so a failed insert leaves the record still marked as
    // new.
    accessory.Id = id;
    return true;
}

bool TAccessoriesSet::DeleteAccessory(int id)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    TQuerySet found;
    // The row is read inside the transaction before it is deleted, because the history entry needs
    // its asset and names.
    if (found.Open(u"select * from accessories where Id=:Id"_s, {DBParam(u"Id"_s, id)}) != 1)
        return false;
    const int assetId = found.FieldByName(u"AssetId"_s)->AsInteger();
    RAccessory gone;
    gone.ProductName = found.FieldByName(u"ProductName"_s)->AsString();
    gone.PartNo = found.FieldByName(u"PartNo"_s)->AsString();
    if (db.ExecSQL(u"delete from accessories where Id=:Id"_s, {DBParam(u"Id"_s, id)}) != 1)
        return false;
    AssetHistory::Record(assetId, THistoryKind::AccessoryRemoved, describe(gone));
    trans.Commit();
    return true;
}

bool TAccessoriesSet::SaveAndRefresh(RAccessory &accessory)
{
    if (!SaveAccessory(accessory))
        return false;
    TDataSet *ds = DataSet();
    // With no open list there is nothing to mirror; the save itself still succeeded.
    if (!ds->Active())
        return true;
    // An edited row is found by Id and overwritten; a new one is appended.
    if (!ds->Locate(u"Id"_s, accessory.Id))
        ds->Append();
    WriteCurrent(accessory);
    ds->Post();
    return true;
}

bool TAccessoriesSet::DeleteAndRefresh(int id)
{
    if (!DeleteAccessory(id))
        return false;
    // The row is removed from the list only when it is shown there.
    if (DataSet()->Active() && DataSet()->Locate(u"Id"_s, id))
        DataSet()->Delete();
    return true;
}
