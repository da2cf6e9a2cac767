/*
 * Builds the environments the tests run in. TFreshHome points ZOKAMO_HOME at a temporary folder
 * and gives a new application context a scripted prompter and a rights checker that grants
 * everything. TLedger adds a connected ledger: a SQLite file at the default path, or a PostgreSQL
 * database of its own when ZOKAMO_TEST_PG names a server as host:port:user. The back-end helpers
 * read that same variable, and Scalar queries whatever AppDatabase is connected to.
 */
#include "ZkTest.h"
#include "app/AppContext.h"
#include "app/Company.h"
#include "app/Configer.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "app/Operator.h"
#include "app/Paths.h"
#include "app/Rights.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <atomic>

namespace ZkTest {

QStringList TScriptedPrompter::Texts() const
{
    QStringList t;
    for (const Shown &s : Messages)
        t.append(s.text);
    return t;
}

TFreshHome::TFreshHome() : m_context(std::make_unique<TAppContext>())
{
    qputenv("ZOKAMO_HOME", m_dir.path().toUtf8());
    auto prompter = std::make_unique<TScriptedPrompter>();
    // The raw pointer is taken before ownership moves into the context, and Prompter() hands it
    // out for as long as the context lives.
    m_prompter = prompter.get();
    m_context->SetPrompter(std::move(prompter));
    m_context->RightsChecker = [](TRight) { return true; };
}

TFreshHome::~TFreshHome()
{
    // The context goes first, while ZOKAMO_HOME still names the temporary folder.
    m_context.reset();
    qunsetenv("ZOKAMO_HOME");
}

bool HasPostgres() { return !qEnvironmentVariable("ZOKAMO_TEST_PG").isEmpty(); }

QStringList Backends()
{
    QStringList b{QStringLiteral("sqlite")};
    if (HasPostgres())
        b.append(QStringLiteral("postgresql"));
    return b;
}

void AddBackendRows()
{
    QTest::addColumn<QString>("backend");
    for (const QString &b : Backends())
        QTest::newRow(qPrintable(b)) << b;
}

QString PgConnectionString(const QString &database)
{
    const QStringList parts = qEnvironmentVariable("ZOKAMO_TEST_PG").split(u':');
    // Parts missing from the variable come back empty, and a missing port as 0.
    return TConfiger::ServerConnectionString(parts.value(0), parts.value(1).toInt(), parts.value(2), QString(), database);
}

TLedger::TLedger(const QString &backend) : m_backend(backend)
{
    if (backend == QStringLiteral("postgresql")) {
        static std::atomic<int> counter{0};
        // Process id plus a per-process counter, for example zk_t4321_2 for the second ledger of
        // process 4321. This keeps parallel test processes, and several ledgers in one process, on
        // separate databases.
        m_pgDatabase = QStringLiteral("zk_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        {
            // The admin connection exists only inside this block.
            TDatabase admin;
            admin.Connect(PgConnectionString(QStringLiteral("postgres")));
            admin.Execute(QStringLiteral("drop database if exists %1").arg(m_pgDatabase));
            admin.Execute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(m_pgDatabase));
        }
        m_connectionString = PgConnectionString(m_pgDatabase);
        AppDatabase().Connect(m_connectionString);
        // A freshly created PostgreSQL database is empty, so its tables are made after connecting.
        ZoSchema::CreateTables(AppDatabase());
    } else {
        ZoSchema::CreateDatabaseFile(ZoPaths::DefaultDatabase());
        m_connectionString = TConfiger::DefaultDatabaseConnectionString();
        AppDatabase().Connect(m_connectionString);
    }
}

QStringList TLedger::CliConnection() const
{
    if (m_pgDatabase.isEmpty())
        return {QStringLiteral("--database"), ZoPaths::DefaultDatabase()};
    const QStringList server = qEnvironmentVariable("ZOKAMO_TEST_PG").split(u':');
    return {QStringLiteral("--pg"),
            QStringLiteral("host=%1 port=%2 dbname=%3 user='%4'").arg(server.value(0), server.value(1), m_pgDatabase, server.value(2))};
}

TLedger::~TLedger()
{
    ResetKeyValues();
    // Key values and the application connection are dropped before the database is, and "with
    // (force)" also ends any session still open on it.
    ResetAppDatabase();
    if (!m_pgDatabase.isEmpty()) {
        try {
            TDatabase admin;
            admin.Connect(PgConnectionString(QStringLiteral("postgres")));
            admin.Execute(QStringLiteral("drop database if exists %1 with (force)").arg(m_pgDatabase));
        } catch (const EZoError &) {
            // A database left behind on the throw-away test server does no harm.
        }
    }
}

QVariant Scalar(const QString &sql)
{
    QSqlQuery q = AppDatabase().Select(sql);
    // A query that returns no row gives a null QVariant.
    return q.next() ? q.value(0) : QVariant();
}

} // namespace ZkTest
