/*
 * Sums the rows of a monthly depreciation table by department code and asset class, then writes
 * them out with department subtotals and a grand total. Both Summarize overloads hand their rows,
 * through a readRows callback, to summarize. summarize finds the columns, passes each row to add
 * and then calls loadGroups. add keeps one RGroup per code-and-class key in m_groups, found
 * through m_index. loadGroups rolls the groups up into every ancestor department, looks up missing
 * names in the department tree, and loads the finished rows into the dataset in one batch.
 */
#include "ledger/DepreciationSummary.h"
#include "data/RowCollector.h"
#include "ledger/DepreciationTable.h"
#include "ledger/Tree.h"
#include <QCollator>
#include <QMap>
#include <QScopeGuard>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
QVariant money(TMoney v) { return v.ToCached(); }
QString noDepartment() { return u"(无)"_s; }
// Two blanks per level below the first; codes carry the tree, two digits a level.
QString indented(const QString &code, const QString &name) { return QString(qMax(0, int(code.size()) - 2), u' ') + name; }
} // namespace

// The order of these fields must match the order of the values that the row lambda in loadGroups
// pushes, because rows are loaded by position.
TDepreciationSummary::TDepreciationSummary(QObject *parent) : TZoClientDataSet(parent)
{
    DepartmentFld = AddFieldDef(TFieldKind::WideString, u"Department"_s, 50, true, u"使用部门"_s);
    CatalogFld = AddFieldDef(TFieldKind::WideString, u"Catalog"_s, 50, true, u"资产分类"_s);
    AmountFld = AddFieldDef(TFieldKind::Integer, u"Amount"_s, 0, true, u"数量"_s);
    OriginValueFld = AddFieldDef(TFieldKind::Currency, u"OriginValue"_s, 0, true, u"原值"_s);
    DepreciatedFld = AddFieldDef(TFieldKind::Currency, u"Depreciated"_s, 0, true, u"本月折旧"_s);
    TotalDepreciationFld = AddFieldDef(TFieldKind::Currency, u"TotalDepreciation"_s, 0, true, u"累计折旧"_s);
    NetValueFld = AddFieldDef(TFieldKind::Currency, u"NetValue"_s, 0, true, u"净值"_s);
    DepartmentCodeFld = AddFieldDef(TFieldKind::WideString, u"DepartmentCode"_s, 50, false, u"使用部门编码"_s);
    RowKindFld = AddFieldDef(TFieldKind::Integer, u"RowKind"_s, 0, false, u"行类别"_s);
    CreateDataSet();
}

// Only the sums are added; the codes and names of this group stay as they are.
void TDepreciationSummary::RGroup::Add(const RGroup &other)
{
    Units += other.Units;
    Origin += other.Origin;
    Depreciated += other.Depreciated;
    Total += other.Total;
    Net += other.Net;
}

void TDepreciationSummary::Summarize(const TDepreciation &monthly)
{
    const TDataSet *src = monthly.DataSet();
    summarize(monthly, [&](const std::function<void(const TValueAt &)> &add) {
        for (int r = 0; r < src->RecordCount(); ++r)
            add([&](int column) { return src->ValueAt(r, column); });
    });
}

// The sink is set before BuildTable so that each row reaches add as soon as it is produced, and
// the scope guard clears it even when BuildTable throws over its failures.
void TDepreciationSummary::Summarize(TDepreciation &monthly, int year, int month, const QString &catalogCode, const QString &departmentCode)
{
    summarize(monthly, [&](const std::function<void(const TValueAt &)> &add) {
        TRowCollector rows(*monthly.DataSet(), [&](const TDataSet::Row &row) { add([&](int column) { return row[size_t(column)]; }); });
        monthly.SetRowSink(&rows);
        const auto unset = qScopeGuard([&] { monthly.SetRowSink(nullptr); });
        monthly.BuildTable(year, month, catalogCode, departmentCode);
    });
}

// Clearing both containers makes each Summarize call replace the previous result instead of adding
// to it.
void TDepreciationSummary::summarize(const TDepreciation &monthly,
                                     const std::function<void(const std::function<void(const TValueAt &)> &)> &readRows)
{
    m_groups.clear();
    m_index.clear();
    const TDataSet *src = monthly.DataSet();
    const auto column = [src](const QString &name) { return src->FieldByName(name)->Index(); };
    const int codeCol = column(u"AssetUsedeptCode"_s), deptCol = column(u"AssetUsedept"_s), kindCol = column(u"AssetKind"_s),
              qtyCol = column(u"AssetQty"_s), originCol = column(u"OriginValue"_s), depCol = monthly.DepreciatedFld->Index(),
              totalCol = monthly.TotalDepreciationFld->Index(), netCol = monthly.NetValueFld->Index();
    readRows([&](const TValueAt &value) {
        add(value(codeCol).toString(), value(deptCol).toString(), value(kindCol).toString(), value(qtyCol),
            TMoney::FromCached(value(originCol)), TMoney::FromCached(value(depCol)), TMoney::FromCached(value(totalCol)),
            TMoney::FromCached(value(netCol)));
    });
    loadGroups();
}

// The groups and the hash index stay in step: a new key stores the position the group is about to
// take in m_groups.
void TDepreciationSummary::add(const QString &departmentCode, const QString &department, const QString &catalog, const QVariant &quantity,
                               TMoney origin, TMoney depreciated, TMoney total, TMoney net)
{
    // Every asset without a department name shares one group with an empty code, whatever code it
    // carries, so all of them end up under "(无)".
    const QString code = department.isEmpty() ? QString() : departmentCode;
    const QString kind = catalog.isEmpty() ? u"(未分类)"_s : catalog;
    // The 0x1F separator keeps code and class apart in the key; code "01" with class "电脑" gives
    // "01", U+001F, "电脑".
    const QString key = code + QChar(0x1F) + kind;
    auto it = m_index.constFind(key);
    if (it == m_index.constEnd()) {
        it = m_index.insert(key, m_groups.size());
        m_groups.push_back({code, department.isEmpty() ? noDepartment() : department, kind, 0, {}, {}, {}, {}});
    }
    RGroup &g = m_groups[*it];
    // A card without a quantity holds one unit.
    g.Units += quantity.isNull() || !quantity.isValid() ? 1 : quantity.toLongLong();
    g.Origin += origin;
    g.Depreciated += depreciated;
    g.Total += total;
    g.Net += net;
}

void TDepreciationSummary::loadGroups()
{
    // Every department with assets and every department above it, with the
    // sums of its whole subtree; the names of the departments above come from the tree.
    QMap<QString, RGroup> subtrees; // in code order: each department before its sub-departments
    for (const RGroup &g : m_groups) {
        subtrees[g.DepartmentCode].Department = g.Department;
        // Walks up the code two digits at a time and adds the group at each level; "010203" adds
        // to "010203", "0102" and "01". An empty code stops after itself.
        for (QString code = g.DepartmentCode;; code = TTreeSet::ParentCodeOf(code)) {
            RGroup &s = subtrees[code];
            s.DepartmentCode = code;
            s.Add(g);
            if (code.size() <= 2)
                break;
        }
    }
    // The tree is loaded only when an ancestor with no assets of its own still lacks a name.
    if (std::any_of(subtrees.begin(), subtrees.end(), [](const RGroup &s) { return s.Department.isEmpty(); })) {
        TDepartmentSet tree;
        tree.LoadTree();
        const TDataSet *ds = tree.DataSet();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            auto it = subtrees.find(ds->ValueAt(r, tree.CodeFld->Index()).toString());
            if (it != subtrees.end() && it->Department.isEmpty())
                it->Department = ds->ValueAt(r, tree.NameFld->Index()).toString();
        }
    }

    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::vector<RGroup> details = m_groups;
    // Sorts by the same code order as the QMap keys, then by class with the Chinese collator, so
    // the single pass below can pair detail groups with their subtrees.
    std::stable_sort(details.begin(), details.end(), [&](const RGroup &a, const RGroup &b) {
        if (a.DepartmentCode != b.DepartmentCode)
            return a.DepartmentCode < b.DepartmentCode;
        return collator.compare(a.Catalog, b.Catalog) < 0;
    });

    std::vector<TDataSet::Row> rows;
    const auto row = [&](const RGroup &g, const QString &department, const QString &catalog, TRowKind kind) {
        rows.push_back({QVariant(department), catalog.isNull() ? QVariant() : QVariant(catalog), QVariant(int(g.Units)), money(g.Origin),
                        money(g.Depreciated), money(g.Total), money(g.Net), QVariant(g.DepartmentCode), QVariant(int(kind))});
    };
    const auto name = [&](const RGroup &s) {
        return s.DepartmentCode.isEmpty() ? noDepartment()
                                          : indented(s.DepartmentCode, s.Department.isEmpty() ? s.DepartmentCode : s.Department);
    };
    std::vector<const RGroup *> open; // the departments whose subtotal is still to come, innermost last
    // Closes every open department that is not a proper ancestor of `code` and writes its
    // subtotal. With open "01", "0102" and next code "0103", only "0102" is closed. An empty code
    // closes everything.
    const auto closeUntil = [&](const QString &code) {
        while (!open.empty() && !(code.startsWith(open.back()->DepartmentCode) && !open.back()->DepartmentCode.isEmpty() &&
                                  code != open.back()->DepartmentCode)) {
            row(*open.back(), name(*open.back()), u"小计"_s, Subtotal);
            open.pop_back();
        }
    };
    // Ancestor-only departments match no detail group and get only their subtotal.
    auto detail = details.cbegin();
    RGroup total;
    for (auto s = subtrees.cbegin(); s != subtrees.cend(); ++s) {
        closeUntil(s.key());
        for (; detail != details.cend() && detail->DepartmentCode == s.key(); ++detail)
            row(*detail, name(*s), detail->Catalog, Detail);
        open.push_back(&*s);
        // Only top-level subtrees are added to the total, since each one already holds its
        // sub-departments; adding deeper levels would count them twice.
        if (s.key().size() <= 2)
            total.Add(*s);
    }
    closeUntil(QString());
    // An empty monthly table gives no rows at all, not a zero total row.
    if (!m_groups.empty())
        row(total, u"合计"_s, QString(), Total);
    DataSet()->LoadRows(std::move(rows));
}
