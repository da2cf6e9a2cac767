/*
 * Reads and writes the ledger's account mappings: a depreciation expense account per department in
 * deptaccount, and an account per addition or reduction way in wayaccount. Save validates the
 * whole map before opening a transaction, then replaces both tables. EnsureTables creates the two
 * tables on a ledger that lacks them and copies in their seed rows. TAccountResolver loads the
 * department codes once, then resolves an account by walking from a department to its ancestors
 * and the default, or from a way to the 其他 row.
 */
#include "ledger/AccountMap.h"
#include "data/Database.h"
#include "data/Schema.h"
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace AccountMap {

RAccount FixedAssets() { return {u"1601"_s, u"固定资产"_s}; }
RAccount AccumulatedDepreciation() { return {u"1602"_s, u"累计折旧"_s}; }
RAccount DefaultExpense() { return {u"6602"_s, u"管理费用—折旧费"_s}; }
RAccount ImpairmentReserve() { return {u"1603"_s, u"固定资产减值准备"_s}; }
RAccount ImpairmentLoss() { return {u"6701"_s, u"资产减值损失"_s}; }

RAccountMap Read(TDatabase &db)
{
    RAccountMap map;
    QSqlQuery q = db.Select(u"select DeptId, AccountCode, AccountName from deptaccount"_s);
    // Codes and names are trimmed on reading, so surrounding spaces in stored values do not reach
    // the vouchers.
    while (NextRow(q))
        map.Departments.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    q = db.Select(u"select Kind, Way, AccountCode, AccountName from wayaccount order by Kind, Way"_s);
    while (NextRow(q)) {
        // Any stored Kind other than the Addition value is read as a reduction.
        const auto kind = q.value(0).toInt() == int(TWayKind::Addition) ? TWayKind::Addition : TWayKind::Reduction;
        // The query orders by Kind then Way, so each list comes back sorted by way name.
        map.Ways(kind).append({q.value(1).toString().trimmed(), {q.value(2).toString().trimmed(), q.value(3).toString().trimmed()}});
    }
    return map;
}

namespace {

void requireAccount(const RAccount &account, const QString &where)
{
    // Only one to twenty ASCII digits pass: "1601" is accepted, while "16-01" or an empty code is
    // refused.
    static const QRegularExpression digits(u"^[0-9]{1,20}$"_s);
    if (!digits.match(account.Code).hasMatch())
        throw EZoError(u"%1的科目编码「%2」无效: 科目编码应为 1 到 20 位数字."_s.arg(where, account.Code));
    if (account.Name.isEmpty())
        throw EZoError(u"%1缺少科目名称."_s.arg(where));
    if (account.Name.size() > 50)
        throw EZoError(u"%1的科目名称超过 50 个字符."_s.arg(where));
}

QString kindTitle(TWayKind kind) { return kind == TWayKind::Addition ? u"增加方式"_s : u"减少方式"_s; }

void requireWays(const QList<RWayAccount> &ways, TWayKind kind)
{
    // Duplicates are found by exact string, so two ways that differ only in case or spacing are
    // both accepted.
    QSet<QString> seen;
    for (const RWayAccount &w : ways) {
        if (w.Way.isEmpty())
            throw EZoError(u"%1的对照中有一行缺少方式名称."_s.arg(kindTitle(kind)));
        if (w.Way.size() > 50)
            throw EZoError(u"%1「%2」超过 50 个字符."_s.arg(kindTitle(kind), w.Way));
        if (seen.contains(w.Way))
            throw EZoError(u"%1「%2」出现了两次."_s.arg(kindTitle(kind), w.Way));
        seen.insert(w.Way);
        // The location text names the kind and the way, so the error message points at the
        // offending row.
        requireAccount(w.Account, u"%1「%2」"_s.arg(kindTitle(kind), w.Way));
    }
}

} // namespace

void Save(TDatabase &db, const RAccountMap &map)
{
    // All validation runs before the transaction opens, so a thrown EZoError leaves both tables
    // untouched.
    for (auto it = map.Departments.cbegin(); it != map.Departments.cend(); ++it)
        requireAccount(it.value(), it.key() == DefaultDepartment ? u"默认折旧费用科目"_s : u"部门(编号 %1)"_s.arg(it.key()));
    requireWays(map.Additions, TWayKind::Addition);
    requireWays(map.Reductions, TWayKind::Reduction);
    TTransaction work(db);
    // Both tables are emptied and rewritten, so any row absent from map is deleted.
    db.Execute(u"delete from deptaccount"_s);
    db.Execute(u"delete from wayaccount"_s);
    for (auto it = map.Departments.cbegin(); it != map.Departments.cend(); ++it)
        db.Execute(u"insert into deptaccount (DeptId, AccountCode, AccountName) values (:DeptId, :Code, :Name)"_s,
                   {DBParam(u"DeptId"_s, it.key()), DBParam(u"Code"_s, it.value().Code), DBParam(u"Name"_s, it.value().Name)});
    // Each way is stored with its kind as the integer value of TWayKind, 1 or 2.
    for (TWayKind kind : {TWayKind::Addition, TWayKind::Reduction})
        for (const RWayAccount &w : map.Ways(kind))
            db.Execute(u"insert into wayaccount (Kind, Way, AccountCode, AccountName) values (:Kind, :Way, :Code, :Name)"_s,
                       {DBParam(u"Kind"_s, int(kind)), DBParam(u"Way"_s, w.Way), DBParam(u"Code"_s, w.Account.Code),
                        DBParam(u"Name"_s, w.Account.Name)});
    work.Commit();
}

void EnsureTables(TDatabase &db)
{
    const QStringList tables = {u"deptaccount"_s, u"wayaccount"_s};
    // Names are compared without case, so a table reported as DEPTACCOUNT counts as present.
    const auto missing = [&db, &tables] {
        QStringList names;
        const QStringList existing = db.Connection().tables();
        for (const QString &t : tables)
            if (!existing.contains(t, Qt::CaseInsensitive))
                names.append(t);
        return names;
    };
    // The tables missing now are remembered, so that only their seed rows are copied; a table that
    // already exists keeps its rows.
    const QStringList before = missing();
    if (before.isEmpty())
        return;
    ZoSchema::EnsureTables(db, tables);
    // Checked again after creation: if a table still cannot be found, no seed rows are inserted.
    if (!missing().isEmpty())
        return; // a read-only ledger, or no ledger at all: left alone
    // The defaults are the seed's rows of the tables just made, so that an older
    // ledger starts where a new one does.
    TTransaction work(db);
    // Seed statements are matched by their simplified start, e.g. "INSERT  INTO wayaccount (…"
    // becomes "INSERT INTO wayaccount (…", which matches "insert into wayaccount " when case is
    // ignored.
    for (const QString &sql : ZoSchema::SplitScript(ZoSchema::ReadScript(u"seed.sql"_s)))
        for (const QString &table : before)
            if (sql.simplified().startsWith(u"insert into %1 "_s.arg(table), Qt::CaseInsensitive))
                db.Execute(sql);
    work.Commit();
}

} // namespace AccountMap

TAccountResolver::TAccountResolver(TDatabase &db, RAccountMap map) : m_map(std::move(map))
{
    // The Id-to-code and code-to-Id maps are both kept, so that a parent can be found by
    // shortening a code.
    QSqlQuery q = db.Select(u"select Id, Code from department"_s);
    while (NextRow(q)) {
        const QString code = q.value(1).toString();
        m_codeOfDept.insert(q.value(0).toInt(), code);
        m_deptOfCode.insert(code, q.value(0).toInt());
    }
}

RAccount TAccountResolver::ForDepartment(int deptId) const
{
    // A department's own account wins when its code is not empty.
    if (const auto own = m_map.Departments.constFind(deptId); own != m_map.Departments.cend() && !own->IsEmpty())
        return *own;
    // The parents, nearest first: a code less two digits per level.
    for (QString code = m_codeOfDept.value(deptId); code.size() > 2;) {
        code.chop(2);
        const auto parent = m_map.Departments.constFind(m_deptOfCode.value(code, -1));
        if (parent != m_map.Departments.cend() && !parent->IsEmpty())
            return *parent;
    }
    // Then the ledger's row under DefaultDepartment (0); when that row is absent or its code is
    // empty, the built-in expense account is used.
    const RAccount fallback = m_map.Departments.value(AccountMap::DefaultDepartment);
    return fallback.IsEmpty() ? AccountMap::DefaultExpense() : fallback;
}

RAccount TAccountResolver::ForWay(TWayKind kind, const QString &way) const
{
    const QList<RWayAccount> &ways = m_map.Ways(kind);
    // The way itself, trimmed, is tried first and 其他 second; rows whose account code is empty are
    // skipped as if they were absent.
    for (const QString &name : {way.trimmed(), AccountMap::OtherWay()})
        for (const RWayAccount &w : ways)
            if (w.Way == name && !w.Account.IsEmpty())
                return w.Account;
    // Reached only when neither name has a usable account; a blank way is shown as (未填).
    const QString title = kind == TWayKind::Addition ? u"增加方式"_s : u"减少方式"_s;
    const QString shown = way.trimmed().isEmpty() ? u"(未填)"_s : u"「%1」"_s.arg(way.trimmed());
    throw EZoError(u"%1%2没有对应的会计科目, 也没有「其他」的科目; 请在 科目对照 中设置."_s.arg(title, shown));
}
