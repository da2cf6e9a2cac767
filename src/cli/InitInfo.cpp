/*
 * Registers two commands. init creates a ledger, either as tables in an existing PostgreSQL
 * database named by --pg or as a new SQLite file. info connects and prints the provider, the data
 * source and the number of assets.
 */
#include "app/Paths.h"
#include "cli/CliCommand.h"
#include "data/RecordSet.h"
#include "data/Schema.h"
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

int runInit(const TCliArgs &args)
{
    // With --pg, the program connects first and then creates the tables in that database.
    if (args.Has(u"--pg"_s)) {
        Cli::Connect(args);
        ZoSchema::CreateTables(AppDatabase());
        Cli::Out(
            u"已在数据库 %1 (%2) 中创建账套\n"_s.arg(AppDatabase().ConnectionValue(u"Initial Catalog"_s), AppDatabase().DataSourceName()));
        return 0;
    }
    // Without --database the default path is used, made absolute so that the messages name the
    // full path.
    const QString path = QFileInfo(args.Value(u"--database"_s, ZoPaths::DefaultDatabase())).absoluteFilePath();
    // Never replaces a file, not even one that appears while the ledger is built.
    if (QFileInfo::exists(path) || !ZoSchema::CreateDatabaseFile(path)) {
        Cli::Err(u"数据库文件已存在: %1\n"_s.arg(path));
        return 1;
    }
    Cli::Out(u"已创建数据库: %1\n"_s.arg(path));
    return 0;
}

int runInfo(const TCliArgs &args)
{
    Cli::Connect(args);
    // Counts the rows of the assets table on the connection just opened.
    const int assets = QueryValue(u"select count(*) from assets"_s).toInt();
    Cli::Out(
        u"Provider: %1\nData Source: %2\nAssets: %3\n"_s.arg(AppDatabase().ProviderName(), AppDatabase().DataSourceName()).arg(assets));
    return 0;
}

TCliRegistration init({u"init"_s, u"由内置结构、初始数据和默认报表创建账套: 新的 SQLite 文件, 或空的 PostgreSQL 数据库"_s, {}, runInit});
TCliRegistration info({u"info"_s, u"显示连接的数据库和资产数"_s, {}, runInfo});

} // namespace
