/*
 * Builds the lines of a month's five kinds of vouchers. Depreciation takes the posted amounts of a
 * closed month. Additions and the stocktake surplus take assets entered in the month, and
 * disposals and the stocktake shortage take assets reduced in it. Impairment takes the month's
 * impairment records. Each kind adds debit and credit pairs to a TVoucherSheet, which sums them by
 * side, account, department, class and summary, and then emits nonzero lines in that order after
 * checking that the two sides agree. Every line carries a number made of the month key and the
 * kind's place in Kinds().
 */
#include "ledger/Voucher.h"
#include "data/Database.h"
#include "data/SqlDialect.h"
#include "ledger/AccountMap.h"
#include "ledger/DepreciationBook.h"
#include <QHash>
#include <algorithm>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// An addition whose way is 盘盈 belongs to the stocktake voucher and not to additions; a disposal
// whose way is 盘亏 belongs there and not to disposals.
const QString kSurplus = u"盘盈"_s, kShortage = u"盘亏"_s;

struct RNode {
    QString Code, Name;
};

// Maps each row's Id to its code and name; an Id that is not found gives an empty node, so its
// line shows no name and sorts before the named ones.
QHash<int, RNode> nodes(TDatabase &db, const QString &table)
{
    QHash<int, RNode> found;
    QSqlQuery q = db.Select(u"select Id, Code, Name from %1"_s.arg(table));
    while (NextRow(q))
        found.insert(q.value(0).toInt(), {q.value(1).toString(), q.value(2).toString()});
    return found;
}

// The month as bounds that hold for both stored forms of a date ("2026-03-01"
// and "2026-03-01 00:00:00") and for server time stamps: after the last
// second of the month before, up to the last second of the month.
TDBParameters monthBounds(RPeriod month)
{
    const QTime lastSecond(23, 59, 59);
    // Both bounds fall on the last second of a day: "after" is that second of the day before the
    // first of the month and "upto" is that second of the month's last day.
    return {DBParam(u"after"_s, QDateTime(month.First().addDays(-1), lastSecond)), DBParam(u"upto"_s, QDateTime(month.Last(), lastSecond))};
}

QDate dateOf(const QVariant &value)
{
    QDate date;
    QTime time;
    // Only the date part is kept, so a stored time never moves the asset into another day.
    ZoDate::Split(value, &date, &time);
    return date;
}

// Sums the amounts of a voucher by side × account × department × class and
// writes the lines in the order the voucher shows them.
class TVoucherSheet {
public:
    // The two trees are read once per sheet, and each line's department and class are looked up in
    // them by Id.
    TVoucherSheet(TDatabase &db, RPeriod month, TVoucherKind kind)
        : m_number(Voucher::Number(month, kind)), m_departments(nodes(db, u"department"_s)), m_classes(nodes(db, u"catalog"_s))
    {
    }

    void Debit(const QString &summary, const RAccount &account, int dept, int cata, TMoney amount)
    {
        add(Side::Debit, summary, account, dept, cata, amount);
    }
    void Credit(const QString &summary, const RAccount &account, int dept, int cata, TMoney amount)
    {
        add(Side::Credit, summary, account, dept, cata, amount);
    }

    std::vector<RVoucherLine> Lines() const
    {
        std::vector<RVoucherLine> lines;
        TMoney debits, credits;
        for (const auto &[key, amount] : m_sums) {
            // Zero sums are dropped, such as the impairment line of a disposal with no impairment;
            // they add nothing to either side, so the balance check is unaffected.
            if (amount.IsZero())
                continue;
            const auto &[side, code, deptCode, cataCode, summary, name, dept, cata] = key;
            RVoucherLine line{m_number, summary, code, name, m_departments.value(dept).Name, m_classes.value(cata).Name, {}, {}};
            (side == Side::Debit ? line.Debit : line.Credit) = amount;
            (side == Side::Debit ? debits : credits) += amount;
            lines.push_back(std::move(line));
        }
        // Every line is made in pairs of equal amounts; a voucher that does not
        // balance would be a fault of this program, never something to hand on.
        if (debits != credits)
            throw EZoError(u"凭证 %1 借贷不平衡(借方 %2, 贷方 %3)."_s.arg(m_number, debits.Format(), credits.Format()));
        return lines;
    }

private:
    // Debit is declared before Credit, so in the sorted key every debit line comes before every
    // credit line.
    enum class Side { Debit, Credit };
    // Sorted as shown: side, account, department and class by code; the names and
    // keys only keep apart what has the same codes.
    using TKey = std::tuple<Side, QString, QString, QString, QString, QString, int, int>;

    void add(Side side, const QString &summary, const RAccount &account, int dept, int cata, TMoney amount)
    {
        const TKey key{side, account.Code, m_departments.value(dept).Code, m_classes.value(cata).Code, summary, account.Name, dept, cata};
        // Amounts with the same key add up: two assets of one department and class with 100.00 and
        // 50.00 give a single 150.00 line.
        m_sums[key] += amount;
    }

    QString m_number;
    QHash<int, RNode> m_departments, m_classes;
    std::map<TKey, TMoney> m_sums;
};

std::vector<RVoucherLine> depreciationLines(TDatabase &db, RPeriod month, const TAccountResolver &accounts)
{
    // Depreciation exists only as posted figures of a closed month, so an open month raises
    // EZoError instead of returning an empty voucher.
    if (!Periods::Closed(db).Contains(month))
        throw EZoError(u"%1尚未结账, 还没有计提的折旧; 请先结账, 再生成该月的折旧凭证."_s.arg(month.Text()));
    TVoucherSheet sheet(db, month, TVoucherKind::Depreciation);
    const QString summary = u"计提%1折旧"_s.arg(month.Text());
    QSqlQuery q =
        db.Select(u"select Amount, UseDeptId, CataId from depreposted where Period = :Period"_s, {DBParam(u"Period"_s, month.Key())});
    while (NextRow(q)) {
        const TMoney amount = TMoney::FromValue(q.value(0));
        const int dept = q.value(1).toInt(), cata = q.value(2).toInt();
        // Each posted row debits the account its department resolves to and credits accumulated
        // depreciation with the same amount, keeping the sheet balanced.
        sheet.Debit(summary, accounts.ForDepartment(dept), dept, cata, amount);
        sheet.Credit(summary, AccountMap::AccumulatedDepreciation(), dept, cata, amount);
    }
    return sheet.Lines();
}

// The 原值 of each asset added in the month as it was when added: before the
// first change of its value, if one was made since.
QHash<int, TMoney> valuesBeforeChanges(TDatabase &db, RPeriod month)
{
    QHash<int, TMoney> first;
    // Every modification of the month's new assets is read, whatever its own date; the ordering
    // puts each asset's earliest change first.
    QSqlQuery q = db.Select(u"select m.AssetId, m.OriginalValue1, m.OriginalValue2 from modification m join assets a on a.Id = m.AssetId "
                            "where a.AccountDate > :after and a.AccountDate <= :upto order by m.AssetId, m.ModifyDate, m.Id"_s,
                            monthBounds(month));
    while (NextRow(q)) {
        const int id = q.value(0).toInt();
        const auto before = TMoney::FromNullable(q.value(1)), after = TMoney::FromNullable(q.value(2));
        // A change with no old value, or with an old value equal to the new one, is skipped, so
        // the first real change supplies the value at entry.
        if (!first.contains(id) && before && before != after)
            first.insert(id, *before);
    }
    return first;
}

void addAdditions(TDatabase &db, RPeriod month, const TAccountResolver &accounts, bool surplus, TVoucherSheet &sheet)
{
    const QHash<int, TMoney> changed = valuesBeforeChanges(db, month);
    const QString summary = surplus ? u"%1固定资产盘盈"_s.arg(month.Text()) : u"%1增加固定资产"_s.arg(month.Text());
    QSqlQuery q = db.Select(u"select Id, AddKind, UseDeptId, CataId, OriginValue from assets "
                            "where AccountDate > :after and AccountDate <= :upto order by Id"_s,
                            monthBounds(month));
    while (NextRow(q)) {
        const QString way = q.value(1).toString().trimmed();
        if ((way == kSurplus) != surplus)
            continue;
        const int id = q.value(0).toInt(), dept = q.value(2).toInt(), cata = q.value(3).toInt();
        // An asset with no recorded change uses its current OriginValue.
        const TMoney origin = changed.value(id, TMoney::FromValue(q.value(4)));
        sheet.Debit(summary, AccountMap::FixedAssets(), dept, cata, origin);
        sheet.Credit(summary, accounts.ForWay(TWayKind::Addition, way), dept, cata, origin);
    }
}

// A disposal takes the asset off at its 原值: its accumulated depreciation up to
// and including the month of disposal (the posted figure once that month is
// closed), its impairment to 1603 and the carrying amount to the 减少方式's account.
void addDisposals(TDatabase &db, RPeriod month, const TAccountResolver &accounts, bool shortage, TVoucherSheet &sheet)
{
    TDepreciationBook book(db);
    book.Load(month, month);
    const QString summary = shortage ? u"%1固定资产盘亏"_s.arg(month.Text()) : u"%1减少固定资产"_s.arg(month.Text());
    QSqlQuery q = db.Select(u"select Id, ReduceWay, UseDeptId, CataId, OriginValue, EndValue, AccountDate, UseYears, MethodId, ReduceDate "
                            "from assets where ReduceDate > :after and ReduceDate <= :upto order by Id"_s,
                            monthBounds(month));
    while (NextRow(q)) {
        const QString way = q.value(1).toString().trimmed();
        if ((way == kShortage) != shortage)
            continue;
        const int id = q.value(0).toInt(), dept = q.value(2).toInt(), cata = q.value(3).toInt();
        RDepreciationInput in;
        in.OriginValue = TMoney::FromValue(q.value(4));
        in.EndValue = TMoney::FromValue(q.value(5));
        in.AccountDate = dateOf(q.value(6));
        in.UseYears = q.value(7).toInt();
        in.MethodId = q.value(8).toInt();
        in.ReduceDate = dateOf(q.value(9));
        // The book is loaded for this month only, and At returns the accumulated depreciation up
        // to and including it.
        const TMoney accumulated = book.At(id, in, month).Total;
        const TMoney impaired = book.ImpairmentOn(id, in.ReduceDate);
        // The carrying amount goes to the way's account: for 原值 1000.00, accumulated 600.00 and
        // impairment 100.00 the debits are 300.00, 600.00 and 100.00 against a credit of 1000.00.
        sheet.Debit(summary, accounts.ForWay(TWayKind::Reduction, way), dept, cata, in.OriginValue - accumulated - impaired);
        sheet.Debit(summary, AccountMap::AccumulatedDepreciation(), dept, cata, accumulated);
        sheet.Debit(summary, AccountMap::ImpairmentReserve(), dept, cata, impaired);
        sheet.Credit(summary, AccountMap::FixedAssets(), dept, cata, in.OriginValue);
    }
}

// The impairments recorded in the month, by the asset's department and class.
std::vector<RVoucherLine> impairmentLines(TDatabase &db, RPeriod month)
{
    TVoucherSheet sheet(db, month, TVoucherKind::Impairment);
    const QString summary = u"%1计提固定资产减值准备"_s.arg(month.Text());
    // Each impairment lands on the department and class its asset holds now, not on those it held
    // when recorded.
    QSqlQuery q = db.Select(u"select i.Amount, a.UseDeptId, a.CataId from impairment i join assets a on a.Id = i.AssetId "
                            "where i.ImpairDate > :after and i.ImpairDate <= :upto order by i.Id"_s,
                            monthBounds(month));
    while (NextRow(q)) {
        const TMoney amount = TMoney::FromValue(q.value(0));
        const int dept = q.value(1).toInt(), cata = q.value(2).toInt();
        sheet.Debit(summary, AccountMap::ImpairmentLoss(), dept, cata, amount);
        sheet.Credit(summary, AccountMap::ImpairmentReserve(), dept, cata, amount);
    }
    return sheet.Lines();
}

} // namespace

namespace Voucher {

// The order here fixes each kind's number suffix: Depreciation is 01 and Impairment 05.
QList<TVoucherKind> Kinds()
{
    return {TVoucherKind::Depreciation, TVoucherKind::Additions, TVoucherKind::Disposals, TVoucherKind::Stocktake,
            TVoucherKind::Impairment};
}

QString Word(TVoucherKind kind)
{
    switch (kind) {
    case TVoucherKind::Depreciation:
        return u"depreciation"_s;
    case TVoucherKind::Additions:
        return u"additions"_s;
    case TVoucherKind::Disposals:
        return u"disposals"_s;
    case TVoucherKind::Stocktake:
        return u"stocktake"_s;
    case TVoucherKind::Impairment:
        return u"impairment"_s;
    }
    // Reached only for a value outside the enumeration; it gives an empty word.
    return {};
}

// Matches words exactly and case-sensitively; an unknown word gives nullopt.
std::optional<TVoucherKind> FromWord(const QString &word)
{
    for (TVoucherKind kind : Kinds())
        if (Word(kind) == word)
            return kind;
    return std::nullopt;
}

QString Title(TVoucherKind kind)
{
    switch (kind) {
    case TVoucherKind::Depreciation:
        return u"计提折旧"_s;
    case TVoucherKind::Additions:
        return u"资产增加"_s;
    case TVoucherKind::Disposals:
        return u"资产减少"_s;
    case TVoucherKind::Stocktake:
        return u"盘盈盘亏"_s;
    case TVoucherKind::Impairment:
        return u"计提减值准备"_s;
    }
    return {};
}

QString Number(RPeriod month, TVoucherKind kind)
{
    // The month key, a dash and the two-digit position: Disposals gives "<key>-03"; a kind missing
    // from Kinds() gives "00".
    return u"%1-%2"_s.arg(QString::number(month.Key()), QString::number(Kinds().indexOf(kind) + 1).rightJustified(2, u'0'));
}

std::vector<RVoucherLine> Lines(TDatabase &db, RPeriod month, TVoucherKind kind)
{
    // The account map is read once per call; impairment lines use only fixed accounts and never
    // consult it.
    const TAccountResolver accounts(db, AccountMap::Read(db));
    if (kind == TVoucherKind::Depreciation)
        return depreciationLines(db, month, accounts);
    if (kind == TVoucherKind::Impairment)
        return impairmentLines(db, month);
    TVoucherSheet sheet(db, month, kind);
    // Stocktake fills one sheet with both the surplus additions and the shortage disposals, so
    // they share one number and are balanced together.
    if (kind == TVoucherKind::Additions || kind == TVoucherKind::Stocktake)
        addAdditions(db, month, accounts, kind == TVoucherKind::Stocktake, sheet);
    if (kind == TVoucherKind::Disposals || kind == TVoucherKind::Stocktake)
        addDisposals(db, month, accounts, kind == TVoucherKind::Stocktake, sheet);
    return sheet.Lines();
}

std::vector<RVoucherLine> Lines(TDatabase &db, RPeriod month, const QList<TVoucherKind> &kinds)
{
    std::vector<RVoucherLine> all;
    // Kinds are added in the order given; an EZoError from any kind, such as depreciation of an
    // open month, discards all lines.
    for (TVoucherKind kind : kinds) {
        std::vector<RVoucherLine> lines = Lines(db, month, kind);
        all.insert(all.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    return all;
}

} // namespace Voucher
