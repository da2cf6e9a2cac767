#include "ZkTest.h"
#include "app/Paths.h"
#include "data/Database.h"
#include "data/DatabaseErrors.h"
#include "data/Schema.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

using namespace Qt::StringLiterals;
using namespace ZkTest;

// A ledger that cannot be read or written is told in one Chinese sentence
// naming the file or server, with the driver's own text behind "详细信息".
class TestLedgerErrors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void damagedFiles_data();
    void damagedFiles();
    void refusedServer();
    void unknownProviderInSettings();
    void fullDiskWhileWriting();
    void fullDiskThroughTheCommandLine();
};

namespace {

struct Run {
    int exitCode;
    QString out, err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(ZK_CLI), args);
    if (!p.waitForFinished(120000))
        qFatal("zokamo-cli did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Overwrites `length` bytes of `path` from `offset` with `fill`.
void spoil(const QString &path, qint64 offset, qint64 length, char fill)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(offset));
    f.write(QByteArray(length, fill));
}

} // namespace

void TestLedgerErrors::damagedFiles_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("driverText");
    // Page one intact, the tables' pages overwritten: SQLite reads the schema, then the pages lie.
    QTest::newRow("pages overwritten") << u"pages"_s << u"malformed"_s;
    // The header names an SQLite file, the rest of the first page is noise.
    QTest::newRow("first page overwritten") << u"header"_s << u"not a database"_s;
}

void TestLedgerErrors::damagedFiles()
{
    QFETCH(QString, damage);
    QFETCH(QString, driverText);
    TFreshHome home;
    const QString path = home.Path() + u"/damaged.db"_s;
    ZoSchema::CreateDatabaseFile(path);
    const qint64 size = QFileInfo(path).size();
    if (damage == u"pages"_s)
        spoil(path, 4096, size - 4096, '\x5a');
    else
        spoil(path, 16, 4096 - 16, '\x7f');
    const Run r = cli({u"info"_s, u"--database"_s, path});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"账套文件“%1”已损坏, 无法读取."_s.arg(path)), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"详细信息: "_s) && r.err.contains(driverText), qPrintable(r.err));
    QVERIFY(!r.err.contains(u"不是 SQLite 数据库文件"_s));
}

void TestLedgerErrors::refusedServer()
{
    // A port nobody listens on: taken for a moment, then let go.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    TFreshHome home;
    const Run r = cli({u"info"_s, u"--pg"_s, u"host=127.0.0.1 port=%1 dbname=ledger user=postgres"_s.arg(port)});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"无法连接数据库服务器“127.0.0.1:%1”."_s.arg(port)), qPrintable(r.err));
    QVERIFY2(r.err.contains(u"详细信息: "_s) && r.err.contains(u"refused"_s, Qt::CaseInsensitive), qPrintable(r.err));
}

// A database type this program does not know is refused by name, never
// shown as a provider without a name.
void TestLedgerErrors::unknownProviderInSettings()
{
    TFreshHome home;
    QFile ini(ZoPaths::ConfigFile());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[db]\nproviderIdx=999\ndefaultCon=0\n");
    ini.close();
    const Run r = cli({u"info"_s});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"providerIdx=999 无效"_s), qPrintable(r.err));
    QVERIFY(!r.err.contains(u"“”"_s));
}

// SQLite's page limit stands in for a full disk: the write fails, nothing of
// it stays, and the message says the disk is full.
void TestLedgerErrors::fullDiskWhileWriting()
{
    TLedger ledger;
    const int pages = Scalar(u"pragma page_count"_s).toInt();
    Scalar(u"pragma max_page_count=%1"_s.arg(pages + 2));
    try {
        TTransaction work(AppDatabase());
        for (int i = 1; i <= 2000; ++i)
            AppDatabase().Execute(u"insert into assets (Id, Code, Name, AssetNote) values (:Id, :Code, '桌子', :Note)"_s,
                                  {DBParam(u"Id"_s, i), DBParam(u"Code"_s, u"A%1"_s.arg(i)), DBParam(u"Note"_s, QString(200, u'备'))});
        work.Commit();
        QFAIL("the page limit did not stop the writes");
    } catch (const EDatabaseError &e) {
        const QString shown = DatabaseErrors::UserMessage(e);
        QVERIFY2(shown.contains(u"账套文件“%1”所在的磁盘已满, 修改没有保存."_s.arg(AppDatabase().DataSourceName())), qPrintable(shown));
        QVERIFY2(shown.contains(u"详细信息: "_s) && shown.contains(u"database or disk is full"_s), qPrintable(shown));
    }
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 0);
}

// A real full disk: the ledger on a tiny file system of its own (where this
// machine lets the test mount one) that has no room left.
void TestLedgerErrors::fullDiskThroughTheCommandLine()
{
    TFreshHome home;
    const QString mount = home.Path() + u"/small"_s;
    QVERIFY(QDir().mkpath(mount));
    const QString ledger = home.Path() + u"/job.db"_s;
    ZoSchema::CreateDatabaseFile(ledger);
    const qint64 room = QFileInfo(ledger).size() + 96 * 1024;
    if (QProcess::execute(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=%1"_s.arg(room), u"tmpfs"_s, mount}) != 0)
        QSKIP("no file system can be mounted here");
    struct TUnmount {
        QString path;
        ~TUnmount() { QProcess::execute(u"umount"_s, {path}); }
    } unmount{mount};
    const QString small = mount + u"/job.db"_s;
    QVERIFY(QFile::copy(ledger, small));
    // Whatever room is left goes to another file: opening the ledger needs its write-ahead log.
    QFile filler(mount + u"/filler"_s);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    const Run r = cli({u"info"_s, u"--database"_s, small});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"所在的磁盘已满"_s) || r.err.contains(u"磁盘出错"_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(small) && r.err.contains(u"详细信息: "_s), qPrintable(r.err));
    QVERIFY(!r.err.contains(u"不是 SQLite 数据库文件"_s));
}

QTEST_GUILESS_MAIN(TestLedgerErrors)
#include "tst_ledgererrors.moc"
