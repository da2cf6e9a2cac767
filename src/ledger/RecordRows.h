#pragma once
#include "data/Money.h"
#include "data/RecordSet.h"
#include <QVariant>

// Copies between plain records and the cached rows of a record set. A record
// type provides Visit(record, f), which calls f(columnName, member) for every
// member; members are int, QString or QVariant.
namespace RecordRows {

inline void FromValue(const QVariant &v, int &out) { out = v.toInt(); }
inline void FromValue(const QVariant &v, QString &out) { out = v.toString(); }
inline void FromValue(const QVariant &v, QVariant &out) { out = v; }
inline QVariant ToValue(int v) { return v; }
inline QVariant ToValue(const QString &v) { return v; }
inline QVariant ToValue(const QVariant &v) { return v; }

// A field's value as records carry it: money as a plain number of units,
// which is also what writing it back expects.
inline QVariant RecordValue(const TField *f)
{
    const QVariant v = f->Value();
    if (f->Kind() == TFieldKind::Currency && v.isValid() && !v.isNull())
        return Money::ToDouble(v.toLongLong());
    return v;
}

// The current row into the record; columns the set lacks leave their member.
template <class R, class Visitor>
void Read(const TCachedQuery &set, R &record, Visitor visit)
{
    visit(record, [&](const QString &name, auto &member) {
        if (const TField *f = set.DataSet()->FindField(name))
            FromValue(RecordValue(f), member);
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
