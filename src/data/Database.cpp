/*
 * Opens a SQLite ledger file or a PostgreSQL server through Qt SQL and runs statements on it,
 * turning every failure into EDatabaseError. Statements with ":Name" placeholders are rewritten to
 * "?" and their values bound by name; statements without placeholders are executed as they are.
 * Transactions nest by a depth counter: only the outermost BeginTrans and CommitTrans send SQL,
 * and a rollback at an inner level marks the transaction cancelled, so later statements and
 * commits throw until the outermost level has ended. TTransaction rolls back on destruction unless
 * Commit was called, and InsertWithNewId builds on it to retry new keys under a savepoint.
 */
#include "data/Database.h"
#include "data/ConnectionString.h"
#include "data/KeyCounter.h"
#include "data/LedgerFile.h"
#include "data/Schema.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <algorithm>

TDBParameter DBParam(const QString &name, const QVariant &value) { return {name, value}; }
TxDBParameter DBBlobParam(const QString &name, const QByteArray &bytes) { return {name, bytes}; }

namespace {

// Rewrites ":Name" placeholders as "?" and returns the names in order of
// appearance. Text inside quotes and the "::" cast are left alone.
QString toPositional(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quoted run is copied up to its closing quote, or to the end when unclosed; a doubled
        // quote such as 'it''s' simply closes one run and opens the next, so it comes out
        // unchanged.
        if (c == u'\'' || c == u'"') {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        // Both colons are copied and skipped together, so "x::int" is never read as a parameter
        // named "int".
        if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QStringLiteral("::");
            ++i;
            continue;
        }
        // A name must start with a letter or underscore, so ":1" stays literal; "a = :Code or b =
        // :Code" gives names [Code, Code] and "a = ? or b = ?".
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            names->append(sql.mid(i + 1, j - i - 1));
            out += u'?';
            // Steps back one because the loop increments i.
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

// The database's own message is preferred, then the driver's, then Qt's combined text.
QString providerText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

QString cancelledText() { return QStringLiteral("操作中的一步已经失败并撤销, 整个事务已回滚, 其余的修改没有保存."); }

} // namespace

// query.next() returns false both at the end of the rows and on an error; lastError tells them
// apart, so a failed read throws instead of looking like an empty result.
bool NextRow(QSqlQuery &query, const QString &sql)
{
    if (query.next())
        return true;
    const QSqlError error = query.lastError();
    if (error.isValid())
        throw EDatabaseError(providerText(error), sql.isEmpty() ? query.lastQuery() : sql, error.nativeErrorCode());
    return false;
}

// A connection name made unique per object when none is given keeps several TDatabase objects from
// sharing one Qt connection; SQLite is the dialect until a connection string names another.
TDatabase::TDatabase(const QString &connectionName)
    : m_connectionName(connectionName.isEmpty() ? QStringLiteral("zokamo-") + QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                : connectionName),
      m_dialect(std::make_unique<TSqliteDialect>())
{
}

TDatabase::~TDatabase() { closeConnection(); }

// The handle is dropped before removeDatabase so no copy of the connection is still held when Qt
// removes it; the transaction and read-only state are reset even when nothing was open.
void TDatabase::closeConnection()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_transDepth = 0;
    m_transCancelled = false;
    m_readOnly = false;
}

void TDatabase::openConnection(const QString &connectionString, OpenMode mode)
{
    closeConnection();
    m_connectionString = connectionString;
    const TConnectionString cs(connectionString);
    const QString provider = cs.Value(QStringLiteral("Provider"));
    // Only these two providers are accepted; an empty connection string is reported with a
    // placeholder text in place of the SQL.
    if (provider.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) != 0 &&
        provider.compare(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive) != 0)
        throw EDatabaseError(QStringLiteral("未知的数据提供者“%1”").arg(provider),
                             connectionString.isEmpty() ? QStringLiteral("(空的连接字符串)") : QString());
    m_dialect = TSqlDialect::ForProvider(provider);
    const QString source = cs.Value(QStringLiteral("Data Source"));
    // A dialect that is not a server reads Data Source as a file path.
    if (!m_dialect->IsServer()) {
        openFile(source, mode);
        return;
    }

    m_db = QSqlDatabase::addDatabase(m_dialect->QtDriver(), m_connectionName);
    m_db.setHostName(source);
    const QString port = cs.Value(QStringLiteral("Port"));
    // Without a Port value the PostgreSQL default 5432 is used.
    m_db.setPort(port.isEmpty() ? 5432 : port.toInt());
    m_db.setDatabaseName(cs.Value(QStringLiteral("Initial Catalog")));
    m_db.setUserName(cs.Value(QStringLiteral("User ID")));
    m_db.setPassword(cs.Value(QStringLiteral("Password")));
    m_db.setConnectOptions(QStringLiteral("connect_timeout=120"));
    if (!m_db.open())
        throw EDatabaseError(providerText(m_db.lastError()), QString());
    // Session settings run on each new connection; either failing aborts the connect.
    for (const QString &sql : {QStringLiteral("set statement_timeout = 300000"), QStringLiteral("set datestyle to ISO, YMD")}) {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw EDatabaseError(providerText(q.lastError()), sql);
    }
}

// Nothing is written to a file before it is known to be a ledger: not even
// the journal mode, which SQLite would store in the file.
void TDatabase::openFile(const QString &path, OpenMode mode)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // LedgerFile may explain why the file is gone; otherwise a plain "file does not exist"
        // message is used.
        const QString interrupted = LedgerFile::MissingLedgerText(info.absoluteFilePath());
        throw EDatabaseError(interrupted.isEmpty() ? QStringLiteral("数据库文件不存在: %1").arg(path) : interrupted, QString());
    }
    if (mode == OpenMode::Ledger) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("无法读取文件“%1”: %2").arg(path, file.errorString()), QString());
        // Every SQLite file begins with these 16 header bytes, checked before SQLite itself
        // touches the file.
        if (file.read(16) != QByteArray("SQLite format 3\0", 16))
            throw EDatabaseError(QStringLiteral("文件“%1”不是固定资产账套: 它不是 SQLite 数据库文件.").arg(path), QString());
    }
    // SQLite keeps its journal beside the file, so a ledger in a folder the
    // program may not write is read-only as well.
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    // Only Ledger mode can be read-only; a NewFile connection is always opened for writing.
    m_readOnly = mode == OpenMode::Ledger && (!info.isWritable() || !folderWritable);

    m_db = QSqlDatabase::addDatabase(m_dialect->QtDriver(), m_connectionName);
    QStringList options{QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000")};
    if (m_readOnly)
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    // With the folder unwritable, the file is opened through a URI with immutable=1, which needs
    // QSQLITE_OPEN_URI.
    if (m_readOnly && !folderWritable) {
        // Nobody can be writing the file, and SQLite could not place its index of
        // the write-ahead log beside it: read it as an unchanging file.
        QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        url.setQuery(QStringLiteral("mode=ro&immutable=1"));
        m_db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        options << QStringLiteral("QSQLITE_OPEN_URI");
    } else {
        m_db.setDatabaseName(path);
    }
    m_db.setConnectOptions(options.join(u';'));
    if (!m_db.open())
        throw EDatabaseError(providerText(m_db.lastError()), QString());
    // Runs only once the connection is open, since it reads sqlite_master.
    if (mode == OpenMode::Ledger)
        checkLedgerTables(path);
    QSqlQuery q(m_db);
    // Long lists read the same pages again (keys, then rows, then a new order): keep up
    // to 64 MB of them in memory instead of SQLite's 2 MB.
    q.exec(QStringLiteral("pragma cache_size=-65536"));
    // A read-only ledger skips WAL, because setting the journal mode would write to the file.
    if (m_readOnly)
        return;
    // Unlike the cache size, a failure to switch to WAL aborts the open.
    if (!q.exec(QStringLiteral("pragma journal_mode=WAL")))
        throw EDatabaseError(providerText(q.lastError()), q.lastQuery());
}

void TDatabase::checkLedgerTables(const QString &path)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("select name from sqlite_master where type='table'");
    // The driver's own text: a damaged file, a full disk or a lock held by
    // another program are told apart where the message is shown.
    if (!q.exec(sql))
        throw EDatabaseError(providerText(q.lastError()), sql, q.lastError().nativeErrorCode());
    // Table names are compared in lower case; missing tables are listed in the schema's order.
    QSet<QString> present;
    while (NextRow(q, sql))
        present.insert(q.value(0).toString().toLower());
    QStringList missing;
    for (const QString &table : ZoSchema::LedgerTables())
        if (!present.contains(table.toLower()))
            missing.append(table);
    if (!missing.isEmpty())
        throw EDatabaseError(
            QStringLiteral("文件“%1”不是固定资产账套: 其中没有账套的数据表 %2.").arg(path, missing.join(QStringLiteral(", "))), QString());
}

// Any failure while opening leaves no half-open connection and is rethrown with a "failed while
// connecting" prefix, keeping the provider's message.
void TDatabase::connectAs(const QString &connectionString, OpenMode mode)
{
    try {
        openConnection(connectionString, mode);
    } catch (const EDatabaseError &e) {
        closeConnection();
        throw EDatabaseError::WithText(QStringLiteral("连接时失败,提示如下:\r\n") + e.ProviderMessage(), e.ProviderMessage());
    }
}

void TDatabase::Connect(const QString &connectionString) { connectAs(connectionString, OpenMode::Ledger); }

void TDatabase::ConnectNewFile(const QString &path) { connectAs(TConnectionString::LocalFile(path), OpenMode::NewFile); }

bool TDatabase::Connected() const { return m_db.isValid() && m_db.isOpen(); }

// Disconnecting only closes the handle, so EnsureOpen can reopen it with the same settings.
void TDatabase::SetConnected(bool connected)
{
    if (connected)
        EnsureOpen();
    else if (m_db.isValid())
        m_db.close();
}

// First the existing handle is reopened; only when that fails is the stored connection string
// opened again, always in Ledger mode.
void TDatabase::EnsureOpen()
{
    if (Connected())
        return;
    if (m_db.isValid() && m_db.open())
        return;
    openConnection(m_connectionString, OpenMode::Ledger);
}

void TDatabase::raise(const QSqlError &error, const QString &sql) const
{
    // The dialect recognises read-only errors, and these get a message naming the data source.
    if (m_dialect->IsReadOnly(error))
        throw EDatabaseError(QStringLiteral("账套“%1”是只读的, 不能保存修改.").arg(DataSourceName()), sql, error.nativeErrorCode());
    throw EDatabaseError(providerText(error), sql, error.nativeErrorCode());
}

// Refused while a transaction is cancelled, so no statement runs between an inner rollback and the
// end of the outermost transaction.
QSqlQuery TDatabase::run(const QString &sql, const TDBParameters &params, const TxDBParameters &blobs)
{
    if (m_transCancelled)
        throw EDatabaseError(cancelledText(), sql);
    EnsureOpen();
    QStringList names;
    const QString positional = toPositional(sql, &names);
    QList<QVariant> values(names.size());
    // Each value goes to every occurrence of its name; a parameter whose name is not in the SQL
    // throws, and a placeholder with no parameter stays an invalid QVariant.
    auto bind = [&](const QString &name, const QVariant &value) {
        bool found = false;
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == name) {
                values[i] = value;
                found = true;
            }
        if (!found)
            throw EDatabaseError(QStringLiteral("找不到参数 :%1").arg(name), sql);
    };
    for (const TDBParameter &p : params)
        bind(p.Name, m_dialect->BindValue(p.Value));
    for (const TxDBParameter &b : blobs)
        bind(b.Name, b.Stream.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(b.Stream));

    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // HighPrecision makes the driver return exact numerics as strings instead of rounding them to
    // double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Parameters given for SQL without placeholders have already thrown in bind.
    if (names.isEmpty()) {
        // Without parameters nothing needs preparing (and PostgreSQL cannot prepare DDL).
        if (!q.exec(sql))
            raise(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(positional))
        raise(q.lastError(), sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        raise(q.lastError(), sql);
    return q;
}

int TDatabase::ExecSQL(const QString &sql, const TDBParameters &params, const TxDBParameters &blobs)
{
    // Qt gives -1 when the driver cannot tell the count.
    return run(sql, params, blobs).numRowsAffected();
}

void TDatabase::Execute(const QString &sql, const TDBParameters &params, const TxDBParameters &blobs) { run(sql, params, blobs); }

QSqlQuery TDatabase::Select(const QString &sql, const TDBParameters &params) { return run(sql, params, {}); }

// Bypasses run, so rollback and commit still work while the transaction is cancelled.
void TDatabase::transactionStatement(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        raise(q.lastError(), sql);
}

void TDatabase::BeginTrans()
{
    EnsureOpen();
    // Only the outermost call sends BEGIN.
    if (m_transDepth++ > 0)
        return; // joins the transaction that is already open
    m_transCancelled = false;
    try {
        transactionStatement(m_dialect->BeginTransactionSql());
    } catch (...) {
        // A BEGIN that failed leaves no depth behind.
        m_transDepth = 0;
        throw;
    }
}

void TDatabase::CommitTrans()
{
    if (m_transDepth == 0)
        throw EDatabaseError(QStringLiteral("没有可提交的事务."), QStringLiteral("commit"));
    --m_transDepth;
    // Example: Begin, Begin, an inner Rollback (depth 1, ROLLBACK sent, cancelled), then the outer
    // Commit takes depth to 0, clears the cancel and throws, so the caller learns nothing was
    // saved.
    if (m_transCancelled) {
        m_transCancelled = m_transDepth > 0;
        throw EDatabaseError(cancelledText(), QStringLiteral("commit"));
    }
    // Inner commits only lower the depth; the COMMIT is sent at depth 0.
    if (m_transDepth > 0)
        return;
    try {
        transactionStatement(QStringLiteral("commit"));
    } catch (...) {
        // A commit that failed (a busy file, a broken constraint) leaves nothing half open.
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
        throw;
    }
}

void TDatabase::RollbackTrans()
{
    // With no transaction open this does nothing.
    if (m_transDepth == 0)
        return;
    --m_transDepth;
    // ROLLBACK is sent only by the first rollback after the transaction opened; once cancelled,
    // the database has already undone it, and the cancel lasts while outer levels remain.
    const bool open = !m_transCancelled;
    m_transCancelled = m_transDepth > 0;
    if (open)
        transactionStatement(QStringLiteral("rollback"));
}

QString TDatabase::ConnectionValue(const QString &key) const { return TConnectionString(m_connectionString).Value(key); }

// Reads the first column of the dialect's current-time query and parses it with ZoDate.
QDateTime TDatabase::ServerNow()
{
    QSqlQuery q = Select(m_dialect->ServerNowSql());
    NextRow(q);
    return ZoDate::Parse(q.value(0));
}

// The next key is one above the larger of the stored maximum and the key counter's last used key;
// an empty table's null maximum reads as 0, so stored 41 with counter 45 gives 46.
int TDatabase::NextId(const QString &table, const QString &keyColumn)
{
    QSqlQuery q = Select(QStringLiteral("select max(%1) from %2").arg(keyColumn, table));
    const int stored = NextRow(q) ? q.value(0).toInt() : 0;
    return std::max(stored, KeyCounter::LastUsed(*this, table)) + 1;
}

// The whole insert runs in one transaction, with the dialect's table lock when it has one, and
// each attempt sits inside a savepoint so a failed insert is undone without losing the
// transaction.
int TDatabase::InsertWithNewId(const QString &table, const std::function<void(int)> &insert)
{
    constexpr int attempts = 20;
    TTransaction work(*this);
    const QString lock = m_dialect->KeyLockSql(table);
    if (!lock.isEmpty())
        Execute(lock);
    int id = 0;
    for (int attempt = 1;; ++attempt) {
        id = NextId(table);
        Execute(QStringLiteral("savepoint zk_new_key"));
        try {
            insert(id);
            KeyCounter::NoteUsed(*this, table, id);
            Execute(QStringLiteral("release savepoint zk_new_key"));
            break;
        } catch (const EDatabaseError &e) {
            Execute(QStringLiteral("rollback to savepoint zk_new_key"));
            // The caught error is turned back into a QSqlError so the dialect can tell whether it
            // was a duplicate key.
            const QSqlError err(QString(), e.ProviderMessage(), QSqlError::StatementError, e.NativeCode());
            // Only duplicate keys are retried, up to 20 attempts; any other error leaves through
            // TTransaction's destructor, which rolls back.
            if (attempt >= attempts || !m_dialect->IsDuplicateKey(err))
                throw;
        }
    }
    work.Commit();
    return id;
}

TTransaction::TTransaction(TDatabase &db) : m_db(db)
{
    m_db.BeginTrans();
    m_owner = true;
}

// Without Commit the work is rolled back; errors are swallowed because a destructor must not
// throw.
TTransaction::~TTransaction()
{
    if (m_owner && !m_done) {
        try {
            m_db.RollbackTrans();
        } catch (...) {
            // The connection is gone; there is nothing left to undo.
        }
    }
}

void TTransaction::Commit()
{
    // Marked done before committing, so a commit that throws is not followed by a second rollback
    // from the destructor.
    m_done = true;
    m_db.CommitTrans();
}
