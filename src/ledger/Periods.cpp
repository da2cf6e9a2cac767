/*
 * Reads the closed range of the ledger from the smallest and largest keys in monthclose, and
 * refuses work that would touch it. RefuseClosed checks a date against that range. RefusePosted
 * checks whether an asset already has depreciation in depreposted. StateText formats the range for
 * display.
 */
#include "ledger/Periods.h"
#include "data/Database.h"
#include "data/Exceptions.h"
#include <QVariant>

using namespace Qt::StringLiterals;

QString RPeriod::Text() const { return u"%1年%2月"_s.arg(Year).arg(Month); }

// An invalid date never counts as closed.
bool RClosedMonths::Contains(QDate date) const { return date.isValid() && Contains(RPeriod::Of(date)); }

RPeriod RClosedMonths::NextToClose(QDate today) const { return Last ? Last->Next() : RPeriod::Of(today); }

namespace Periods {

RClosedMonths Closed(TDatabase &db)
{
    QSqlQuery q = db.Select(u"select min(Period), max(Period) from monthclose"_s);
    RClosedMonths closed;
    // On an empty table min() still returns one row holding NULL, so Start and Last stay empty. A
    // key of 202603 reads as year 2026, month 3.
    if (NextRow(q) && !q.value(0).isNull()) {
        closed.Start = RPeriod::FromKey(q.value(0).toInt());
        closed.Last = RPeriod::FromKey(q.value(1).toInt());
    }
    return closed;
}

void RefuseClosed(QDate date, const QString &what)
{
    const RClosedMonths closed = Closed(AppDatabase());
    // Contains is only true when Start is set, and Start and Last are set together, so the
    // dereferences below hold.
    if (closed.Contains(date))
        throw EZoError(u"%1已结账, 不能%2日期(%3)在该月的资产. 已结账期间为%4至%5, 请在%6或以后的日期办理, 或先反结账."_s.arg(
            RPeriod::Of(date).Text(), what, date.toString(u"yyyy-MM-dd"_s), closed.Start->Text(), closed.Last->Text(),
            closed.Last->Next().Text()));
}

void RefuseClosed(const QVariant &date, const QString &what)
{
    // An invalid or NULL value is never refused; a stored QDateTime is reduced to its date.
    if (date.isValid() && !date.isNull())
        RefuseClosed(date.toDate(), what);
}

void RefusePosted(int assetId, const QString &what)
{
    QSqlQuery q = AppDatabase().Select(u"select max(Period) from depreposted where AssetId=:A"_s, {DBParam(u"A"_s, assetId)});
    // Any posted row refuses the request, whatever the month; the message names the latest month.
    if (NextRow(q) && !q.value(0).isNull())
        throw EZoError(u"该资产已在已结账的%1计提折旧, 是账簿的一部分, 不能%2. 资产退出使用请做资产减少."_s.arg(
            RPeriod::FromKey(q.value(0).toInt()).Text(), what));
}

QString StateText(const RClosedMonths &closed, QDate today)
{
    if (!closed.Last)
        return u"尚未结账, 下一结账月 %1"_s.arg(closed.NextToClose(today).Text());
    return u"启用期间 %1, 已结账至 %2, 下一结账月 %3"_s.arg(closed.Start->Text(), closed.Last->Text(),
                                                          closed.NextToClose(today).Text());
}

} // namespace Periods
