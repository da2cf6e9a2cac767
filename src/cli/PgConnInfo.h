#pragma once
#include <QString>

// A PostgreSQL connection given as libpq's keyword/value string
// ("host=127.0.0.1 port=5432 dbname=assets user=zokamo"; a value in single
// quotes may hold blanks, \' and \\ escape). The password, when the string
// has none, comes from PGPASSWORD or ~/.pgpass as for every libpq client;
// a missing port from PGPORT.
namespace PgConnInfo {
// The program's connection string for `conninfo`; throws EUsageError for a
// malformed string or a keyword the program cannot pass on.
QString ConnectionString(const QString &conninfo);
} // namespace PgConnInfo
