/*
 * Keeps the changes (变更) made to assets. A query set lists each change joined with its asset, and
 * static functions store, confirm and delete a change. VisitModification names each record member
 * after its column; storedColumns is the subset written to the modification table, and both the
 * insert and the update are built from it. ConfirmChange saves the change, stamps it confirmed
 * once, writes its new values into the asset and records the history in one transaction. The
 * AndRefresh methods then mirror the outcome in the loaded rows without reopening the query.
 */
#include "ledger/Modification.h"
#include "app/Operator.h"
#include "data/Money.h"
#include "ledger/Asset.h"
#include "ledger/AssetColumns.h"
#include "ledger/AssetHistory.h"
#include "ledger/Periods.h"
#include "ledger/RecordRows.h"
#include "ledger/WhereBuilder.h"

using namespace Qt::StringLiterals;

namespace {

using ColumnDef = RecordRows::TColumnDef;

// Built once: the asset columns shown with every change, followed by the change's own columns and
// their titles.
const QList<ColumnDef> &columns()
{
    using K = TFieldKind;
    static const QList<ColumnDef> defs = RecordRows::AssetRowColumns() + QList<ColumnDef>{
                                                                             {K::DateTime, u"ModifyDate"_s, -1, u"变更日期"_s},
                                                                             {K::WideString, u"ModifyReason"_s, 50, u"变更原因"_s},
                                                                             {K::WideString, u"UseDept1"_s, 50, u"原使用部门"_s},
                                                                             {K::WideString, u"UseDept2"_s, 50, u"使用部门"_s},
                                                                             {K::WideString, u"UseState1"_s, 50, u"原使用情况"_s},
                                                                             {K::WideString, u"UseState2"_s, 50, u"使用情况"_s},
                                                                             {K::WideString, u"Depositary1"_s, 50, u"原保管人"_s},
                                                                             {K::WideString, u"Depositary2"_s, 50, u"保管人"_s},
                                                                             {K::WideString, u"Layplace1"_s, 50, u"原存放地点"_s},
                                                                             {K::WideString, u"Layplace2"_s, 50, u"存放地点"_s},
                                                                             {K::Float, u"OriginalValue1"_s, -1, u"变更前原值"_s},
                                                                             {K::Float, u"OriginalValue2"_s, -1, u"变更后原值"_s},
                                                                             {K::Float, u"Qty1"_s, -1, u"原数量"_s},
                                                                             {K::Float, u"Qty2"_s, -1, u"数量"_s},
                                                                             {K::Memo, u"Description"_s, -1, u"其他变更"_s},
                                                                             {K::WideString, u"Handman"_s, 20, u"申请人"_s},
                                                                             {K::WideString, u"Sanctionman"_s, 20, u"批准人"_s},
                                                                             {K::WideString, u"Remark"_s, 250, u"备注"_s},
                                                                             {K::WideString, u"Checkman"_s, 20, u"审核人"_s},
                                                                             {K::DateTime, u"CheckTime"_s, -1, u"审核时间"_s},
                                                                         };
    return defs;
}

// The columns SaveChange writes, in one order used for both names and parameters. Id is added
// separately, and Checkman and CheckTime are left out, so only ConfirmChange's own update sets
// them.
const QStringList &storedColumns()
{
    static const QStringList names = {u"AssetId"_s,        u"ModifyDate"_s,     u"UseDept1"_s,     u"UseDept2"_s,  u"UseState1"_s,
                                      u"UseState2"_s,      u"Depositary1"_s,    u"Depositary2"_s,  u"Layplace1"_s, u"Layplace2"_s,
                                      u"OriginalValue1"_s, u"OriginalValue2"_s, u"Qty1"_s,         u"Qty2"_s,      u"Description"_s,
                                      u"Handman"_s,        u"Sanctionman"_s,    u"ModifyReason"_s, u"Remark"_s};
    return names;
}

TDBParameters storedParameters(const RModification &m)
{
    return RecordRows::StoredParameters(
        m, [](const RModification &x, auto f) { VisitModification(x, f); }, storedColumns());
}

// Absent values become an empty text, so two absent values compare equal in describeChange.
// numberText uses up to 15 significant digits, so a quantity of 3.0 becomes "3".
QString amountText(const std::optional<TMoney> &v) { return v ? v->Format() : QString(); }

QString numberText(const QVariant &v) { return v.isValid() && !v.isNull() ? QString::number(v.toDouble(), 'g', 15) : QString(); }

// The pairs that differ, for the asset's history.
QString describeChange(const RModification &m)
{
    QStringList parts;
    // Only pairs whose texts differ are listed, and the reason goes in front: a move from 财务部 to
    // 办公室 with reason 调拨 gives "变更原因: 调拨; 使用部门: 财务部 → 办公室". With nothing changed and no reason,
    // the text is empty.
    auto pair = [&](const QString &label, const QString &before, const QString &after) {
        if (before != after)
            parts.append(u"%1: %2 → %3"_s.arg(label, before, after));
    };
    pair(u"使用部门"_s, m.UseDept1, m.UseDept2);
    pair(u"使用情况"_s, m.UseState1, m.UseState2);
    pair(u"保管人"_s, m.Depositary1, m.Depositary2);
    pair(u"存放地点"_s, m.Layplace1, m.Layplace2);
    pair(u"原值"_s, amountText(m.OriginalValue1), amountText(m.OriginalValue2));
    pair(u"数量"_s, numberText(m.Qty1), numberText(m.Qty2));
    if (!m.ModifyReason.isEmpty())
        parts.prepend(u"变更原因: "_s + m.ModifyReason);
    return parts.join(u"; "_s);
}

} // namespace

TModificationSet::TModificationSet(TDatabase *database) : TQuerySet(database)
{
    for (const ColumnDef &c : columns())
        AddField(c.kind, c.name, c.size, c.name != u"Id"_s && c.name != u"AssetId"_s, c.title);
}

bool TModificationSet::DeleteChange(int id)
{
    // True only when exactly one row was deleted; no other table or history entry is touched.
    return AppDatabase().ExecSQL(u"delete from modification where Id=:Id"_s, {DBParam(u"Id"_s, id)}) == 1;
}

bool TModificationSet::SaveChange(RModification &change)
{
    TDatabase &db = AppDatabase();
    TDBParameters params = storedParameters(change);
    // A positive Id updates every stored column, with Id appended as the last parameter; true only
    // for exactly one row updated.
    if (change.Id > 0) {
        QStringList sets;
        for (const QString &name : storedColumns())
            sets.append(u"%1=:%1"_s.arg(name));
        params.append(DBParam(u"Id"_s, change.Id));
        return db.ExecSQL(u"update modification set %1 where Id=:Id"_s.arg(sets.join(u", "_s)), params) == 1;
    }
    int affected = 0;
    // InsertWithNewId supplies the Id, and the row count is carried out of the callback; the
    // record takes the Id only when one row was inserted. The values part joins storedColumns with
    // ", :" after a leading colon, giving ":AssetId, :ModifyDate, …, :Remark, :Id".
    const int id = db.InsertWithNewId(u"modification"_s, [&](int newId) {
        TDBParameters withId = params;
        withId.append(DBParam(u"Id"_s, newId));
        affected = db.ExecSQL(
            u"insert into modification(%1, Id) values (:%2, :Id)"_s.arg(storedColumns().join(u", "_s), storedColumns().join(u", :"_s)),
            withId);
    });
    if (affected != 1)
        return false;
    change.Id = id;
    return true;
}

static EZoError assetGone() { return EZoError(u"\r\n该资产已被删除, 变更没有保存.\t"_s); }

bool TModificationSet::ConfirmChange(const RAsset &newAsset, RModification &change)
{
    // Both checks run before the transaction begins, so if either raises, nothing has been
    // written.
    AssetValue::RequireRules(newAsset); // a change takes the values the card would take, no others
    Periods::RefuseClosed(change.ModifyDate, u"变更"_s);
    TDatabase &db = AppDatabase();
    const QString checkman = CurrentOperator().LoginId;
    const QDateTime checkTime = db.ServerNow();
    RModification stored = change; // the caller's record changes only on success
    TTransaction work(db);
    if (!SaveChange(stored))
        return false;
    // The "CheckTime is Null" condition lets a change be confirmed only once. Confirming again
    // updates no row and returns before work.Commit(), so the save just made is not committed
    // either.
    if (db.ExecSQL(u"update modification set Checkman=:Checkman, CheckTime=:CheckTime where Id=:Id and (CheckTime is Null)"_s,
                   {DBParam(u"Checkman"_s, checkman), DBParam(u"CheckTime"_s, checkTime), DBParam(u"Id"_s, stored.Id)}) != 1)
        return false;
    // The "before" values are the asset as the editor read it: another
    // operator's edit since then is not overwritten unseen.
    RAsset current;
    if (!TAssetsSet::LockUnchanged(newAsset, current))
        throw assetGone();
    // Only these six asset columns are written; the asset's other columns keep their stored
    // values.
    const int assets = db.ExecSQL(
        u"update assets set UseDeptId=:UseDeptId, UseState=:UseState, LayPlace=:LayPlace, Depositary=:Depositary, "
        "OriginValue=:OriginValue, Qty=:Qty where Id=:Id"_s,
        {DBParam(u"UseDeptId"_s, newAsset.UseDeptId), DBParam(u"UseState"_s, newAsset.UseState), DBParam(u"LayPlace"_s, newAsset.LayPlace),
         DBParam(u"Depositary"_s, newAsset.Depositary), DBParam(u"OriginValue"_s, AssetValue::ToVariant(newAsset.OriginValue)),
         DBParam(u"Qty"_s, AssetValue::ToVariant(newAsset.Qty)), DBParam(u"Id"_s, newAsset.Id)});
    if (assets != 1)
        throw assetGone();
    AssetHistory::Record(newAsset.Id, THistoryKind::ChangeConfirmed, describeChange(stored));
    work.Commit();
    // The caller's record is updated only after the commit, taking the Id from the save and the
    // operator and time stamped above.
    change = stored;
    change.Checkman = checkman;
    change.CheckTime = checkTime;
    return true;
}

QString TModificationSet::SelectText()
{
    // Left joins keep a change whose asset or department row is missing, with those columns NULL;
    // UseDept is the department's name. The text ends with a space, so the appended clause does
    // not run into the last word.
    return u"select m.*, a.Code, a.Name, a.PartNo, a.GBCode, a.Config, a.Factory, a.BuildDate, a.Unit, a.AddKind, "
           "d.Name as UseDept, a.UseState, a.LayPlace, a.Depositary, a.AccountDate, a.OriginValue, a.EndValue, a.UseYears "
           "from ((modification m left join assets a on a.Id = m.AssetId) left join department d on a.UseDeptId=d.Id) "_s;
}

void TModificationSet::Search(const RModificationWhere &w)
{
    TWhereBuilder b(Database().Dialect());
    // A positive AssetId replaces the code condition: when it is set, Code is ignored.
    if (w.AssetId > 0)
        b.Add(u"m.AssetId="_s + b.Param(w.AssetId));
    else
        b.Contains(u"a.Code"_s, w.Code);
    b.DayRange(u"m.ModifyDate"_s, w.ModifyDateFrom, w.ModifyDateTo);
    b.Contains(u"m.ModifyReason"_s, w.ModifyReason);
    b.Equals(u"m.Handman"_s, w.Handman);
    b.Equals(u"m.Sanctionman"_s, w.Sanctionman);
    b.Contains(u"m.Remark"_s, w.Remark);
    const TWhereParts where = b.Result();
    Open(SelectText() + where.WhereClause + u"order by m.Id"_s, where.Params);
}

void TModificationSet::ReadCurrent(RModification &change) const
{
    // Members move between the current row and the record under the column names VisitModification
    // gives.
    RecordRows::Read(*this, change, [](auto &r, auto f) { VisitModification(r, f); });
}

void TModificationSet::WriteCurrent(const RModification &change)
{
    RecordRows::Write(*this, change, [](auto &r, auto f) { VisitModification(r, f); });
}

bool TModificationSet::ConfirmAndRefresh(const RAsset &newAsset, RModification &change)
{
    if (!ConfirmChange(newAsset, change))
        return false;
    // After a confirm, the shown row takes the asset's new values. UseDept, which SelectText joins
    // from the asset's department, becomes UseDept2, the department after the change.
    TakeAssetColumns(change, newAsset);
    change.UseDept = change.UseDept2;
    RecordRows::PutRow(*this, change.Id, [&] { WriteCurrent(change); });
    return true;
}

bool TModificationSet::DeleteAndRefresh(const RModification &change)
{
    // The row leaves the loaded set only when the database delete removed exactly one row.
    if (!DeleteChange(change.Id))
        return false;
    RecordRows::RemoveRow(*this, change.Id);
    return true;
}
