#pragma once
#include <QString>

class QSqlQuery;

// Raises EDatabaseError for a prepared statement that failed: the provider's
// text, the statement and the native code, as TDatabase reports its own.
[[noreturn]] void RaiseQueryError(const QSqlQuery &query, const QString &sql);
