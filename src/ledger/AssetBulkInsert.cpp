#include "ledger/AssetBulkInsert.h"
#include "app/Operator.h"
#include "data/Database.h"
#include "data/KeyCounter.h"
#include "data/QueryError.h"
#include "ledger/AssetFields.h"
#include "ledger/AssetHistory.h"
#include "ledger/Periods.h"

using namespace Qt::StringLiterals;

namespace {

// A member of RAsset as a column of the table, in the order VisitAsset walks them.
struct TColumn {
    QString Name;
    bool Stored = true;     // false: a joined name that belongs to another table
    bool Reference = false; // a class or department key: 0 is none
    bool Used = false;      // some asset has a value for it
};

// The value a member is stored as: no reference is NULL, not 0; an empty bar code is none at all.
template <class T>
QVariant storedValue(const RAsset &asset, const TColumn &column, const T &member)
{
    QVariant v = AssetValue::ToVariant(member);
    if (column.Reference && v.toInt() <= 0)
        return {};
    if constexpr (std::is_same_v<T, QString>)
        if (&member == &asset.BarCode && asset.BarCode.isEmpty())
            return {};
    return v;
}

// Whether storedValue gives NULL, told from the member itself: checking every
// member of a large import this way makes no value just to look at it.
bool isStoredAsNull(const RAsset &, const TColumn &column, int member) { return column.Reference && member <= 0; }
bool isStoredAsNull(const RAsset &asset, const TColumn &, const QString &member)
{
    return member.isNull() || (&member == &asset.BarCode && member.isEmpty());
}
bool isStoredAsNull(const RAsset &, const TColumn &, const std::optional<QDateTime> &member) { return !member || !member->isValid(); }
template <class T>
bool isStoredAsNull(const RAsset &, const TColumn &, const std::optional<T> &member)
{
    return !member;
}

// The columns, each with whether any of the assets has a value for it. A
// column no asset fills is left out of the statement: it is NULL either way,
// and a large import then binds only the values it carries.
QList<TColumn> columnsOf(const QList<RAsset> &assets)
{
    QList<TColumn> columns;
    RAsset probe;
    VisitAsset(probe, [&](const QString &name, const auto &) {
        TColumn c;
        c.Name = name;
        c.Stored = name != u"CataName"_s && name != u"UseDeptName"_s && name != u"MethodName"_s;
        c.Reference = name == u"CataId"_s || name == u"UseDeptId"_s;
        c.Used = name == u"Id"_s;
        columns.append(c);
    });
    for (const RAsset &asset : assets) {
        int position = 0;
        VisitAsset(asset, [&](const QString &, const auto &member) {
            TColumn &column = columns[position++];
            if (column.Stored && !column.Used)
                column.Used = !isStoredAsNull(asset, column, member);
        });
    }
    return columns;
}

// One "added" history entry per asset, as saving a single asset writes it:
// one statement over the consecutive keys the assets were just given.
void recordAdded(TDatabase &db, int firstAsset, int lastAsset)
{
    if (lastAsset < firstAsset)
        return;
    if (const QString lock = db.Dialect().KeyLockSql(u"assethistory"_s); !lock.isEmpty())
        db.Execute(lock);
    const int nextId = db.NextId(u"assethistory"_s);
    const QString sql = u"insert into assethistory(Id, AssetId, Kind, Operator, Time, Details) "
                        "select Id + ?, Id, ?, ?, ?, trim(coalesce(Code, '') || ' ' || coalesce(Name, '')) "
                        "from assets where Id >= ? and Id <= ?"_s;
    QSqlQuery q(db.Connection());
    if (!q.prepare(sql))
        RaiseQueryError(q, sql);
    q.bindValue(0, nextId - firstAsset);
    q.bindValue(1, int(THistoryKind::Added));
    q.bindValue(2, CurrentOperator().LoginId);
    q.bindValue(3, db.Dialect().BindValue(db.ServerNow()));
    q.bindValue(4, firstAsset);
    q.bindValue(5, lastAsset);
    if (!q.exec())
        RaiseQueryError(q, sql);
    KeyCounter::NoteUsed(db, u"assethistory"_s, nextId - firstAsset + lastAsset);
}

} // namespace

namespace AssetBulkInsert {

void Insert(QList<RAsset> &assets, const std::function<void(int done)> &progress, const std::function<bool(qsizetype index)> &takenOver)
{
    for (qsizetype i = 0; i < assets.size(); ++i) {
        AssetValue::RequireRules(assets[i]);
        if (!takenOver || !takenOver(i))
            Periods::RefuseClosed(AssetValue::ToVariant(assets[i].AccountDate), u"导入启用"_s);
    }
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    if (const QString lock = db.Dialect().KeyLockSql(u"assets"_s); !lock.isEmpty())
        db.Execute(lock);
    const int firstId = db.NextId(u"assets"_s);
    int nextId = firstId;
    const QList<TColumn> columns = columnsOf(assets);
    QStringList names;
    for (const TColumn &column : columns)
        if (column.Stored && column.Used)
            names.append(column.Name);
    const QString sql = u"insert into assets(%1) values(%2)"_s.arg(names.join(u", "_s), QStringList(names.size(), u"?"_s).join(u", "_s));
    QSqlQuery q(db.Connection());
    if (!q.prepare(sql))
        RaiseQueryError(q, sql);
    const TSqlDialect &dialect = db.Dialect();
    for (qsizetype i = 0; i < assets.size(); ++i) {
        RAsset &asset = assets[i];
        asset.Id = nextId++;
        int index = 0, position = 0;
        VisitAsset(std::as_const(asset), [&](const QString &, const auto &member) {
            const TColumn &column = columns[index++];
            if (column.Stored && column.Used)
                q.bindValue(position++, dialect.BindValue(storedValue(asset, column, member)));
        });
        if (!q.exec())
            RaiseQueryError(q, sql);
        if (progress && (i % 1000 == 999 || i + 1 == assets.size()))
            progress(int(i + 1));
    }
    KeyCounter::NoteUsed(db, u"assets"_s, nextId - 1);
    recordAdded(db, firstId, nextId - 1);
    trans.Commit();
}

} // namespace AssetBulkInsert
