#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include "ledger/AssetFields.h"
#include <QVariant>

// Copies between plain records and the cached rows of a record set. A record
// type provides Visit(record, f), which calls f(columnName, member) for every
// member; members are int, QString, an amount (std::optional<TMoney>) or QVariant.
namespace RecordRows {

// A column of a list that is built by hand: kind, name, size (-1: none) and title.
struct TColumnDef {
    TFieldKind kind;
    QString name;
    int size;
    QString title;
};

// The asset's own columns that every change and repair row carries, Id to UseYears.
inline const QList<TColumnDef> &AssetRowColumns()
{
    using K = TFieldKind;
    static const QList<TColumnDef> defs = {
        {K::Integer, QStringLiteral("Id"), -1, QStringLiteral("Id")},
        {K::Integer, QStringLiteral("AssetId"), -1, QString()},
        {K::WideString, QStringLiteral("Code"), 50, QStringLiteral("资产编码")},
        {K::WideString, QStringLiteral("Name"), 50, QStringLiteral("资产名称")},
        {K::WideString, QStringLiteral("PartNo"), 50, QStringLiteral("规格型号")},
        {K::WideString, QStringLiteral("GBCode"), 50, QStringLiteral("国标编号")},
        {K::WideString, QStringLiteral("Config"), 250, QStringLiteral("详细配置")},
        {K::WideString, QStringLiteral("Factory"), 50, QStringLiteral("生产厂家")},
        {K::WideString, QStringLiteral("BuildDate"), 20, QStringLiteral("出厂日期")},
        {K::WideString, QStringLiteral("Unit"), 20, QStringLiteral("单位")},
        {K::WideString, QStringLiteral("AddKind"), 50, QStringLiteral("增加方式")},
        {K::WideString, QStringLiteral("UseDept"), 50, QStringLiteral("使用部门")},
        {K::WideString, QStringLiteral("UseState"), 50, QStringLiteral("使用情况")},
        {K::WideString, QStringLiteral("LayPlace"), 50, QStringLiteral("存放地点")},
        {K::WideString, QStringLiteral("Depositary"), 50, QStringLiteral("保管人员")},
        {K::DateTime, QStringLiteral("AccountDate"), -1, QStringLiteral("启用日期")},
        {K::Currency, QStringLiteral("OriginValue"), -1, QStringLiteral("原值")},
        {K::Currency, QStringLiteral("EndValue"), -1, QStringLiteral("残值")},
        {K::Integer, QStringLiteral("UseYears"), -1, QStringLiteral("折旧年限")},
    };
    return defs;
}

inline void FromValue(const QVariant &v, int &out) { out = v.toInt(); }
inline void FromValue(const QVariant &v, QString &out) { out = v.toString(); }
inline void FromValue(const QVariant &v, QVariant &out) { out = v; }
inline QVariant ToValue(int v) { return v; }
inline QVariant ToValue(const QString &v) { return v; }
inline QVariant ToValue(const QVariant &v) { return v; }
inline QVariant ToValue(const std::optional<TMoney> &v) { return AssetValue::ToVariant(v); }
inline void FromField(const TField &f, std::optional<TMoney> &out)
{
    out = f.IsNull() ? std::nullopt : std::optional<TMoney>(f.AsCurrency());
}
template <class T>
void FromField(const TField &f, T &out)
{
    FromValue(f.Value(), out);
}

// The named parameters of the record's members listed in `stored`.
template <class R, class Visitor>
TDBParameters StoredParameters(const R &record, Visitor visit, const QStringList &stored)
{
    TDBParameters params;
    visit(record, [&](const QString &name, const auto &member) {
        if (stored.contains(name))
            params.append(DBParam(name, ToValue(member)));
    });
    return params;
}

// The current row into the record; columns the set lacks leave their member.
template <class R, class Visitor>
void Read(const TCachedQuery &set, R &record, Visitor visit)
{
    visit(record, [&](const QString &name, auto &member) {
        if (const TField *f = set.DataSet()->FindField(name))
            FromField(*f, member);
    });
}

// The record into the current row (the cache only).
template <class R, class Visitor>
void Write(TCachedQuery &set, const R &record, Visitor visit)
{
    visit(record, [&](const QString &name, const auto &member) {
        if (TField *f = set.DataSet()->FindField(name))
            f->SetValue(ToValue(member));
    });
}

// Makes the row with this Id current, appending one when there is none, lets
// `write` fill it and posts it.
template <class Write>
void PutRow(TCachedQuery &set, int id, Write write)
{
    TDataSet *ds = set.DataSet();
    if (!ds->Active())
        ds->EmptyDataSet();
    if (!ds->Locate(QStringLiteral("Id"), id))
        ds->Append();
    write();
    ds->Post();
}

// Removes the row with this Id from the cache when it is there.
inline void RemoveRow(TCachedQuery &set, int id)
{
    TDataSet *ds = set.DataSet();
    if (ds->Active() && ds->Locate(QStringLiteral("Id"), id))
        ds->Delete();
}

// Moves from the row with this Id by `step` rows (stopping at either end) and
// returns false only for an empty list. An Id not in the list keeps the current row.
inline bool Step(TCachedQuery &set, int id, int step)
{
    TDataSet *ds = set.DataSet();
    if (!ds->Active() || ds->IsEmpty())
        return false;
    const int row = ds->IndexOf(QStringLiteral("Id"), id);
    if (row >= 0)
        ds->SetRecNo(std::clamp(row + step, 0, ds->RecordCount() - 1));
    else if (ds->RecNo() < 0)
        ds->First();
    return true;
}

} // namespace RecordRows
