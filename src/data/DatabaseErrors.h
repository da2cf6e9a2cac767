#pragma once
#include "data/Exceptions.h"
#include <QString>

// The common ways a ledger cannot be read or written, told in one Chinese
// sentence that names the file or the server; the driver's own text stays
// behind "详细信息" for whoever supports the user.
namespace DatabaseErrors {

enum class TKind { Other, Damaged, Busy, DiskFull, DiskError, ReadOnly, Permission, Unreachable, AuthFailed };

// What the driver's text (and its native code, when known) says went wrong.
TKind KindOf(const QString &providerText, const QString &nativeCode = {});
// "账套文件“…”" for a file, "数据库服务器“host:port”" for a server.
QString PlaceOf(const QString &connectionString);
// The sentence for `kind` about `place`; empty for TKind::Other.
QString Sentence(TKind kind, const QString &place);
// The message for the user: for a common failure the sentence, then
// "详细信息:" and the original message; any other failure's message unchanged.
QString ForUser(const EDatabaseError &error, const QString &place);
// The same for anything raised on purpose, at a boundary: a database error is
// told about the ledger of the current data context.
QString UserMessage(const EZoError &error);

} // namespace DatabaseErrors
