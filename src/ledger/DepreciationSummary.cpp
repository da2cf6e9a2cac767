#include "ledger/DepreciationSummary.h"
#include "data/RowCollector.h"
#include "ledger/DepreciationTable.h"
#include <QScopeGuard>
#include <QCollator>
#include <QHash>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {
struct Group {
    QString Department, Catalog;
    int Amount = 0;
    Currency Origin = 0, Depreciated = 0, Total = 0, Net = 0;
};
QVariant money(Currency v) { return QVariant(qint64(v)); }
} // namespace

TDepreciationSummary::TDepreciationSummary(QObject *parent) : TZoClientDataSet(parent)
{
    DepartmentFld = AddFieldDef(TFieldKind::WideString, u"Department"_s, 50, true, u"使用部门"_s);
    CatalogFld = AddFieldDef(TFieldKind::WideString, u"Catalog"_s, 50, true, u"资产分类"_s);
    AmountFld = AddFieldDef(TFieldKind::Integer, u"Amount"_s, 0, true, u"数量"_s);
    OriginValueFld = AddFieldDef(TFieldKind::Currency, u"OriginValue"_s, 0, true, u"原值"_s);
    DepreciatedFld = AddFieldDef(TFieldKind::Currency, u"Depreciated"_s, 0, true, u"本月折旧"_s);
    TotalDepreciationFld = AddFieldDef(TFieldKind::Currency, u"TotalDepreciation"_s, 0, true, u"累计折旧"_s);
    NetValueFld = AddFieldDef(TFieldKind::Currency, u"NetValue"_s, 0, true, u"净值"_s);
    CreateDataSet();
}

void TDepreciationSummary::Summarize(const TDepreciation &monthly)
{
    const TDataSet *src = monthly.DataSet();
    summarize(monthly, [&](const std::function<void(const TValueAt &)> &add) {
        for (int r = 0; r < src->RecordCount(); ++r)
            add([&](int column) { return src->ValueAt(r, column); });
    });
}

void TDepreciationSummary::Summarize(TDepreciation &monthly, int year, int month, const QString &catalogCode,
                                     const QString &departmentCode)
{
    summarize(monthly, [&](const std::function<void(const TValueAt &)> &add) {
        TRowCollector rows(*monthly.DataSet(), [&](const TDataSet::Row &row) { add([&](int column) { return row[size_t(column)]; }); });
        monthly.SetRowSink(&rows);
        const auto unset = qScopeGuard([&] { monthly.SetRowSink(nullptr); });
        monthly.BuildTable(year, month, catalogCode, departmentCode);
    });
}

void TDepreciationSummary::summarize(const TDepreciation &monthly, const std::function<void(const std::function<void(const TValueAt &)> &)> &readRows)
{
    const TDataSet *src = monthly.DataSet();
    const int deptCol = src->FieldByName(u"AssetUsedept"_s)->Index(), kindCol = src->FieldByName(u"AssetKind"_s)->Index(),
              originCol = src->FieldByName(u"OriginValue"_s)->Index(), depCol = monthly.DepreciatedFld->Index(),
              totalCol = monthly.TotalDepreciationFld->Index(), netCol = monthly.NetValueFld->Index();
    std::vector<Group> groups;
    QHash<QString, size_t> index;
    readRows([&](const TValueAt &value) {
        QString dept = value(deptCol).toString(), kind = value(kindCol).toString();
        if (dept.isEmpty())
            dept = u"(无)"_s;
        if (kind.isEmpty())
            kind = u"(未分类)"_s;
        const QString key = dept + QChar(0x1F) + kind;
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, groups.size());
            groups.push_back({dept, kind});
        }
        Group &g = groups[*it];
        ++g.Amount;
        g.Origin += value(originCol).toLongLong();
        g.Depreciated += value(depCol).toLongLong();
        g.Total += value(totalCol).toLongLong();
        g.Net += value(netCol).toLongLong();
    });
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::stable_sort(groups.begin(), groups.end(), [&](const Group &a, const Group &b) {
        if (const int c = collator.compare(a.Department, b.Department))
            return c < 0;
        return collator.compare(a.Catalog, b.Catalog) < 0;
    });
    std::vector<TDataSet::Row> rows;
    rows.reserve(groups.size());
    for (const Group &g : groups)
        rows.push_back({QVariant(g.Department), QVariant(g.Catalog), QVariant(g.Amount), money(g.Origin), money(g.Depreciated),
                        money(g.Total), money(g.Net)});
    DataSet()->LoadRows(std::move(rows));
}
