/*
 * Records and removes impairment losses and checks them against the asset's carrying amount at a
 * month's end. Every check goes through carryingAt, which loads the depreciation book for that
 * month alone and subtracts the accumulated depreciation and the reserve on the month's last day
 * from the original value. Record runs refuse, then inserts the row with its history entry in one
 * transaction. DeleteLatest removes the newest row only while its month is open, and
 * RequireCovered repeats the date and carrying checks for every stored impairment after the asset
 * is edited.
 */
#include "ledger/Impairment.h"
#include "app/Operator.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include "data/SqlDialect.h"
#include "ledger/Asset.h"
#include "ledger/AssetHistory.h"
#include "ledger/DepreciationBook.h"
#include "ledger/Periods.h"

using namespace Qt::StringLiterals;

namespace {

QString dayText(QDate d) { return d.toString(u"yyyy-MM-dd"_s); }

// Absent dates become an invalid QDate and absent money or years become zero, so the book still
// receives a complete input.
RDepreciationInput inputOf(const RAsset &a)
{
    RDepreciationInput in;
    in.AccountDate = a.AccountDate ? a.AccountDate->date() : QDate();
    in.OriginValue = a.OriginValue.value_or(TMoney());
    in.EndValue = a.EndValue.value_or(TMoney());
    in.UseYears = a.UseYears.value_or(0);
    in.MethodId = a.MethodId;
    in.ReduceDate = a.ReduceDate ? a.ReduceDate->date() : QDate();
    return in;
}

RAsset assetOf(int assetId)
{
    RAsset asset;
    asset.Id = assetId;
    if (assetId <= 0 || !TAssetsSet::FetchAsset(asset, 1))
        throw EZoError(u"没有找到该资产, 减值准备没有保存."_s);
    return asset;
}

using RCarrying = RCarryingAmount;

// Example: 原值 12,000.00 with 1,100.00 depreciated by the month's end and no reserve on its last
// day gives 账面价值 10,900.00.
RCarrying carryingAt(const RAsset &asset, RPeriod month)
{
    TDepreciationBook book(AppDatabase());
    book.Load(month, month);
    const RDepreciationInput in = inputOf(asset);
    RCarrying c;
    c.Origin = in.OriginValue;
    c.Accumulated = book.At(asset.Id, in, month).Total;
    c.Reserve = book.ImpairmentOn(asset.Id, month.Last());
    c.Carrying = c.Origin - c.Accumulated - c.Reserve;
    return c;
}

QString describe(const RCarrying &c)
{
    return u"原值 %1 − 累计折旧 %2 − 减值准备 %3 = 账面价值 %4"_s.arg(c.Origin.Format(), c.Accumulated.Format(), c.Reserve.Format(),
                                                                      c.Carrying.Format());
}

// An impairment belongs to the month of its date: refused in a closed month and
// before the start period, whose balances the first close took over.
void refuseBooked(QDate date)
{
    const RClosedMonths closed = Periods::Closed(AppDatabase());
    // With no closed months every date passes; otherwise only months after the last closed one
    // pass, which also shuts out dates before the start period.
    if (!closed.Start || RPeriod::Of(date) > *closed.Last)
        return;
    throw EZoError(u"%1已结账, 不能在该月计提减值准备(日期 %2). 已结账期间为%3至%4, 请在%5或以后的日期计提, 或先反结账."_s.arg(
        RPeriod::Of(date).Text(), dayText(date), closed.Start->Text(), closed.Last->Text(), closed.Last->Next().Text()));
}

void refuse(const RAsset &asset, QDate date, TMoney amount, const QString &reason)
{
    if (amount <= TMoney())
        throw EZoError(u"减值金额必须大于零. 减值准备一经确认, 不得转回(《企业会计准则第8号——资产减值》第十七条), "
                       "不能录入零或负数的减值."_s);
    if (!date.isValid())
        throw EZoError(u"请填写减值日期."_s);
    if (reason.trimmed().isEmpty())
        throw EZoError(u"请填写减值原因."_s);
    if (asset.ReduceDate)
        throw EZoError(u"资产 %1 已于 %2 减少, 不能再计提减值准备."_s.arg(asset.Code, dayText(asset.ReduceDate->date())));
    if (asset.AccountDate && date < asset.AccountDate->date())
        throw EZoError(u"减值日期 %1 早于资产的启用日期 %2."_s.arg(dayText(date), dayText(asset.AccountDate->date())));
    refuseBooked(date);
    // Computed last, because it loads the book. An amount equal to the carrying amount is allowed:
    // 10,900.00 against 10,900.00 passes and leaves 0.00, while 10,900.01 raises.
    const RCarrying c = carryingAt(asset, RPeriod::Of(date));
    if (amount > c.Carrying)
        throw EZoError(u"减值金额 %1 大于资产 %2 在%3末的账面价值: %4. 减值准备不能超过账面价值."_s.arg(
            amount.Format(), asset.Code, RPeriod::Of(date).Text(), describe(c)));
}

} // namespace

namespace Impairment {

int Record(int assetId, QDate date, TMoney amount, const QString &reason)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    // The asset is read and checked inside the transaction, and any raise leaves before
    // work.Commit(), so nothing is committed.
    const RAsset asset = assetOf(assetId);
    refuse(asset, date, amount, reason);
    const QString who = CurrentOperator().LoginId;
    const QDateTime now = db.ServerNow();
    const int id = db.InsertWithNewId(u"impairment"_s, [&](int newId) {
        // The date is stored as midnight of that day; the reason is trimmed here and in the
        // history entry alike.
        db.Execute(u"insert into impairment (Id, AssetId, ImpairDate, Amount, Reason, Operator, Time) "
                   "values (:Id, :A, :D, :M, :R, :O, :T)"_s,
                   {DBParam(u"Id"_s, newId), DBParam(u"A"_s, assetId), DBParam(u"D"_s, QDateTime(date, QTime(0, 0))),
                    DBParam(u"M"_s, amount.ToDouble()), DBParam(u"R"_s, reason.trimmed()), DBParam(u"O"_s, who), DBParam(u"T"_s, now)});
    });
    AssetHistory::Record(assetId, THistoryKind::Impaired,
                         u"减值日期: %1; 减值金额: %2; 原因: %3"_s.arg(dayText(date), amount.Format(), reason.trimmed()));
    work.Commit();
    return id;
}

void RequireCovered(int assetId)
{
    // With no impairments there is nothing to cover, and the asset is not fetched.
    const std::vector<RImpairment> impairments = Of(AppDatabase(), assetId);
    if (impairments.empty())
        return;
    const RAsset asset = assetOf(assetId);
    for (const RImpairment &i : impairments) {
        if (asset.AccountDate && i.Date < asset.AccountDate->date())
            throw EZoError(u"资产 %1 已于 %2 计提减值准备 %3, 启用日期不能改到 %4 之后. 如减值录入有误, 请先删除该减值."_s.arg(
                asset.Code, dayText(i.Date), i.Amount.Format(), dayText(i.Date)));
        // Carrying already subtracts every reserve standing at that month's end, so only a value
        // below zero means the edited asset no longer covers them.
        const RCarrying c = carryingAt(asset, RPeriod::Of(i.Date));
        if (c.Carrying < TMoney())
            throw EZoError(u"资产 %1 已于 %2 计提减值准备 %3; 修改后%4末: %5. 减值准备不能超过账面价值, 修改没有保存."_s.arg(
                asset.Code, dayText(i.Date), i.Amount.Format(), RPeriod::Of(i.Date).Text(), describe(c)));
    }
}

RImpairment Latest(int assetId)
{
    // Of orders by date, then Id, so the last element has the latest date and, on a tie, the
    // highest Id.
    std::vector<RImpairment> all = Of(AppDatabase(), assetId);
    if (all.empty())
        throw EZoError(u"资产 %1 没有计提减值准备, 没有可以删除的减值."_s.arg(assetOf(assetId).Code));
    return std::move(all.back());
}

RImpairment DeleteLatest(int assetId)
{
    TDatabase &db = AppDatabase();
    TTransaction work(db);
    // Fetched first so that a missing asset raises the not-found error before Latest is asked.
    const RAsset asset = assetOf(assetId);
    const RImpairment latest = Latest(assetId);
    const RClosedMonths closed = Periods::Closed(db);
    // Same test as refuseBooked: any month up to the last closed one refuses the delete.
    if (closed.Start && RPeriod::Of(latest.Date) <= *closed.Last)
        throw EZoError(u"资产 %1 在 %2 计提的减值准备 %3 所在的%4已结账, 不能删除: 减值准备一经确认, 不得转回"
                       "(《企业会计准则第8号——资产减值》第十七条). 如确属录入错误, 请先反结账到该月."_s.arg(
                           asset.Code, dayText(latest.Date), latest.Amount.Format(), RPeriod::Of(latest.Date).Text()));
    db.Execute(u"delete from impairment where Id = :Id"_s, {DBParam(u"Id"_s, latest.Id)});
    AssetHistory::Record(
        assetId, THistoryKind::ImpairmentDeleted,
        u"删除录入错误的减值: 减值日期: %1; 减值金额: %2; 原因: %3"_s.arg(dayText(latest.Date), latest.Amount.Format(), latest.Reason));
    work.Commit();
    return latest;
}

std::vector<RImpairment> Of(TDatabase &db, int assetId)
{
    std::vector<RImpairment> rows;
    QSqlQuery q = db.Select(u"select Id, ImpairDate, Amount, Reason, Operator, Time from impairment where AssetId = :A "
                            "order by ImpairDate, Id"_s,
                            {DBParam(u"A"_s, assetId)});
    while (NextRow(q)) {
        RImpairment r;
        r.Id = q.value(0).toInt();
        r.AssetId = assetId;
        QTime time;
        // Only the day is kept; the time part of ImpairDate is dropped.
        ZoDate::Split(q.value(1), &r.Date, &time);
        r.Amount = TMoney::FromValue(q.value(2));
        r.Reason = q.value(3).toString();
        r.Operator = q.value(4).toString();
        r.Time = ZoDate::Parse(q.value(5));
        rows.push_back(std::move(r));
    }
    return rows;
}

RCarryingAmount CarryingAt(int assetId, RPeriod month) { return carryingAt(assetOf(assetId), month); }

QString CarryingText(int assetId, QDate date)
{
    // An invalid date gives an empty text without fetching the asset.
    if (!date.isValid())
        return {};
    return describe(carryingAt(assetOf(assetId), RPeriod::Of(date)));
}

} // namespace Impairment
