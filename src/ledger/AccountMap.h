#pragma once
#include <QHash>
#include <QList>
#include <QString>

class TDatabase;

// An account of the chart (科目): its code and name, as the vouchers print them.
struct RAccount {
    QString Code, Name;
    bool IsEmpty() const { return Code.isEmpty(); }
    bool operator==(const RAccount &) const = default;
};

// Which mapping a 方式 belongs to: the contra account of an addition (增加方式)
// or the account a disposal goes to (减少方式). The values are stored.
enum class TWayKind { Addition = 1, Reduction = 2 };

struct RWayAccount {
    QString Way;
    RAccount Account;
};

// The accounts of the vouchers as the ledger holds them (tables deptaccount
// and wayaccount): a department's depreciation expense account, and the
// account of each 增加方式 and 减少方式.
struct RAccountMap {
    QHash<int, RAccount> Departments; // by department Id; DefaultDepartment for the rest
    QList<RWayAccount> Additions, Reductions;
    const QList<RWayAccount> &Ways(TWayKind kind) const { return kind == TWayKind::Addition ? Additions : Reductions; }
    QList<RWayAccount> &Ways(TWayKind kind) { return kind == TWayKind::Addition ? Additions : Reductions; }
};

namespace AccountMap {
// The department key of the account for departments without one of their own
// (and for assets without a department).
constexpr int DefaultDepartment = 0;
// The way a 方式 without a row of its own takes.
inline QString OtherWay() { return QStringLiteral("其他"); }

RAccount FixedAssets();             // 1601 固定资产
RAccount AccumulatedDepreciation(); // 1602 累计折旧
RAccount DefaultExpense();          // 6602 管理费用—折旧费, when the ledger names no default
RAccount ImpairmentReserve();       // 1603 固定资产减值准备
RAccount ImpairmentLoss();          // 6701 资产减值损失

RAccountMap Read(TDatabase &db);
// Replaces both mappings in one transaction. Every account needs a code of
// digits and a name; a way named twice, or without a name, is refused.
// Raises EZoError naming the row; nothing is written then.
void Save(TDatabase &db, const RAccountMap &map);
// On a ledger made before the mappings: creates their tables and fills them
// with the defaults a new ledger starts with.
void EnsureTables(TDatabase &db);
} // namespace AccountMap

// The account of a department or a 方式, with the fallbacks: a department
// without its own account takes the nearest parent's (codes carry the tree),
// then the ledger's default; a 方式 without a row takes the row 其他 of its
// kind. Reads the department tree once.
class TAccountResolver {
public:
    TAccountResolver(TDatabase &db, RAccountMap map);
    RAccount ForDepartment(int deptId) const;
    // Raises EZoError when neither the way nor 其他 has an account.
    RAccount ForWay(TWayKind kind, const QString &way) const;

private:
    RAccountMap m_map;
    QHash<int, QString> m_codeOfDept;
    QHash<QString, int> m_deptOfCode;
};
