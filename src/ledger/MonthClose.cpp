#include "ledger/MonthClose.h"
#include "app/Operator.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/QueryError.h"
#include "data/QueryStream.h"
#include "ledger/AssetHistory.h"
#include "ledger/DepreciationAdjust.h"
#include "ledger/DepreciationTable.h"
#include "ledger/RegisterAsOf.h"
#include "ledger/TaxBook.h"
#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Takes the month's depreciation table as it is computed and posts it
// afterwards, one prepared statement, the department and class taken from the
// asset as it stands at the close. The rows wait in memory (six numbers each)
// because a server connection cannot write while the table's query still streams.
class TPostingSink : public TRowSink {
public:
    TPostingSink(const TDepreciation &table)
    {
        const auto index = [&](const QString &name) { return table.DataSet()->FieldByName(name)->Index(); };
        m_columns = {table.AssetIdFld->Index(),  table.DepreciatedFld->Index(), table.TotalDepreciationFld->Index(),
                     table.NetValueFld->Index(), index(u"OriginValue"_s),       index(u"EndValue"_s)};
        m_values.resize(size_t(table.DataSet()->FieldCount()));
    }
    void Read(const TField &field, const TField &source, const QVariant &raw) override
    {
        m_values[size_t(field.Index())] = source.Normalize(raw);
    }
    void Value(const TField &field, const QVariant &value) override { m_values[size_t(field.Index())] = value; }
    void DateTime(const TField &, QDate, QTime) override {}
    void EndRow() override
    {
        RRow row;
        row.AssetId = m_values[size_t(m_columns[0])].toInt();
        for (size_t i = 1; i < m_columns.size(); ++i) {
            const QVariant &v = m_values[size_t(m_columns[i])];
            row.Amounts[i - 1] = v.isValid() && !v.isNull() ? std::optional<TMoney>(TMoney::FromCached(v)) : std::nullopt;
        }
        m_rows.push_back(row);
    }
    // Posts the rows with the tax book's month beside them (`tax` in the order
    // of the keys); returns their sum of depreciation.
    TMoney Post(TDatabase &db, RPeriod month, const std::vector<TaxBook::RPostedTax> &tax) const
    {
        static const QString sql = u"insert into depreposted (Period, AssetId, Amount, Accumulated, NetValue, OriginValue, EndValue, "
                                   u"UseDeptId, CataId, Impairment, TaxAmount, TaxAccumulated) "
                                   "select ?, Id, ?, ?, ?, ?, ?, coalesce(?, UseDeptId), CataId, ?, ?, ? from assets where Id = ?"_s;
        const auto taxOf = [&tax](int assetId) -> const RDepreciationAmounts * {
            const auto it = std::ranges::lower_bound(tax, assetId, {}, &TaxBook::RPostedTax::AssetId);
            return it != tax.end() && it->AssetId == assetId ? &it->Amounts : nullptr;
        };
        const TBookAdjustments adjustments(db); // the impairment standing at the month's end
        // A department move dated after the month, entered before its close:
        // the month's row names the department the asset had at the month's end.
        TRegisterChanges later;
        later.Load(db, month.Last());
        const auto departmentAtMonthEnd = [&later](int assetId) {
            if (const std::vector<RRegisterChange> *changes = later.Of(assetId))
                for (const RRegisterChange &c : *changes)
                    if (c.DeptBefore >= 0) // as RegisterAsOf reads the register of that day
                        return QVariant(c.DeptBefore);
            return QVariant(QMetaType(QMetaType::Int)); // NULL: as the asset stands
        };
        QSqlQuery q(db.Connection());
        if (!q.prepare(sql))
            RaiseQueryError(q, sql);
        TMoney sum;
        for (const RRow &row : m_rows) {
            q.bindValue(0, month.Key());
            for (int i = 0; i < 5; ++i) {
                const std::optional<TMoney> &m = row.Amounts[size_t(i)];
                // The amount and the accumulated figure are 0 where nothing was computed.
                q.bindValue(i + 1, m ? QVariant(m->ToDouble()) : i < 2 ? QVariant(0.0) : QVariant());
            }
            q.bindValue(6, departmentAtMonthEnd(row.AssetId));
            const RBookAdjustment *adjusted = adjustments.Of(row.AssetId);
            q.bindValue(7, (adjusted ? adjusted->ImpairmentAt(month) : TMoney()).ToDouble());
            const RDepreciationAmounts *taxed = taxOf(row.AssetId);
            const QVariant none{QMetaType(QMetaType::Double)};
            q.bindValue(8, taxed ? QVariant(taxed->Month.ToDouble()) : none);
            q.bindValue(9, taxed ? QVariant(taxed->Total.ToDouble()) : none);
            q.bindValue(10, row.AssetId);
            if (!q.exec())
                RaiseQueryError(q, sql);
            if (row.Amounts[0])
                sum += *row.Amounts[0];
        }
        return sum;
    }
    int Rows() const { return int(m_rows.size()); }

private:
    struct RRow {
        int AssetId = 0;
        std::array<std::optional<TMoney>, 5> Amounts; // month, accumulated, net, 原值, 残值
    };
    std::vector<int> m_columns;
    std::vector<QVariant> m_values;
    std::vector<RRow> m_rows;
};

void refuseOutOfOrder(const RClosedMonths &closed, RPeriod month, QDate today)
{
    if (closed.Contains(month))
        throw EZoError(u"%1已经结账, 不能再次结账."_s.arg(month.Text()));
    if (closed.Last && month != closed.Last->Next())
        throw EZoError(u"只能按月依次结账: 已结账至%1, 下一个要结账的月份是%2, 不能结账%3."_s.arg(
            closed.Last->Text(), closed.Last->Next().Text(), month.Text()));
    if (month > RPeriod::Of(today))
        throw EZoError(u"%1还没有到, 不能结账."_s.arg(month.Text()));
}

} // namespace

namespace MonthClose {

int Close(RPeriod month)
{
    if (month.Month < 1 || month.Month > 12 || month.Year < 1900)
        throw EZoError(u"结账月份不正确: %1-%2."_s.arg(month.Year).arg(month.Month));
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    const QDateTime now = db.ServerNow();
    refuseOutOfOrder(Periods::Closed(db), month, now.date());
    // The month is posted while it is still open (its figures continue from
    // the last closed month), then marked closed. A second program closing the
    // same month at the same moment fails on the keys of either table, and its
    // transaction leaves nothing behind.
    const std::vector<TaxBook::RPostedTax> tax = TaxBook::MonthOf(db, month);
    TDepreciation table;
    TPostingSink sink(table);
    table.SetRowSink(&sink);
    table.SetFailuresRaise(true);
    table.BuildTable(month.Year, month.Month, QString(), QString());
    const TMoney sum = sink.Post(db, month, tax);
    db.Execute(u"insert into monthclose (Period, Operator, Time) values (:P, :O, :T)"_s,
               {DBParam(u"P"_s, month.Key()), DBParam(u"O"_s, CurrentOperator().LoginId), DBParam(u"T"_s, now)});
    AssetHistory::Record(0, THistoryKind::MonthClosed,
                         u"%1: 计提折旧 %2 项, 合计 %3"_s.arg(month.Text()).arg(sink.Rows()).arg(sum.Format()));
    work.Commit();
    return sink.Rows();
}

void Reopen(RPeriod month)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    const RClosedMonths closed = Periods::Closed(db);
    if (!closed.Last)
        throw EZoError(u"账套还没有结账, 没有可以反结账的月份."_s);
    if (month != *closed.Last)
        throw EZoError(u"只能反结账最后一个已结账的月份%1, 不能反结账%2."_s.arg(closed.Last->Text(), month.Text()));
    db.Execute(u"delete from depreposted where Period = :P"_s, {DBParam(u"P"_s, month.Key())});
    db.Execute(u"delete from monthclose where Period = :P"_s, {DBParam(u"P"_s, month.Key())});
    AssetHistory::Record(0, THistoryKind::MonthReopened, u"%1: 删除已计提的折旧, 重新打开该月"_s.arg(month.Text()));
    work.Commit();
}

} // namespace MonthClose
