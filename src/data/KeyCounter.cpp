/*
 * Reads and raises a per-table mark of the largest key handed out, kept in the idcounter table.
 * Both calls do nothing when that table is absent: LastUsed then gives 0 and NoteUsed writes
 * nothing. Table names are stored in lower case, so one table asked for under any case shares a
 * single counter.
 */
#include "data/KeyCounter.h"
#include "data/Database.h"

namespace KeyCounter {

namespace {
// The name is compared without case, so a table listed as IdCounter also counts.
bool present(TDatabase &db) { return db.Connection().tables().contains(QStringLiteral("idcounter"), Qt::CaseInsensitive); }
TDBParameter nameOf(const QString &table) { return DBParam(QStringLiteral("T"), table.toLower()); }
} // namespace

int LastUsed(TDatabase &db, const QString &table)
{
    if (!present(db))
        return 0;
    QSqlQuery q = db.Select(QStringLiteral("select LastId from idcounter where TableName=:T"), {nameOf(table)});
    return NextRow(q) ? q.value(0).toInt() : 0;
}

void NoteUsed(TDatabase &db, const QString &table, int lastId)
{
    if (!present(db))
        return;
    const TDBParameters params{nameOf(table), DBParam(QStringLiteral("L"), lastId)};
    TTransaction work(db);
    QSqlQuery q = db.Select(QStringLiteral("select LastId from idcounter where TableName=:T"), {params[0]});
    // The mark only rises: a lastId at or below the stored one leaves the row as it is, and the
    // read and the write share one transaction.
    if (!NextRow(q))
        db.Execute(QStringLiteral("insert into idcounter (TableName, LastId) values (:T, :L)"), params);
    else if (q.value(0).toInt() < lastId)
        db.Execute(QStringLiteral("update idcounter set LastId=:L where TableName=:T"), params);
    work.Commit();
}

} // namespace KeyCounter
