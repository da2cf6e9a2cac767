/*
 * Checks the stocktaking list built from the asset register against collector files of "bar
 * code,count" lines, and checks that the command line's one-pass stocktake finds the same things.
 * Each test opens a fresh ledger and saves the six assets of fillRegister. It then reads counts
 * with ReadCollectorFile or ReadCollectorData and inspects the result through rowOf, the findings
 * or the assets table. Counts pile up across reads until LoadFromRegister resets the list, and
 * ApplyCounts writes the counted quantities back to the register.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Gbk.h"
#include "reports/CollectedData.h"
#include <QFile>
#include <QTemporaryDir>

using namespace ZkTest;
using namespace LedgerFixture;

namespace {
// Ids of the saved assets. K1 and K4 share bar code A001, K5 has no bar code, and K6 (bar code
// E005) is disposed.
struct Register {
    int a001, b002, cabinet, sharedA001, noBarCode, disposed;
};

// Saves an asset with this code, bar code and register quantity, using method 1, a 2020-01-01
// start, 5 years, 1000 and no end value, and returns the new id.
int saveCounted(const QString &code, const QString &barCode, int qty)
{
    RAsset a = Asset(code, 1, QDate(2020, 1, 1), 5, 1000, 0);
    a.BarCode = barCode;
    a.Qty = qty;
    return Save(a);
}

Register fillRegister()
{
    Register r;
    r.a001 = saveCounted(QStringLiteral("K1"), QStringLiteral("A001"), 3);
    r.b002 = saveCounted(QStringLiteral("K2"), QStringLiteral("B002"), 1);
    r.cabinet = saveCounted(QStringLiteral("K3"), QStringLiteral("柜01"), 1);
    r.sharedA001 = saveCounted(QStringLiteral("K4"), QStringLiteral("A001"), 2); // shares the bar code of K1
    r.noBarCode = saveCounted(QStringLiteral("K5"), QString(), 1);
    RAsset gone = Asset(QStringLiteral("K6"), 1, QDate(2020, 1, 1), 5, 1000, 0);
    gone.BarCode = QStringLiteral("E005");
    gone.Qty = 1;
    // Save works on a copy and only returns the id, so the id is stored back into gone before
    // SaveReduce records the disposal of that asset.
    r.disposed = gone.Id = Save(gone);
    gone.ReduceDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    TAssetsSet::SaveReduce(std::as_const(gone));
    return r;
}

// Writes the bytes into the temporary directory and returns the full path for ReadCollectorFile.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The row of an asset as "Qty/Regulate/Discrepancy", empty counts as "-".
QString rowOf(TCollectedData &data, int assetId)
{
    // Looks the asset up by AssetId among the rows shown now, so an asset filtered out by
    // ShowDiscrepanciesOnly gives "hidden". For 3 held and 2 counted the result is "3/2/-1".
    TDataSet *ds = data.DataSet();
    const int row = ds->IndexOf(QStringLiteral("AssetId"), assetId);
    if (row < 0)
        return QStringLiteral("hidden");
    auto text = [&](TField *f) {
        const QVariant v = ds->ValueAt(row, f->Index());
        return v.isValid() ? v.toString() : QStringLiteral("-");
    };
    return text(data.QtyFld) + u'/' + text(data.RegulateFld) + u'/' + text(data.DiscrepancyFld);
}

// Reads Qty straight from the assets table, not from the list, to see what ApplyCounts actually
// wrote.
int qtyInRegister(int id) { return Scalar(QStringLiteral("select Qty from assets where Id=%1").arg(id)).toInt(); }

const QString Counts = QStringLiteral("A001,1\nA001,2\nB002,1\nonly-a-bar-code\nZZZ9,4\n柜01, 2 \r\nZZZ9,1\n\n");

// What a stocktaking found, one word per finding: "差异 id counted", "盘盈 value count line", "盘亏 id".
QStringList findingsOf(TCollectedData &data)
{
    QStringList found;
    // Only discrepant rows are shown while the 差异 entries are gathered. The full list is then
    // restored so that later checks see every row again.
    data.ShowDiscrepanciesOnly(true);
    TDataSet *ds = data.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r)
        found << QStringLiteral("差异 %1 %2")
                     .arg(ds->ValueAt(r, data.AssetIdFld->Index()).toInt())
                     .arg(ds->ValueAt(r, data.RegulateFld->Index()).toInt());
    data.ShowDiscrepanciesOnly(false);
    for (const RSurplusCount &s : data.SurplusCounts())
        found << QStringLiteral("盘盈 %1 %2 %3").arg(s.BarCode).arg(s.Count).arg(s.FirstLine);
    // Column 0 of the missing list is the asset id.
    TDataSet *missing = data.Missing()->DataSet();
    for (int r = 0; r < missing->RecordCount(); ++r)
        found << QStringLiteral("盘亏 %1").arg(missing->ValueAt(r, 0).toInt());
    return found;
}

// Formats the take's findings exactly like the list's, so the two QStringLists compare directly,
// order included.
QStringList findingsOf(const TStocktake &take)
{
    QStringList found;
    for (const TStocktake::RDiffering &d : take.Differing())
        found << QStringLiteral("差异 %1 %2").arg(d.Asset.AssetId).arg(d.Counted);
    for (const RSurplusCount &s : take.Surplus())
        found << QStringLiteral("盘盈 %1 %2 %3").arg(s.BarCode).arg(s.Count).arg(s.FirstLine);
    for (const RStockAsset &a : take.Missing())
        found << QStringLiteral("盘亏 %1").arg(a.AssetId);
    return found;
}
} // namespace

class TestStocktaking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsCounts_data();
    void readsCounts();
    void badFilesAddNothing();
    void applyCountsAllOrNothing_data() { AddBackendRows(); }
    void applyCountsAllOrNothing();
    void oneFileInOnePass_data();
    void oneFileInOnePass();
};

void TestStocktaking::readsCounts_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QByteArray>("bytes");
    for (const QString &backend : Backends()) {
        // Each backend reads the same counts as GBK, as UTF-8 and as UTF-8 with a byte-order mark,
        // and all three rows expect the same results.
        QTest::addRow("%s gbk", qPrintable(backend)) << backend << Gbk::Encode(Counts);
        QTest::addRow("%s utf-8", qPrintable(backend)) << backend << Counts.toUtf8();
        QTest::addRow("%s utf-8 bom", qPrintable(backend)) << backend << QByteArray("\xEF\xBB\xBF" + Counts.toUtf8());
    }
}

void TestStocktaking::readsCounts()
{
    QFETCH(QString, backend);
    QFETCH(QByteArray, bytes);
    TLedger ledger(backend);
    const Register reg = fillRegister();
    QTemporaryDir dir;
    TCollectedData data;
    QCOMPARE(data.DataSet()->RecordCount(), 6); // disposed assets are listed too
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/-/-"));
    QVERIFY(!data.AssetIdFld->Visible());
    QCOMPARE(data.DiscrepancyFld->DisplayLabel(), QStringLiteral("相差"));

    // Six is what ReadCollectorFile returns for Counts. The line without a count adds to neither
    // an asset nor the surplus.
    QCOMPARE(data.ReadCollectorFile(writeFile(dir, QStringLiteral("c.txt"), bytes)), 6);
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/3/0"));       // repeats add up
    QCOMPARE(rowOf(data, reg.sharedA001), QStringLiteral("2/-/-")); // the first asset of a shared bar code takes the counts
    QCOMPARE(rowOf(data, reg.b002), QStringLiteral("1/1/0"));
    // 柜01 is counted 2 against 1 held, so its discrepancy is 2 − 1 = 1. The padded count was
    // trimmed, and this is the only discrepancy.
    QCOMPARE(rowOf(data, reg.cabinet), QStringLiteral("1/2/1"));
    QCOMPARE(data.DiscrepancyCount(), 1);
    QCOMPARE(data.SurplusCounts().size(), size_t(1));
    QCOMPARE(data.SurplusCounts()[0].BarCode, QStringLiteral("ZZZ9"));
    QCOMPARE(data.SurplusCounts()[0].Count, qint64(5));
    QCOMPARE(data.SurplusCounts()[0].FirstLine, 5);
    // Held assets never counted are missing; the disposed one is not.
    TDataSet *missing = data.Missing()->DataSet();
    // K4 is missing because the counts of its shared bar code went to K1, and K5 because it has no
    // bar code to scan.
    QCOMPARE(missing->RecordCount(), 2);
    QCOMPARE(missing->ValueAt(0, 0).toInt(), reg.sharedA001);
    QCOMPARE(missing->ValueAt(1, 0).toInt(), reg.noBarCode);

    data.ShowDiscrepanciesOnly(true);
    QCOMPARE(data.DataSet()->RecordCount(), 1);
    QCOMPARE(rowOf(data, reg.cabinet), QStringLiteral("1/2/1"));
    data.ShowDiscrepanciesOnly(false);
    QCOMPARE(data.DataSet()->RecordCount(), 6);

    // A second file adds to the first until the list is reset.
    data.ReadCollectorData(QByteArrayLiteral("A001,-1\nB002,0\n"), QStringLiteral("second"));
    // The new count adds to the old one: 3 + (−1) = 2 against 3 held gives −1. B002,0 leaves B002
    // at 1.
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/2/-1"));
    data.LoadFromRegister();
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/-/-"));
    QCOMPARE(data.Surplus()->DataSet()->RecordCount(), 0);
}

void TestStocktaking::badFilesAddNothing()
{
    TLedger ledger;
    const Register reg = fillRegister();
    QTemporaryDir dir;
    TCollectedData data;
    // A001 is counted 1 first, so every failed read below must leave its row at "3/1/-2".
    data.ReadCollectorData(QByteArrayLiteral("A001,1\n"), QStringLiteral("first"));
    struct Case {
        QString file;
        QByteArray bytes;
        QString message;
    };
    // A missing count, an over-large count, the largest int on top of the 1 already counted for
    // A001, and an empty file. Each case lists the text its error message must contain.
    const QList<Case> cases = {
        {QStringLiteral("empty-count.txt"), "A001,\n", QStringLiteral("第1行")},
        {QStringLiteral("huge.txt"), "A001,99999999999\n", QStringLiteral("第1行")},
        {QStringLiteral("overflow.txt"), "A001,2147483647\n", QStringLiteral("第1行")},
        {QStringLiteral("empty.txt"), "", QStringLiteral("文件无内容,")},
    };
    for (const Case &c : cases) {
        const QString path = writeFile(dir, c.file, c.bytes);
        try {
            data.ReadCollectorFile(path);
            QFAIL(qPrintable(c.file));
        } catch (const EZoError &e) {
            QVERIFY2(e.Message().contains(c.message), qPrintable(e.Message()));
        }
        QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/1/-2"));
        QCOMPARE(rowOf(data, reg.b002), QStringLiteral("1/-/-"));
        QCOMPARE(data.Surplus()->DataSet()->RecordCount(), 0);
    }
    // A file that does not exist throws EZoError as well.
    QVERIFY_THROWS_EXCEPTION(EZoError, data.ReadCollectorFile(dir.filePath(QStringLiteral("none.txt"))));

    // A bad count stops the reading at its line: what came before is kept, and the line is named.
    try {
        data.ReadCollectorFile(writeFile(dir, QStringLiteral("bad.txt"), "B002,1\nZZZ9,7\nA001,x1\nA001,4\n"));
        QFAIL("the bad line was taken");
    } catch (const EConvertError &e) {
        QVERIFY2(e.Message().contains(QStringLiteral("第3行的数量“x1”不是有效的整数")), qPrintable(e.Message()));
    }
    QCOMPARE(rowOf(data, reg.b002), QStringLiteral("1/1/0"));
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/1/-2")); // the lines from the bad one on are not read
    QCOMPARE(data.Surplus()->DataSet()->RecordCount(), 1);
}

void TestStocktaking::applyCountsAllOrNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const Register reg = fillRegister();
    TCollectedData data;
    // A001 differs (5 against 3), B002 agrees, and 柜01 differs (0 against 1), so two rows are
    // discrepant.
    data.ReadCollectorData(QByteArrayLiteral("A001,5\nB002,1\n柜01,0\n"), QStringLiteral("c"));
    data.ShowDiscrepanciesOnly(true);

    // A refused update of the second asset leaves the first unwritten too.
    if (backend == QStringLiteral("sqlite")) {
        // SQLite can abort inside the trigger body, while PostgreSQL needs a plpgsql function for
        // its trigger to call.
        AppDatabase().Execute(QStringLiteral("create trigger refuse before update of Qty on assets when new.Id=%1 "
                                             "begin select raise(abort, 'refused'); end")
                                  .arg(reg.cabinet));
    } else {
        AppDatabase().Execute(QStringLiteral("create function refuse() returns trigger as $$ begin "
                                             "raise exception 'refused'; end $$ language plpgsql"));
        AppDatabase().Execute(QStringLiteral("create trigger refuse before update of Qty on assets for each row "
                                             "when (new.Id=%1) execute function refuse()")
                                  .arg(reg.cabinet));
    }
    // The trigger fires on the cabinet row only, yet A001 keeps 3, so none of the apply's updates
    // stay.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, data.ApplyCounts());
    QCOMPARE(qtyInRegister(reg.a001), 3);
    QCOMPARE(qtyInRegister(reg.cabinet), 1);
    // PostgreSQL's drop trigger needs the table name, SQLite's does not.
    AppDatabase().Execute(QStringLiteral("drop trigger refuse") +
                          (backend == QStringLiteral("sqlite") ? QString() : QStringLiteral(" on assets")));

    // The register changed meanwhile: the list still marks the assets it counted, not rows at their old places.
    AppDatabase().Execute(QStringLiteral("delete from assets where Id=%1").arg(reg.b002));
    // The two assets written are A001 and the cabinet.
    QCOMPARE(data.ApplyCounts(), 2);
    QCOMPARE(qtyInRegister(reg.a001), 5);
    QCOMPARE(qtyInRegister(reg.cabinet), 0); // a count of 0 is written
    // Uncounted assets keep their quantities.
    QCOMPARE(qtyInRegister(reg.sharedA001), 2);
    QCOMPARE(qtyInRegister(reg.noBarCode), 1);
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("3/5/2")); // the list keeps its quantities until reset
    data.LoadFromRegister();
    QCOMPARE(rowOf(data, reg.a001), QStringLiteral("5/-/-"));
    QCOMPARE(rowOf(data, reg.cabinet), QStringLiteral("0/-/-"));
    QCOMPARE(rowOf(data, reg.sharedA001), QStringLiteral("2/-/-"));

    // A counted asset deleted since the list was read refuses the whole apply.
    data.ReadCollectorData(QByteArrayLiteral("B002,4\nA001,6\n"), QStringLiteral("d"));
    QVERIFY_THROWS_EXCEPTION(EZoError, data.ApplyCounts());
    // A001 is still 5, not 6, so nothing was written.
    QCOMPARE(qtyInRegister(reg.a001), 5);
}

// The command line's stocktake (one pass of the register, nothing kept but the
// findings) finds what the window's list finds. A label without a bar code
// prints the asset code: scanning it counts that asset.
void TestStocktaking::oneFileInOnePass_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // empty: only compared with the list
    for (const QString &backend : Backends()) {
        // Counts has no expected list, so the list and the take only have to agree with each
        // other.
        QTest::addRow("%s mixed", qPrintable(backend)) << backend << Counts.toUtf8() << QStringList();
        QTest::addRow("%s code of an asset without bar code", qPrintable(backend))
            << backend << QByteArray("K5,1\nK1,3\nA001,3\nB002,1\n柜01,1\nA001,2\nE005,1\n")
            << QStringList({QStringLiteral("差异 %1 5"), QStringLiteral("盘盈 K1 3 2"), QStringLiteral("盘亏 %2")});
    }
}

void TestStocktaking::oneFileInOnePass()
{
    QFETCH(QString, backend);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    TLedger ledger(backend);
    const Register reg = fillRegister();
    TCollectedData data;
    data.ReadCollectorData(bytes, QStringLiteral("c"));
    TStocktake take;
    // The take compares the same bytes in one pass, and its findings must equal the list's in
    // order.
    take.Compare(bytes, QStringLiteral("c"));
    QCOMPARE(findingsOf(take), findingsOf(data));
    if (!expected.isEmpty()) {
        // The placeholders take the asset ids, which are only known after fillRegister.
        expected[0] = expected[0].arg(reg.a001);
        expected[2] = expected[2].arg(reg.sharedA001);
        QCOMPARE(findingsOf(take), expected);
    }
    QCOMPARE(take.AllAgree(), false);
    // A throwing Compare leaves the take without findings, so AllAgree turns true again.
    QVERIFY_THROWS_EXCEPTION(EConvertError, take.Compare(QByteArrayLiteral("A001,1\nA001,x\n"), QStringLiteral("bad")));
    QVERIFY(take.AllAgree());
}

QTEST_GUILESS_MAIN(TestStocktaking)
#include "tst_stocktaking.moc"
