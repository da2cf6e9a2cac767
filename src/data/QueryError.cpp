/*
 * Prefers the database's own error text, falling back to Qt's combined text when it is empty.
 */
#include "data/QueryError.h"
#include "data/Exceptions.h"
#include <QSqlError>
#include <QSqlQuery>

void RaiseQueryError(const QSqlQuery &query, const QString &sql)
{
    const QSqlError e = query.lastError();
    throw EDatabaseError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), sql, e.nativeErrorCode());
}
