/*
 * Rebuilds the register as it stood at the end of a past day by undoing the checked modifications
 * dated after it. TRegisterChanges::Load reads those modifications per asset in date order, and
 * StateOn rolls an asset's current values back through them. Read lists the assets held on the day
 * with their accumulated depreciation. SearchInto puts TAsOfSink in front of a caller's sink: it
 * buffers each row, drops assets not yet started or outside the department of the day, and replays
 * the row with the past values. Load must run before Of, DepartmentOf or StateOn.
 */
#include "ledger/RegisterAsOf.h"
#include "data/Database.h"
#include "data/QueryStream.h"
#include "data/SqlDialect.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include <QSqlQuery>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Only the date part is kept; the time is dropped.
QDate dateOf(const QVariant &value)
{
    QDate date;
    QTime time;
    ZoDate::Split(value, &date, &time);
    return date;
}

// The "before" text of a pair that differs; nothing when it did not change.
std::optional<QString> textBefore(const QVariant &before, const QVariant &after)
{
    // The pair is compared as text, so a NULL and an empty string count as unchanged.
    const QString b = before.toString(), a = after.toString();
    return b == a ? std::nullopt : std::optional<QString>(b);
}

} // namespace

void TRegisterChanges::Load(TDatabase &db, QDate after)
{
    m_byAsset.clear();
    m_departments.clear();
    m_count = 0;
    {
        // QHash::insert replaces an existing value, so among departments that share a name the one
        // with the lowest code is kept.
        const QString sql = u"select Name, Id from department order by Code desc"_s;
        QSqlQuery q = db.Select(sql);
        while (NextRow(q, sql)) // in reverse, so that the first by code wins
            m_departments.insert(q.value(0).toString(), q.value(1).toInt());
    }
    TDBParameters params;
    // Only checked modifications, those with CheckTime set, are loaded.
    QString where = u"CheckTime is not Null"_s;
    if (after.isValid()) {
        where += u" and ModifyDate>=:After"_s;
        // Changes made on `after` itself are left out because they already stand at the end of
        // that day. For after = 2026-03-31 the load starts at 2026-04-01 00:00. An invalid date
        // loads every checked modification.
        params.append(DBParam(u"After"_s, QDateTime(after.addDays(1), QTime(0, 0))));
    }
    const QString sql = u"select AssetId, ModifyDate, OriginalValue1, OriginalValue2, UseDept1, UseDept2, UseState1, "
                        "UseState2, Layplace1, Layplace2, Depositary1, Depositary2, Qty1, Qty2 from modification where "_s +
                        where + u" order by AssetId, ModifyDate, Id"_s;
    QSqlQuery q = db.Select(sql, params);
    while (NextRow(q, sql)) {
        RRegisterChange c;
        c.Date = dateOf(q.value(1));
        // The delta is the value after minus the value before, so a change from 1000 to 1500 gives
        // 500.
        c.ValueDelta = TMoney::FromValue(q.value(3)) - TMoney::FromValue(q.value(2));
        if (q.value(4).toString() != q.value(5).toString())
            c.DeptBefore = DepartmentOf(q.value(4).toString());
        c.UseStateBefore = textBefore(q.value(6), q.value(7));
        c.LayPlaceBefore = textBefore(q.value(8), q.value(9));
        c.DepositaryBefore = textBefore(q.value(10), q.value(11));
        // Quantities are compared as doubles; when the before value is NULL, no earlier quantity
        // is recorded.
        if (!q.value(12).isNull() && q.value(12).toDouble() != q.value(13).toDouble())
            c.QtyBefore = int(q.value(12).toDouble());
        m_byAsset[q.value(0).toInt()].push_back(std::move(c));
        ++m_count;
    }
}

const std::vector<RRegisterChange> *TRegisterChanges::Of(int assetId) const
{
    const auto it = m_byAsset.constFind(assetId);
    // The pointer points into m_byAsset and is valid until the next Load.
    return it == m_byAsset.constEnd() ? nullptr : &*it;
}

int TRegisterChanges::DepartmentOf(const QString &name) const { return m_departments.value(name, -1); }

RRegisterState TRegisterChanges::StateOn(int assetId, RRegisterState state, QDate day) const
{
    const std::vector<RRegisterChange> *changes = Of(assetId);
    if (!changes)
        return state;
    // Walks from the newest change back to the first one dated on or before `day`, undoing each
    // one. Because an older change is applied last, its "before" value wins. Example: a value of
    // 1500 now, with a change of +500 on 2026-04-10 and day 2026-03-31, gives 1000.
    for (auto c = changes->rbegin(); c != changes->rend() && c->Date > day; ++c) {
        state.OriginValue -= c->ValueDelta;
        if (c->DeptBefore >= 0)
            state.UseDeptId = c->DeptBefore;
        if (c->UseStateBefore)
            state.UseState = *c->UseStateBefore;
        if (c->LayPlaceBefore)
            state.LayPlace = *c->LayPlaceBefore;
        if (c->DepositaryBefore)
            state.Depositary = *c->DepositaryBefore;
        if (c->QtyBefore)
            state.Qty = c->QtyBefore;
    }
    return state;
}

namespace {

// The assets that may be held at the end of `day` (not disposed of by then);
// 启用日期 is tested on the rows, since it is stored with a time.
RAssetWhere notDisposedBy(QDate day, const RAssetWhere &filter)
{
    // The reduced filter is dropped, and HeldOn is set to the next day, so assets disposed of
    // later than `day` still come back.
    RAssetWhere where = filter;
    where.Reduced.reset();
    where.HeldOn = day.addDays(1);
    where.UseDeptCode.clear(); // tested on the department of the day
    return where;
}

RRegisterState stateOf(const TAssetsSet &assets, const TQueryStream &row)
{
    const auto value = [&](const TField *f) { return f->Normalize(row.Value(*f)); };
    RRegisterState s;
    // OriginValue is read from the raw row value without Normalize, while the other fields are
    // normalised first.
    s.OriginValue = TMoney::FromValue(row.Value(*assets.OriginValueFld));
    s.UseDeptId = value(assets.UseDeptIdFld).toInt();
    s.UseState = value(assets.UseStateFld).toString();
    s.LayPlace = value(assets.LayPlaceFld).toString();
    s.Depositary = value(assets.DepositaryFld).toString();
    const QVariant qty = value(assets.QtyFld);
    // A NULL quantity leaves Qty empty.
    if (qty.isValid() && !qty.isNull())
        s.Qty = qty.toInt();
    return s;
}

struct RDepartment {
    QString Code, Name;
};

QHash<int, RDepartment> departments(TDatabase &db)
{
    QHash<int, RDepartment> all;
    const QString sql = u"select Id, Code, Name from department"_s;
    QSqlQuery q = db.Select(sql);
    while (NextRow(q, sql))
        all.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
    return all;
}

// Hands each row on with the values of the day in place of today's, or drops it.
class TAsOfSink : public TRowSink {
public:
    // Each instance reads the whole department table from the application database once.
    TAsOfSink(const TAssetsSet &assets, const TRegisterChanges &changes, QDate day, QString deptCode, TRowSink &out)
        : m_assets(assets), m_changes(changes), m_day(day), m_deptCode(std::move(deptCode)), m_out(out),
          m_departments(departments(AppDatabase()))
    {
    }
    void Read(const TField &field, const TField &source, const QVariant &raw) override
    {
        // Every call is recorded so that the whole row can be replayed or dropped at EndRow; the
        // fields needed to build the state are captured as well.
        m_row.push_back({&field, &source, raw, {}, {}});
        if (&field == m_assets.IdFld)
            m_now.Id = field.Normalize(raw).toInt();
        else if (&field == m_assets.AccountDateFld)
            m_now.AccountDate = dateOf(raw);
        else if (&field == m_assets.OriginValueFld)
            m_now.State.OriginValue = TMoney::FromValue(raw);
        else if (&field == m_assets.UseDeptIdFld)
            m_now.State.UseDeptId = field.Normalize(raw).toInt();
        else if (&field == m_assets.UseStateFld)
            m_now.State.UseState = field.Normalize(raw).toString();
        else if (&field == m_assets.LayPlaceFld)
            m_now.State.LayPlace = field.Normalize(raw).toString();
        else if (&field == m_assets.DepositaryFld)
            m_now.State.Depositary = field.Normalize(raw).toString();
        else if (&field == m_assets.QtyFld) {
            const QVariant qty = field.Normalize(raw);
            m_now.State.Qty = qty.isValid() && !qty.isNull() ? std::optional<int>(qty.toInt()) : std::nullopt;
        }
    }
    void Value(const TField &field, const QVariant &value) override { m_row.push_back({&field, nullptr, value, {}, {}}); }
    void DateTime(const TField &field, QDate date, QTime time) override
    {
        m_row.push_back({&field, nullptr, {}, date, time});
        m_row.back().IsDateTime = true;
    }
    void EndRow() override
    {
        // An asset with no start date, or one started on or before the day, is kept. The
        // department test is a prefix match on the code of the day: a filter of "01" keeps "0102".
        if (!m_now.AccountDate.isValid() || m_now.AccountDate <= m_day) {
            const RRegisterState s = m_changes.StateOn(m_now.Id, m_now.State, m_day);
            const RDepartment dept = m_departments.value(s.UseDeptId);
            if (m_deptCode.isEmpty() || dept.Code.startsWith(m_deptCode))
                replay(s, dept);
        }
        // The buffer and the captured state are cleared for every row, whether the row was
        // replayed or dropped.
        m_row.clear();
        m_now = {};
    }

private:
    struct RCall {
        const TField *Field, *Source;
        QVariant Raw;
        QDate Date;
        QTime Time;
        bool IsDateTime = false;
    };
    struct RNow {
        int Id = 0;
        QDate AccountDate;
        RRegisterState State;
    };

    // Register fields receive the state of the day, and empty texts become NULL. Disposal fields
    // become NULL. Every other field is passed on in the same kind of call it arrived in, so the
    // output sink sees the same order of fields.
    void replay(const RRegisterState &s, const RDepartment &dept)
    {
        const TAssetsSet &a = m_assets;
        const auto text = [](const QString &t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        for (const RCall &c : m_row) {
            const TField *f = c.Field;
            if (f == a.OriginValueFld)
                m_out.Value(*f, s.OriginValue.ToCached());
            else if (f == a.UseDeptIdFld)
                m_out.Value(*f, s.UseDeptId);
            else if (f == a.UseDeptCodeFld)
                m_out.Value(*f, text(dept.Code));
            else if (f == a.UseDeptNameFld)
                m_out.Value(*f, text(dept.Name));
            else if (f == a.UseStateFld)
                m_out.Value(*f, text(s.UseState));
            else if (f == a.LayPlaceFld)
                m_out.Value(*f, text(s.LayPlace));
            else if (f == a.DepositaryFld)
                m_out.Value(*f, text(s.Depositary));
            else if (f == a.QtyFld)
                m_out.Value(*f, s.Qty ? QVariant(*s.Qty) : QVariant());
            else if (f == a.ReduceDateFld || f == a.ReduceWayFld || f == a.ReduceHandmanFld || f == a.ReduceCheckmanFld ||
                     f == a.ReduceNoteFld)
                m_out.Value(*f, QVariant()); // not yet disposed of on the day
            else if (c.IsDateTime)
                m_out.DateTime(*f, c.Date, c.Time);
            else if (c.Source)
                m_out.Read(*f, *c.Source, c.Raw);
            else
                m_out.Value(*f, c.Raw);
        }
        m_out.EndRow();
    }

    const TAssetsSet &m_assets;
    const TRegisterChanges &m_changes;
    QDate m_day;
    QString m_deptCode;
    TRowSink &m_out;
    QHash<int, RDepartment> m_departments;
    std::vector<RCall> m_row;
    RNow m_now;
};

} // namespace

namespace RegisterAsOf {

std::vector<RHeldAsset> Read(QDate day)
{
    TDatabase &db = AppDatabase();
    TRegisterChanges changes;
    changes.Load(db, day);
    TDepreciationBook book(db);
    // The depreciation book is loaded for this single month only.
    const RPeriod month = BookedMonth(day);
    book.Load(month, month);
    RAssetWhere all;
    ClearWhere(all);
    TAssetsSet assets;
    TQueryStream row = assets.Stream(notDisposedBy(day, all));
    std::vector<RHeldAsset> held;
    while (row.Next()) {
        const RDepreciationInput in = assets.DepreciationInput(row);
        // Held tests the start and disposal dates on the row itself, because the query's filter
        // cannot match a start date that is stored with a time.
        if (!Held(in.AccountDate, in.ReduceDate, day))
            continue;
        RHeldAsset h;
        h.AssetId = assets.IdFld->Normalize(row.Value(*assets.IdFld)).toInt();
        h.CataId = assets.CataIdFld->Normalize(row.Value(*assets.CataIdFld)).toInt();
        h.State = changes.StateOn(h.AssetId, stateOf(assets, row), day);
        // The accumulated figure is the book's total for the month, computed from this row's
        // depreciation input.
        h.Accumulated = book.At(h.AssetId, in, month).Total;
        held.push_back(std::move(h));
    }
    return held;
}

void SearchInto(QDate day, const RAssetWhere &where, TRowSink &sink)
{
    TRegisterChanges changes;
    changes.Load(AppDatabase(), day);
    TAssetsSet assets;
    // The caller's department filter goes to the sink, which tests it against the department of
    // the day, not the current one.
    TAsOfSink asOf(assets, changes, day, where.UseDeptCode, sink);
    assets.SearchInto(notDisposedBy(day, where), asOf);
}

} // namespace RegisterAsOf
