#pragma once
#include <QDate>
#include <QString>
#include <optional>

class TDatabase;

// A month of the books. Stored as its key, year * 100 + month (202603).
struct RPeriod {
    int Year = 0, Month = 0;
    static RPeriod FromKey(int key) { return {key / 100, key % 100}; }
    static RPeriod Of(QDate date) { return {date.year(), date.month()}; }
    int Key() const { return Year * 100 + Month; }
    RPeriod Next() const { return Month == 12 ? RPeriod{Year + 1, 1} : RPeriod{Year, Month + 1}; }
    RPeriod Previous() const { return Month == 1 ? RPeriod{Year - 1, 12} : RPeriod{Year, Month - 1}; }
    QDate First() const { return QDate(Year, Month, 1); }
    QDate Last() const { return First().addMonths(1).addDays(-1); }
    QString Text() const; // "2026年3月"
    bool operator==(const RPeriod &) const = default;
    auto operator<=>(const RPeriod &o) const { return Key() <=> o.Key(); }
};

// The closed months of a ledger: from the start period (启用期间, the first
// month ever closed) to the last closed one, without gaps.
struct RClosedMonths {
    std::optional<RPeriod> Start, Last; // both empty on a ledger never closed
    bool Contains(QDate date) const;
    bool Contains(RPeriod p) const { return Start && *Start <= p && p <= *Last; }
    // The month to close next: the one after the last closed, or on a ledger
    // never closed the current month of `today`.
    RPeriod NextToClose(QDate today) const;
};

namespace Periods {
// The closed months as the ledger holds them now.
RClosedMonths Closed(TDatabase &db);
// Raises EZoError "2026年3月已结账, 不能<what>日期在该月的资产(…)." when `date`
// lies in a closed month of the application's ledger; what = "增加", "变更", ...
void RefuseClosed(QDate date, const QString &what);
// The same for a stored date (a QDate, a QDateTime or NULL, which is never refused).
void RefuseClosed(const QVariant &date, const QString &what);
// Raises EZoError when the asset has depreciation posted in a closed month:
// it is part of the books and leaves them only by a disposal.
void RefusePosted(int assetId, const QString &what);
// The state shown by the card, the editors and the main window:
// "启用期间 2026年1月, 已结账至 2026年3月, 下一结账月 2026年4月" or "尚未结账".
QString StateText(const RClosedMonths &closed, QDate today);
} // namespace Periods
