#include "ledger/AssetBulkInsert.h"
#include "data/Database.h"
#include "app/Operator.h"
#include "ledger/AssetFields.h"
#include "ledger/AssetHistory.h"
#include <QSqlError>

using namespace Qt::StringLiterals;

namespace {

// Joined names that belong to other tables.
bool isStoredColumn(const QString &name)
{
    return name != u"CataName"_s && name != u"UseDeptName"_s && name != u"MethodName"_s;
}

QStringList storedColumns()
{
    QStringList columns;
    RAsset probe;
    VisitAsset(probe, [&](const QString &name, const auto &) {
        if (isStoredColumn(name))
            columns.append(name);
    });
    return columns;
}

[[noreturn]] void raise(const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql, e.nativeErrorCode());
}

// One "added" history entry per asset, as saving a single asset writes it.
void recordAdded(TDatabase &db, const QList<RAsset> &assets)
{
    if (const QString lock = db.Dialect().KeyLockSql(u"assethistory"_s); !lock.isEmpty())
        db.Execute(lock);
    int nextId = db.NextId(u"assethistory"_s);
    const QVariant login = CurrentOperator().LoginId, now = db.Dialect().BindValue(db.ServerNow());
    const QString sql = u"insert into assethistory(Id, AssetId, Kind, Operator, Time, Details) values(?, ?, ?, ?, ?, ?)"_s;
    QSqlQuery q(db.Connection());
    if (!q.prepare(sql))
        raise(q, sql);
    for (const RAsset &a : assets) {
        q.bindValue(0, nextId++);
        q.bindValue(1, a.Id);
        q.bindValue(2, int(THistoryKind::Added));
        q.bindValue(3, login);
        q.bindValue(4, now);
        q.bindValue(5, (a.Code + u" "_s + a.Name).trimmed());
        if (!q.exec())
            raise(q, sql);
    }
}

} // namespace

namespace AssetBulkInsert {

void Insert(QList<RAsset> &assets, const std::function<void(int done)> &progress)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    if (const QString lock = db.Dialect().KeyLockSql(u"assets"_s); !lock.isEmpty())
        db.Execute(lock);
    int nextId = db.NextId(u"assets"_s);
    const QStringList columns = storedColumns();
    const QString sql = u"insert into assets(%1) values(%2)"_s.arg(columns.join(u", "_s), QStringList(columns.size(), u"?"_s).join(u", "_s));
    QSqlQuery q(db.Connection());
    if (!q.prepare(sql))
        raise(q, sql);
    const TSqlDialect &dialect = db.Dialect();
    for (qsizetype i = 0; i < assets.size(); ++i) {
        RAsset &asset = assets[i];
        asset.Id = nextId++;
        int position = 0;
        VisitAsset(std::as_const(asset), [&](const QString &name, const auto &member) {
            if (!isStoredColumn(name))
                return;
            QVariant v = AssetValue::ToVariant(member);
            // No reference is NULL, not 0; an empty bar code is none at all.
            if ((name == u"CataId"_s || name == u"UseDeptId"_s) && v.toInt() <= 0)
                v = QVariant();
            else if (name == u"BarCode"_s && asset.BarCode.isEmpty())
                v = QVariant();
            q.bindValue(position++, dialect.BindValue(v));
        });
        if (!q.exec())
            raise(q, sql);
        if (progress && (i % 1000 == 999 || i + 1 == assets.size()))
            progress(int(i + 1));
    }
    recordAdded(db, assets);
    trans.Commit();
}

} // namespace AssetBulkInsert
