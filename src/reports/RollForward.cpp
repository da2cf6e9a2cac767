/*
 * Builds the fixed-asset roll-forward table for a period, grouped by class or by using department.
 * Build checks the range, loads the register changes and the depreciation book for the months
 * involved, then streams every asset held on the first day through TAssetWalk. The walk adds the
 * asset's value, depreciation and impairment into the TGroups line of its group, moving amounts
 * between lines when a dated change moves it to another department. The sorted lines and their sum
 * are then written as rows by load, once with the total into DataSet() and once without it into
 * GroupRows().
 */
#include "reports/RollForward.h"
#include "data/Database.h"
#include "data/FieldRules.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"
#include "ledger/DepreciationBook.h"
#include "ledger/RegisterAsOf.h"
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

// E.g. 100 + 20 − 10 + 5 − 0 = 115 reconciles only if Closing is 115.
bool TRollForward::RBlock::Reconciles() const { return Opening + Additions - Disposals + ChangesUp - ChangesDown == Closing; }

void TRollForward::RBlock::Add(const RBlock &o)
{
    Opening += o.Opening, Additions += o.Additions, Disposals += o.Disposals;
    ChangesUp += o.ChangesUp, ChangesDown += o.ChangesDown, Closing += o.Closing;
}

std::pair<QDate, QDate> TRollForward::Month(int year, int month)
{
    const RPeriod p{year, month};
    return {p.First(), p.Last()};
}

std::pair<QDate, QDate> TRollForward::Quarter(int year, int quarter)
{
    // Quarter q covers months 3q−2 to 3q, e.g. quarter 2 runs from April 1 to the last day of
    // June.
    return {QDate(year, 3 * quarter - 2, 1), RPeriod{year, 3 * quarter}.Last()};
}

std::pair<QDate, QDate> TRollForward::Year(int year) { return {QDate(year, 1, 1), QDate(year, 12, 31)}; }

namespace {

using RLine = TRollForward::RLine;

// The order here is the order of the columns in addColumns and of the values in blockValues, and
// load relies on both matching.
const QList<std::pair<QString, QString>> &blockColumns()
{
    static const QList<std::pair<QString, QString>> columns = {{u"Opening"_s, u"期初"_s},         {u"Additions"_s, u"本期增加"_s},
                                                               {u"Disposals"_s, u"本期减少"_s},   {u"ChangesUp"_s, u"变动增加"_s},
                                                               {u"ChangesDown"_s, u"变动减少"_s}, {u"Closing"_s, u"期末"_s}};
    return columns;
}

// Same order as blockColumns: Opening, Additions, Disposals, ChangesUp, ChangesDown, Closing.
QList<QVariant> blockValues(const TRollForward::RBlock &b)
{
    return {b.Opening.ToCached(),   b.Additions.ToCached(),   b.Disposals.ToCached(),
            b.ChangesUp.ToCached(), b.ChangesDown.ToCached(), b.Closing.ToCached()};
}

// The groups of one build: a line per class or department met, by its Id (0: none).
class TGroups {
public:
    // All codes and names of the chosen table are read up front; lines are only created later for
    // the groups that assets actually touch.
    TGroups(TDatabase &db, TRollForward::TBy by)
    {
        const QString sql =
            by == TRollForward::TBy::Class ? u"select Id, Code, Name from catalog"_s : u"select Id, Code, Name from department"_s;
        QSqlQuery q = db.Select(sql);
        while (NextRow(q, sql))
            m_names.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
        m_none = by == TRollForward::TBy::Class ? u"(未分类)"_s : u"(无部门)"_s;
    }
    // A line is created on first use, so a group without assets in the period gets no row.
    RLine &operator[](int id)
    {
        if (!m_names.contains(id))
            id = 0; // a row naming a group that no longer exists counts with those of none
        auto it = m_lines.find(id);
        if (it == m_lines.end()) {
            const auto name = m_names.value(id);
            // Id 0 gets an empty code and the label for assets of none, which makes it sort last.
            it = m_lines.emplace(id, RLine{id ? name.first : QString(), id ? name.second : m_none, {}, {}}).first;
        }
        return it->second;
    }
    std::vector<RLine> Sorted() const
    {
        std::vector<RLine> lines;
        for (const auto &[id, line] : m_lines)
            lines.push_back(line);
        // Empty codes go after all others, and the rest follow string order of the code, e.g.
        // "02", "", "01" sort as "01", "02", "".
        std::sort(lines.begin(), lines.end(), [](const RLine &a, const RLine &b) {
            if (a.Code.isEmpty() != b.Code.isEmpty())
                return b.Code.isEmpty();
            return a.Code < b.Code;
        });
        return lines;
    }

private:
    QHash<int, std::pair<QString, QString>> m_names;
    std::map<int, RLine> m_lines; // references stay valid while lines are added
    QString m_none;
};

// One asset through the period, from its state at the start (the day before
// the period, or the day it was put into use) to the end or its disposal.
class TAssetWalk {
public:
    // The opening month is the booked month of the day before the period and the closing month
    // that of its last day; accumulated depreciation is read at these two months.
    TAssetWalk(const TRegisterChanges &changes, TDepreciationBook &book, TGroups &groups, TRollForward::TBy by, QDate from, QDate to)
        : m_changes(changes), m_book(book), m_groups(groups), m_by(by), m_from(from), m_to(to),
          m_openMonth(RegisterAsOf::BookedMonth(from.addDays(-1))), m_closeMonth(RegisterAsOf::BookedMonth(to))
    {
    }

    // `in` must outlive the call, since accumulatedAt reads it through m_in, which is set here
    // before any read.
    void Run(int id, int cataId, const RDepreciationInput &in, const RRegisterState &now)
    {
        const QDate opening = m_from.addDays(-1);
        // An asset held at the end of the day before the period enters through Opening; one put
        // into use within the period enters through Additions; any other asset is skipped.
        const bool held = RegisterAsOf::Held(in.AccountDate, in.ReduceDate, opening);
        if (!held && !(in.AccountDate.isValid() && in.AccountDate >= m_from && in.AccountDate <= m_to))
            return; // put into use after the period
        m_id = id, m_in = &in;
        const QDate start = held ? opening : in.AccountDate;
        // The register state is rolled back from the current state `now` to the start day, giving
        // the value and department the asset had then.
        RRegisterState state = m_changes.StateOn(id, now, start);
        // By class the group is always cataId, so a change never counts as a move between lines.
        const auto groupOf = [&](const RRegisterState &s) { return m_by == TRollForward::TBy::Class ? cataId : s.UseDeptId; };
        int group = groupOf(state);
        TMoney value = state.OriginValue, accumulated, impaired;
        if (held) {
            accumulated = accumulatedAt(m_openMonth);
            impaired = m_book.ImpairmentOn(id, opening);
            m_groups[group].Value.Opening += value;
            m_groups[group].Depreciation.Opening += accumulated;
            m_groups[group].Impairment.Opening += impaired;
        } else {
            // A new asset starts with zero accumulated depreciation and impairment, so everything
            // it accrues in the period ends up in Additions at the close.
            m_groups[group].Value.Additions += value;
        }
        // A disposal after the period's last day is ignored, and the asset then reaches Closing.
        const QDate disposed = in.ReduceDate.isValid() && in.ReduceDate <= m_to ? in.ReduceDate : QDate();
        if (const std::vector<RRegisterChange> *list = m_changes.Of(id))
            for (const RRegisterChange &c : *list) {
                // Changes on or before the start day are already part of the start state; those
                // after the period or after the disposal do not count.
                if (c.Date <= start || c.Date > m_to || (disposed.isValid() && c.Date > disposed))
                    continue;
                // Value changes are split by sign, e.g. a delta of −300 adds 300 to ChangesDown
                // and a delta of +200 adds 200 to ChangesUp.
                RLine &line = m_groups[group];
                (c.ValueDelta > TMoney() ? line.Value.ChangesUp : line.Value.ChangesDown) +=
                    c.ValueDelta > TMoney() ? c.ValueDelta : -c.ValueDelta;
                value += c.ValueDelta;
                // The group is recomputed from the state right after the change; only a different
                // group makes it a move.
                const int moved = groupOf(m_changes.StateOn(id, now, c.Date));
                if (moved == group)
                    continue;
                // The move takes the accumulated depreciation of the month before it.
                const TMoney carried = accumulatedAt(RPeriod::Of(c.Date).Previous());
                // Depreciation accrued in the old group up to the month before the move is booked
                // there as Additions before the carried balance leaves it.
                line.Depreciation.Additions += carried - accumulated;
                // The value that leaves already includes this change's delta, since value was
                // updated just above.
                line.Value.ChangesDown += value;
                line.Depreciation.ChangesDown += carried;
                RLine &into = m_groups[moved];
                into.Value.ChangesUp += value;
                into.Depreciation.ChangesUp += carried;
                const TMoney carriedImpairment = m_book.ImpairmentOn(id, c.Date.addDays(-1));
                line.Impairment.Additions += carriedImpairment - impaired;
                line.Impairment.ChangesDown += carriedImpairment;
                into.Impairment.ChangesUp += carriedImpairment;
                // Later changes and the closing step measure from the carried amounts in the new
                // group.
                accumulated = carried, impaired = carriedImpairment, group = moved;
            }
        RLine &line = m_groups[group];
        if (disposed.isValid()) {
            // The month of a disposal is still depreciated, but never past the period's last
            // month.
            const TMoney last = accumulatedAt(std::min(RPeriod::Of(disposed), m_closeMonth));
            line.Depreciation.Additions += last - accumulated;
            line.Value.Disposals += value;
            line.Depreciation.Disposals += last;
            const TMoney lastImpairment = m_book.ImpairmentOn(id, disposed);
            line.Impairment.Additions += lastImpairment - impaired;
            line.Impairment.Disposals += lastImpairment;
        } else {
            // A held asset ends in Closing at the accumulated depreciation and impairment of the
            // period's last day.
            const TMoney last = accumulatedAt(m_closeMonth);
            line.Depreciation.Additions += last - accumulated;
            line.Value.Closing += value;
            line.Depreciation.Closing += last;
            const TMoney lastImpairment = m_book.ImpairmentOn(id, m_to);
            line.Impairment.Additions += lastImpairment - impaired;
            line.Impairment.Closing += lastImpairment;
        }
    }

private:
    TMoney accumulatedAt(RPeriod month) { return m_book.At(m_id, *m_in, month).Total; }

    const TRegisterChanges &m_changes;
    TDepreciationBook &m_book;
    TGroups &m_groups;
    TRollForward::TBy m_by;
    QDate m_from, m_to;
    RPeriod m_openMonth, m_closeMonth;
    int m_id = 0;
    const RDepreciationInput *m_in = nullptr;
};

void checkRange(QDate from, QDate to)
{
    // The day after the period's end must also be a ledger date, so the range must end before the
    // last ledger day.
    if (!from.isValid() || !to.isValid() || !FieldRules::IsLedgerDate(from) || !FieldRules::IsLedgerDate(to.addDays(1)))
        throw EZoError(u"增减变动表的期间无效."_s);
    if (from > to)
        throw EZoError(u"开始日期 %1 晚于结束日期 %2."_s.arg(from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)));
}

// The columns in order are code, name, six value, six depreciation, NetValue, six impairment and
// CarryingValue (22 in all), matching the rows built in load.
void addColumns(TZoClientDataSet &set)
{
    set.AddFieldDef(TFieldKind::WideString, u"GroupCode"_s, 50, true, u"类别编码"_s);
    set.AddFieldDef(TFieldKind::WideString, u"GroupName"_s, 250, true, u"类别名称"_s);
    for (const auto &[name, title] : blockColumns())
        set.AddFieldDef(TFieldKind::Currency, u"Value"_s + name, 0, true,
                        title == u"期初"_s || title == u"期末"_s ? title + u"原值"_s : title);
    for (const auto &[name, title] : blockColumns())
        set.AddFieldDef(TFieldKind::Currency, u"Depre"_s + name, 0, true,
                        title == u"期初"_s || title == u"期末"_s ? title + u"累计折旧"_s : u"累计折旧"_s + title);
    set.AddFieldDef(TFieldKind::Currency, u"NetValue"_s, 0, true, u"期末净值"_s);
    // The impairment block after the columns of earlier versions, whose order readers of the CSV rely on.
    for (const auto &[name, title] : blockColumns())
        set.AddFieldDef(TFieldKind::Currency, u"Impair"_s + name, 0, true,
                        title == u"期初"_s || title == u"期末"_s ? title + u"减值准备"_s : u"减值准备"_s + title);
    set.AddFieldDef(TFieldKind::Currency, u"CarryingValue"_s, 0, true, u"期末账面价值"_s);
}

} // namespace

// Both data sets get the same columns, so a row built in load fits either.
TRollForward::TRollForward(QObject *parent) : TZoClientDataSet(parent), m_groupRows(std::make_unique<TZoClientDataSet>())
{
    addColumns(*this);
    addColumns(*m_groupRows);
}

TRollForward::~TRollForward() = default;

void TRollForward::Build(QDate from, QDate to, TBy by)
{
    checkRange(from, to);
    TDatabase &db = AppDatabase();
    // Changes are loaded back to the opening day so that StateOn can roll each asset's state back
    // to its start.
    const QDate opening = from.addDays(-1);
    TRegisterChanges changes;
    changes.Load(db, opening);
    TDepreciationBook book(db);
    // The book covers the opening month through the closing month, the months the walk reads.
    book.Load(RegisterAsOf::BookedMonth(opening), RegisterAsOf::BookedMonth(to));
    TGroups groups(db, by);
    TAssetWalk walk(changes, book, groups, by, from, to);

    // Every asset not disposed of before the period; those put into use after it drop out in the walk.
    RAssetWhere where;
    // The filter is reset before HeldOn is set, so only assets not disposed of before the first
    // day are streamed.
    ClearWhere(where);
    where.HeldOn = from;
    TAssetsSet assets;
    TQueryStream row = assets.Stream(where);
    while (row.Next()) {
        const auto value = [&](const TField *f) { return f->Normalize(row.Value(*f)); };
        const RDepreciationInput in = assets.DepreciationInput(row);
        RRegisterState now;
        // Only the current value and department are filled in; StateOn works back from them.
        now.OriginValue = in.OriginValue;
        now.UseDeptId = value(assets.UseDeptIdFld).toInt();
        // An error in any asset stops the whole build with the asset's code added; m_lines, the
        // caption and the rows keep their previous content.
        try {
            walk.Run(value(assets.IdFld).toInt(), value(assets.CataIdFld).toInt(), in, now);
        } catch (const EZoError &e) {
            throw EZoError(u"资产 %1 的折旧无法计算, 增减变动表没有生成: %2"_s.arg(value(assets.CodeFld).toString(), e.Message()));
        }
    }

    // The total is summed from the sorted lines, block by block, after all assets have been
    // walked.
    m_lines = groups.Sorted();
    m_total = RLine{u"合计"_s, QString(), {}, {}};
    for (const RLine &line : m_lines) {
        m_total.Value.Add(line.Value);
        m_total.Depreciation.Add(line.Depreciation);
        m_total.Impairment.Add(line.Impairment);
    }
    const QString kind = by == TBy::Class ? u"类别"_s : u"部门"_s;
    // The code and name columns are relabelled after each build for class or department.
    DataSet()->FieldByName(u"GroupCode"_s)->SetDisplayLabel(kind + u"编码"_s);
    DataSet()->FieldByName(u"GroupName"_s)->SetDisplayLabel(kind + u"名称"_s);
    m_caption =
        u"%1至%2, %3"_s.arg(from.toString(u"yyyy年M月d日"_s), to.toString(u"yyyy年M月d日"_s), by == TBy::Class ? u"按类别"_s : u"按部门"_s);
    load();
}

// The group rows are copied into GroupRows before the total is appended, so only DataSet() ends
// with the 合计 row.
void TRollForward::load()
{
    std::vector<TDataSet::Row> rows;
    const auto add = [&](const RLine &line) {
        TDataSet::Row row{QVariant(line.Code), QVariant(line.Name)};
        for (const QVariant &v : blockValues(line.Value))
            row.push_back(v);
        for (const QVariant &v : blockValues(line.Depreciation))
            row.push_back(v);
        row.push_back(line.Net().ToCached());
        for (const QVariant &v : blockValues(line.Impairment))
            row.push_back(v);
        row.push_back(line.Carrying().ToCached());
        rows.push_back(std::move(row));
    };
    for (const RLine &line : m_lines)
        add(line);
    // A copy is loaded here because rows is extended and then moved into DataSet() below.
    m_groupRows->DataSet()->LoadRows(std::vector<TDataSet::Row>(rows));
    add(m_total);
    DataSet()->LoadRows(std::move(rows));
}
