#include "maintenance/Backup.h"
#include "app/KeyValue.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/PgTools.h"
#include "maintenance/SqliteFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace Backup {

RBackupSettings ReadSettings()
{
    RBackupSettings s;
    const QString sql = u"select TypeId, BackDir from backup"_s;
    QSqlQuery q = AppDatabase().Select(sql);
    if (NextRow(q, sql)) {
        s.TypeId = q.value(0).toInt();
        s.BackDir = q.value(1).toString();
    }
    bool ok = false;
    const int keep = TKeyValue2::ReadStr(kKeepKeyId, QString::number(kDefaultKeep)).toInt(&ok);
    s.Keep = ok && keep > 0 ? keep : kDefaultKeep;
    return s;
}

QString WithTrailingSeparator(const QString &dir)
{
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

void WriteSettings(const RBackupSettings &settings)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    db.Execute(u"update backup set TypeId=:TypeId, BackDir=:BackDir"_s,
               {DBParam(u"TypeId"_s, settings.TypeId), DBParam(u"BackDir"_s, WithTrailingSeparator(settings.BackDir))});
    TKeyValue2::WriteValues(kKeepKeyId, QString::number(std::max(1, settings.Keep)), false, 0, std::max(1, settings.Keep));
    trans.Commit();
}

void BackupTo(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    if (fileName.trimmed().isEmpty())
        throw EZoError(u"没有指定备份文件."_s);
    if (db.IsServerBackEnd())
        PgTools::Dump(db.ConnectionString(), fileName);
    else
        SqliteFile::Copy(db.DataSourceName(), fileName);
}

static void restoreSqlite(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    const QString ledger = db.DataSourceName(), connection = db.ConnectionString();
    if (QFileInfo(fileName).canonicalFilePath() == QFileInfo(ledger).canonicalFilePath())
        throw EZoError(u"不能用正在使用的账套本身来恢复."_s);
    const QString staged = ledger + u".restore"_s, aside = ledger + u".before-restore"_s;
    QFile::remove(staged);
    try {
        SqliteFile::Copy(fileName, staged);
        SqliteFile::CheckIntegrity(staged, fileName);
        TDatabase probe;
        probe.Connect(TConnectionString::LocalFile(staged)); // refuses a file without the ledger's tables
    } catch (const EZoError &e) {
        QFile::remove(staged);
        QString text = e.Message();
        text.replace(staged, fileName);
        throw EZoError(u"恢复被拒绝, 当前账套没有改变:\r\n"_s + text);
    }
    db.SetConnected(false);
    SqliteFile::MoveAside(ledger, aside);
    SqliteFile::Place(staged, ledger);
    try {
        db.Connect(connection);
    } catch (const EZoError &e) {
        QFile::remove(ledger);
        SqliteFile::MoveAside(aside, ledger);
        db.Connect(connection);
        throw EZoError(u"恢复的账套无法打开, 已换回原来的账套:\r\n"_s + e.Message());
    }
}

void RestoreFrom(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    if (!QFileInfo(fileName).isFile())
        throw EZoError(u"备份文件%1不存在."_s.arg(fileName));
    if (!db.IsServerBackEnd()) {
        restoreSqlite(fileName);
        return;
    }
    const QString connection = db.ConnectionString();
    PgTools::CheckDump(fileName, ZoSchema::LedgerTables());
    db.SetConnected(false); // the restore replaces tables this connection may have prepared statements on
    try {
        PgTools::Restore(connection, fileName);
    } catch (...) {
        db.Connect(connection);
        throw;
    }
    db.Connect(connection);
}

bool IsDue(int typeId, const QDate &day)
{
    switch (typeId) {
    case 1:
        return true;
    case 2:
        return day.dayOfWeek() == Qt::Monday;
    case 3:
        return day.day() == 1;
    default:
        return false;
    }
}

QString AutoFileName(const QString &dir, const QDate &day)
{
    return u"%1bak%2.bak"_s.arg(WithTrailingSeparator(dir), day.toString(u"yyyyMMdd"_s));
}

QString AutoBackup(const QDate &day)
{
    const RBackupSettings s = ReadSettings();
    if (!IsDue(s.TypeId, day))
        return {};
    QString dir = s.BackDir;
    if (dir.trimmed().isEmpty() || dir == u"/"_s || dir == u"\\"_s)
        throw EZoError(u"自动备份没有执行: 没有设置备份目录."_s);
    if (!QDir().mkpath(dir))
        throw EZoError(u"自动备份没有执行: 无法创建备份目录%1."_s.arg(dir));
    const QString file = AutoFileName(dir, day);
    BackupTo(file);
    Prune(dir, s.Keep);
    return file;
}

QStringList Prune(const QString &dir, int keep)
{
    static const QRegularExpression automatic(u"^bak\\d{8}\\.bak$"_s);
    QStringList names = QDir(dir).entryList(QDir::Files, QDir::Name);
    names.removeIf([](const QString &n) { return !automatic.match(n).hasMatch(); });
    QStringList removed;
    for (qsizetype i = 0; i + keep < names.size(); ++i) {
        const QString path = QDir(dir).filePath(names[i]);
        if (QFile::remove(path))
            removed.append(path);
    }
    return removed;
}

} // namespace Backup
