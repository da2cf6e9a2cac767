/*
 * Stores and browses the repair records of assets. Each repair is read joined with its asset's
 * card and the asset department's name, but a save writes only the repair's own columns.
 * `columns()` defines the fields of the result set, `storedColumns()` names the subset that insert
 * and update write, and `VisitRepair` pairs the struct's members with both. The static Fetch, Save
 * and Delete methods work on the application database inside a transaction and record each change
 * in the asset history. The member *AndRefresh, PriorOf and NextOf methods then keep the open
 * result set in step with what was written.
 */
#include "ledger/Repair.h"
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

// Fields of the result set: the shared asset row columns followed by the repair's own, built once
// on the first call.
const QList<ColumnDef> &columns()
{
    using K = TFieldKind;
    static const QList<ColumnDef> defs =
        RecordRows::AssetRowColumns() +
        QList<ColumnDef>{
            {K::DateTime, u"SendDate"_s, -1, u"报修日期"_s},     {K::WideString, u"RepairKind"_s, 30, u"维修类别"_s},
            {K::WideString, u"Handman"_s, 30, u"申请人"_s},      {K::WideString, u"Sanctionman"_s, 30, u"批准人"_s},
            {K::Memo, u"Malfunction"_s, -1, u"故障描述"_s},      {K::DateTime, u"RepairDate"_s, -1, u"维修日期"_s},
            {K::Memo, u"RepairDetails"_s, -1, u"维修描述"_s},    {K::Float, u"Fund"_s, -1, u"维修费用"_s},
            {K::WideString, u"RepairDept"_s, 50, u"维修部门"_s}, {K::WideString, u"Note"_s, 150, u"备注"_s},
        };
    return defs;
}

// The repair table's own columns, in the order used both for the insert's column list and the
// update's set list. Id is bound separately, and the joined asset columns are never written.
const QStringList &storedColumns()
{
    static const QStringList names = {u"AssetId"_s,    u"SendDate"_s,    u"Malfunction"_s,   u"RepairDate"_s,
                                      u"RepairKind"_s, u"RepairDept"_s,  u"RepairDetails"_s, u"Fund"_s,
                                      u"Handman"_s,    u"Sanctionman"_s, u"Note"_s};
    return names;
}

TDBParameters storedParameters(const RRepair &r)
{
    return RecordRows::StoredParameters(
        r, [](const RRepair &x, auto f) { VisitRepair(x, f); }, storedColumns());
}

// What the history keeps of a repair.
QString describeRepair(const RRepair &r)
{
    // Only fields that are set go into the text, joined by "; ". A repair with a kind and a cost
    // but no fault gives "报修日期: …; 维修类别: …; 维修费用: …". The text is empty when none of them is set.
    QStringList parts;
    // SendDate is a QVariant, so both tests keep an absent date out rather than printing an empty
    // one.
    if (r.SendDate.isValid() && !r.SendDate.isNull())
        parts.append(u"报修日期: "_s + r.SendDate.toDate().toString(u"yyyy-MM-dd"_s));
    if (!r.RepairKind.isEmpty())
        parts.append(u"维修类别: "_s + r.RepairKind);
    if (!r.Malfunction.isEmpty())
        parts.append(u"故障: "_s + r.Malfunction);
    if (r.Fund)
        parts.append(u"维修费用: "_s + r.Fund->Format());
    return parts.join(u"; "_s);
}

// Indexed by FetchRepair's direction. With " limit 1" appended, the descending orders pick the
// nearest smaller Id (0) or the largest Id (3). Clause 3 has no :Id.
const QString fetchClauses[] = {u"where r.Id<:Id order by r.Id desc"_s, u"where r.Id=:Id"_s, u"where r.Id>:Id order by r.Id"_s,
                                u"order by r.Id desc"_s};

} // namespace

// UseDept takes the department's name, since the joined row carries names. Id stays 0, so a later
// save inserts.
RRepair RRepair::ForAsset(const RAsset &a)
{
    RRepair r;
    r.AssetId = a.Id;
    TakeAssetColumns(r, a);
    r.UseDept = a.UseDeptName;
    r.SendDate = QDateTime::currentDateTime();
    return r;
}

TRepairSet::TRepairSet(TDatabase *database) : TQuerySet(database)
{
    // Id and AssetId go in not editable; every other column is editable.
    for (const ColumnDef &c : columns())
        AddField(c.kind, c.name, c.size, c.name != u"Id"_s && c.name != u"AssetId"_s, c.title);
}

QString TRepairSet::SelectText()
{
    return u"select r.*, a.Code, a.Name, a.PartNo, a.GBCode, a.Config, a.Factory, a.BuildDate, a.Unit, a.AddKind, "
           "d.Name as UseDept, a.UseState, a.LayPlace, a.Depositary, a.AccountDate, a.OriginValue, a.EndValue, a.UseYears "
           "from ((repair r left join assets a on a.Id = r.AssetId) left join department d on a.UseDeptId=d.Id) "_s;
}

bool TRepairSet::FetchRepair(RRepair &repair, int direction)
{
    // A direction outside 0..3 returns false and leaves `repair` untouched.
    if (direction < 0 || direction > 3)
        return false;
    const QString sql = SelectText() + fetchClauses[direction] + u" limit 1"_s;
    TRepairSet set;
    set.Open(sql, direction == 3 ? TDBParameters{} : TDBParameters{DBParam(u"Id"_s, repair.Id)});
    // No neighbour or an unknown Id gives anything but one row, so the call returns false and
    // `repair` is unchanged.
    if (set.DataSet()->RecordCount() != 1)
        return false;
    set.DataSet()->First();
    // Reset first, so that no value of the previous repair survives into the one just read.
    repair = RRepair();
    set.ReadCurrent(repair);
    return true;
}

bool TRepairSet::DeleteRepair(int id)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    // The asset Id is read before the delete, because afterwards the row is gone and the history
    // entry could not name its asset.
    const QVariant assetId = QueryValue(u"select AssetId from repair where Id=:Id"_s, {DBParam(u"Id"_s, id)});
    // History is recorded and the work committed only when exactly one row was deleted.
    if (db.ExecSQL(u"delete from repair where Id=:Id"_s, {DBParam(u"Id"_s, id)}) != 1)
        return false;
    AssetHistory::Record(assetId.toInt(), THistoryKind::RepairDeleted, u"维修记录 %1"_s.arg(id));
    work.Commit();
    return true;
}

FieldRules::TValueOf RepairRuleColumns(const RRepair &r)
{
    // Only the three repair columns are answered. Any other column gets a null QVariant, leaving
    // the copied asset values to the asset's own rules.
    return [&r](const QString &column) {
        if (column == u"Fund"_s)
            return AssetValue::ToVariant(r.Fund); // the rules take money in yuan
        if (column == u"SendDate"_s)
            return r.SendDate;
        if (column == u"RepairDate"_s)
            return r.RepairDate;
        return QVariant();
    };
}

bool TRepairSet::SaveRepair(RRepair &repair)
{
    FieldRules::RequireRecord(RepairRuleColumns(repair), u"维修记录"_s);
    // A zero or absent cost skips the period check. The cost is dated by the repair date, or by
    // the report date when there is no repair date. A cost of 300 with no repair date, reported in
    // a closed month, is refused.
    if (repair.Fund && !repair.Fund->IsZero()) // a cost is booked in the month of the repair
        Periods::RefuseClosed(repair.RepairDate.isNull() || !repair.RepairDate.isValid() ? repair.SendDate : repair.RepairDate,
                              u"登记维修费用给"_s);
    TDatabase &db = AppDatabase();
    TDBParameters params = storedParameters(repair);
    TTransaction work(db);
    if (repair.Id > 0) {
        QStringList sets;
        for (const QString &name : storedColumns())
            sets.append(u"%1=:%1"_s.arg(name));
        params.append(DBParam(u"Id"_s, repair.Id));
        if (db.ExecSQL(u"update repair set %1 where Id=:Id"_s.arg(sets.join(u", "_s)), params) != 1)
            return false;
        AssetHistory::Record(repair.AssetId, THistoryKind::RepairEdited, describeRepair(repair));
        work.Commit();
        return true;
    }
    int affected = 0;
    // The callback receives the new Id and notes whether its single insert went in. `repair.Id` is
    // set only after the commit, so a failed save leaves it at 0 and a retry inserts again.
    const int id = db.InsertWithNewId(u"repair"_s, [&](int newId) {
        TDBParameters withId = params;
        withId.append(DBParam(u"Id"_s, newId));
        affected = db.ExecSQL(
            u"insert into repair(%1, Id) values (:%2, :Id)"_s.arg(storedColumns().join(u", "_s), storedColumns().join(u", :"_s)), withId);
    });
    if (affected != 1)
        return false;
    AssetHistory::Record(repair.AssetId, THistoryKind::RepairAdded, describeRepair(repair));
    work.Commit();
    repair.Id = id;
    return true;
}

void TRepairSet::Search(const RRepairWhere &w)
{
    TWhereBuilder b(Database().Dialect());
    if (w.Id != 0)
        b.Add(u"r.Id="_s + b.Param(w.Id));
    // An exact asset Id overrides the code. Without one, the code is matched as a part of a.Code.
    if (w.AssetId > 0)
        b.Add(u"r.AssetId="_s + b.Param(w.AssetId));
    else
        b.Contains(u"a.Code"_s, w.Code);
    b.DayRange(u"r.SendDate"_s, w.SendDateFrom, w.SendDateTo);
    b.ContainsAny({u"r.Malfunction"_s, u"r.RepairDetails"_s, u"r.Note"_s}, w.Keywords);
    b.DayRange(u"r.RepairDate"_s, w.RepairDateFrom, w.RepairDateTo);
    b.Range(u"r.Fund"_s, w.FundFrom, w.FundTo);
    b.Equals(u"r.Handman"_s, w.Handman);
    b.Equals(u"r.Sanctionman"_s, w.Sanctionman);
    const TWhereParts where = b.Result();
    Open(SelectText() + where.WhereClause + u"order by r.Id"_s, where.Params);
}

void TRepairSet::ReadCurrent(RRepair &repair) const
{
    RecordRows::Read(*this, repair, [](auto &r, auto f) { VisitRepair(r, f); });
}

void TRepairSet::WriteCurrent(const RRepair &repair)
{
    RecordRows::Write(*this, repair, [](auto &r, auto f) { VisitRepair(r, f); });
}

bool TRepairSet::SaveAndRefresh(RRepair &repair)
{
    if (!SaveRepair(repair))
        return false;
    // The open set is touched only after the database save succeeded.
    RecordRows::PutRow(*this, repair.Id, [&] { WriteCurrent(repair); });
    return true;
}

bool TRepairSet::PriorOf(RRepair &repair)
{
    // When the step fails, `repair` keeps its values and the call returns false.
    if (!RecordRows::Step(*this, repair.Id, -1))
        return false;
    ReadCurrent(repair);
    return true;
}

bool TRepairSet::NextOf(RRepair &repair)
{
    if (!RecordRows::Step(*this, repair.Id, 1))
        return false;
    ReadCurrent(repair);
    return true;
}

bool TRepairSet::DeleteAndRefresh(const RRepair &repair)
{
    // The row leaves the open set only after the database delete removed it.
    if (!DeleteRepair(repair.Id))
        return false;
    RecordRows::RemoveRow(*this, repair.Id);
    return true;
}
