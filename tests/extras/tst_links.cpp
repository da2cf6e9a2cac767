/*
 * Checks link records. On each backend it stores, loads, updates and deletes them, and it checks
 * how Run chooses between opening a path or address and starting a program. The Launcher's opener
 * and starter are swapped for lambdas that only record their arguments, so Run starts nothing
 * real.
 */
#include "ZkTest.h"
#include "app/Launcher.h"
#include "extras/Link.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ZkTest;
using namespace Qt::StringLiterals;

class TestLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeLoadUpdateDelete_data() { AddBackendRows(); }
    void storeLoadUpdateDelete();
    void runOpensOrStarts();
};

void TestLinks::storeLoadUpdateDelete()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TLink link;
    link.Title = u"说明书"_s;
    // A full path is far longer than the 20 characters the first server schema kept.
    link.lpFile = u"/home/用户/文档/固定资产/设备说明书/打印机/HP LaserJet 1020 使用手册.pdf"_s;
    link.lpParameters = u"http://"_s;
    link.Note = u"打印机的使用手册"_s;
    QVERIFY(link.Insert());
    // Inserting the same record twice gives two rows, as the count of 2 below shows. Because
    // Insert leaves Id alone, the stored key is read back from the set.
    QVERIFY(link.Insert());
    QCOMPARE(link.Id, -1); // not updated by Insert

    TLinkSet links;
    QCOMPARE(links.DataSet()->RecordCount(), 2);
    links.DataSet()->First();
    const int first = links.IdFld->AsInteger();
    QCOMPARE(links.lpFileFld->AsString(), link.lpFile);

    TLink loaded;
    QVERIFY(loaded.Load(first));
    QCOMPARE(loaded.Note, link.Note);
    QCOMPARE(loaded.GroupId, 0);
    loaded.Title = u"手册"_s;
    QVERIFY(loaded.Update());
    TLink missing;
    missing.Title = u"x"_s;
    // Loading a key that does not exist returns false and leaves the object's fields as they were.
    QVERIFY(!missing.Load(first + 100));
    QCOMPARE(missing.Title, u"x"_s); // unchanged
    QCOMPARE(Scalar(u"select Title from link where Id=%1"_s.arg(first)).toString(), u"手册"_s);
    QVERIFY(loaded.Delete());
    // A second delete of the same row finds nothing and returns false, and one of the two inserted
    // rows remains.
    QVERIFY(!loaded.Delete());
    QCOMPARE(Scalar(u"select count(*) from link"_s).toInt(), 1);
}

void TestLinks::runOpensOrStarts()
{
    TFreshHome home;
    QStringList opened;
    QStringList started;
    Launcher::SetOpener([&](const QString &p) {
        opened << p;
        return true;
    });
    Launcher::SetStarter([&](const QString &program, const QStringList &args) {
        started << program + u"|"_s + args.join(u","_s);
        return true;
    });
    QTemporaryDir dir;
    const QString document = dir.filePath(u"清单.txt"_s);
    const QString program = dir.filePath(u"tool.sh"_s);
    for (const QString &f : {document, program}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Only tool.sh is marked executable, and the expected lists show that this is what makes Run
    // start it rather than open it.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    TLink web;
    web.lpFile = u"IEXPLORE.EXE"_s;
    web.lpParameters = u"http://www.example.com/zc?a=1"_s;
    // The address in lpParameters goes to the opener; IEXPLORE.EXE is not started.
    web.Run();
    TLink doc;
    doc.lpFile = document;
    doc.lpParameters = u"http://"_s; // the untouched address of a document link
    // A file that is not executable is opened by its path, and the placeholder address is ignored.
    doc.Run();
    TLink tool;
    tool.lpFile = program;
    tool.lpParameters = u"--mode \"二 号\" x"_s;
    // The parameters are split on blanks with the quoted part kept whole, giving the three
    // arguments --mode, 二 号 and x.
    tool.Run();
    tool.lpParameters = u"http://"_s;
    // With only the placeholder address, the same program is started with no arguments.
    tool.Run();
    QCOMPARE(opened, QStringList({web.lpParameters, document}));
    QCOMPARE(started, QStringList({program + u"|--mode,二 号,x"_s, program + u"|"_s}));
}

QTEST_GUILESS_MAIN(TestLinks)
#include "tst_links.moc"
