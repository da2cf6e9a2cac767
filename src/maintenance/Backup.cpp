#include "maintenance/Backup.h"
#include "app/KeyValue.h"
#include "data/ConnectionString.h"
#include "data/Database.h"
#include "data/LedgerFile.h"
#include "data/Schema.h"
#include "maintenance/FaultPoint.h"
#include "maintenance/LedgerCatchUp.h"
#include "maintenance/PgTools.h"
#include "maintenance/RestoreCheck.h"
#include "maintenance/SqliteFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

QString WithTrailingSeparator(const QString &dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

void WriteSettings(const RBackupSettings &settings)
{
    TDatabase &db = AppDatabase();
    TTransaction trans(db);
    db.Execute(u"update backup set TypeId=:TypeId, BackDir=:BackDir"_s,
               {DBParam(u"TypeId"_s, settings.TypeId), DBParam(u"BackDir"_s, WithTrailingSeparator(settings.BackDir))});
    TKeyValue2::WriteValues(kKeepKeyId, QString::number(std::max(1, settings.Keep)), false, 0, std::max(1, settings.Keep));
    trans.Commit();
}

namespace {

// The copy of a damaged ledger failed its check: the ledger itself is damaged.
class EDamagedLedger : public EZoError {
public:
    using EZoError::EZoError;
};

// How long a restore waits for another program's write to end.
constexpr int kRestoreWaitMs = 5000;

void backupSqlite(const QString &ledger, const QString &fileName)
{
    const auto verify = [&](const QString &copy) {
        try {
            SqliteFile::CheckIntegrity(copy, ledger);
        } catch (const EZoError &e) {
            throw EDamagedLedger(
                u"备份没有完成: 账套本身已损坏, 它的副本没有通过完整性检查, 没有作为备份保存; 原有的备份都没有改动.\r\n"_s + e.Message());
        }
    };
    try {
        SqliteFile::Copy(ledger, fileName, verify);
    } catch (const EDamagedLedger &) {
        throw;
    } catch (const EZoError &e) {
        throw EZoError(u"备份时,复制文件失败,请检查备份路径是否正确,或者目标文件已存在.\r\n详细信息: "_s + e.Message());
    }
}

// The user made the file read-only: a restore must not replace it.
void requireWritableLedger(const TDatabase &db)
{
    const QFileInfo info(db.DataSourceName());
    if (db.ReadOnly() || !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner))
        throw EZoError(u"账套文件%1是只读的, 不能恢复, 当前账套没有改变. 如确要恢复, 请先取消该文件的只读属性."_s.arg(info.filePath()));
}

// The backup's pages are written into the live ledger file in one transaction
// of the ledger, under its write lock: another program's write either ends
// before (and is kept in the copy of the replaced ledger) or waits and then
// sees the restored content; a crash leaves the old ledger or the restored
// one under the ledger's own name. The replaced ledger is kept beside it.
QString restoreSqlite(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    const QString ledger = db.DataSourceName(), connection = db.ConnectionString();
    if (QFileInfo(fileName).canonicalFilePath() == QFileInfo(ledger).canonicalFilePath())
        throw EZoError(u"不能用正在使用的账套本身来恢复."_s);
    requireWritableLedger(db);
    try {
        RestoreCheck::RequireSqliteLedger(fileName);
    } catch (const EZoError &e) {
        throw EZoError(u"恢复被拒绝, 当前账套没有改变:\r\n"_s + e.Message());
    }
    FaultPoint("restore-checked");
    QString aside;
    db.SetConnected(false);
    try {
        SqliteFile::CopyInto(fileName, ledger, kRestoreWaitMs, [&] {
            FaultPoint("restore-locked");
            aside = SqliteFile::CopyToFreeName(ledger, LedgerFile::BeforeRestoreName(ledger));
            FaultPoint("restore-aside-written");
        });
    } catch (const SqliteFile::EBusy &e) {
        db.Connect(connection);
        throw EZoError(u"恢复时,复制文件失败,请检查数据文件是否正在使用.\r\n详细信息: %1 当前账套没有改变."_s.arg(e.Message()));
    } catch (const EZoError &e) {
        if (!aside.isEmpty())
            QFile::remove(aside); // the ledger was not replaced: its copy is not needed
        db.Connect(connection);
        throw EZoError(u"恢复没有完成, 当前账套没有改变:\r\n"_s + e.Message());
    }
    FaultPoint("restore-committed");
    db.Connect(connection);
    LedgerCatchUp::AfterConnect(db);
    return aside;
}

// The tables and indexes the shipped schema of the server back end creates.
QStringList ownServerObjects(const TDatabase &db)
{
    static const QRegularExpression created(u"create\\s+(?:unique\\s+)?(?:table|index)\\s+(?:if\\s+not\\s+exists\\s+)?(\\w+)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &sql : ZoSchema::SplitScript(ZoSchema::ReadScript(db.Dialect().SchemaScript())))
        for (auto m = created.globalMatch(sql); m.hasNext();)
            names.append(m.next().captured(1));
    return names;
}

} // namespace

void BackupTo(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    if (fileName.trimmed().isEmpty())
        throw EZoError(u"没有指定备份文件."_s);
    if (db.IsServerBackEnd())
        PgTools::Dump(db.ConnectionString(), fileName, ZoSchema::LedgerTables());
    else
        backupSqlite(db.DataSourceName(), fileName);
}

QString RestoreFrom(const QString &fileName)
{
    TDatabase &db = AppDatabase();
    if (!QFileInfo(fileName).isFile())
        throw EZoError(u"备份文件%1不存在."_s.arg(fileName));
    if (!db.IsServerBackEnd())
        return restoreSqlite(fileName);
    const QString connection = db.ConnectionString();
    PgTools::CheckDump(fileName, ZoSchema::LedgerTables(), ownServerObjects(db));
    db.SetConnected(false); // the restore replaces tables this connection may have prepared statements on
    try {
        PgTools::Restore(connection, fileName);
    } catch (...) {
        db.Connect(connection);
        throw;
    }
    db.Connect(connection);
    LedgerCatchUp::AfterConnect(db);
    return {};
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

QString KeepText(int keep)
{
    return u"备份目录中的自动备份(bakYYYYMMDD.bak)只保留最新的 %1 份, 更早的自动删除; 份数在“备份设置与恢复”中设置."_s.arg(keep);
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
