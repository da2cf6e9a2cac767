/*
 * Checks asset codes. A code is refused when another asset holds it, both on save and on import.
 * Automatic codes follow the stored numbering pattern and skip codes already taken, and two
 * processes saving at once never get the same code. It also covers the catch-up step that adds the
 * unique code index to an older ledger only once no code is shared, class defaults, and loading
 * the enterprise class list. main doubles as the child process of the concurrent test.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "data/Exceptions.h"
#include "ledger/AssetNumbering.h"
#include "ledger/ClassDefaults.h"
#include "ledger/StandardClasses.h"
#include "ledger/Tree.h"
#include "maintenance/AssetCodesCatchUp.h"
#include "maintenance/AssetImporter.h"
#include "maintenance/LedgerCatchUp.h"
#include "maintenance/Workbook.h"
#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// Builds an asset with the given code and name and fixed other values. An empty code leaves the
// choice to automatic numbering.
RAsset named(const QString &code, const QString &name)
{
    RAsset a = Asset(code, 0, QDate(2024, 3, 15), 5, 1000, 50);
    a.Name = name;
    return a;
}

// Returns the message of the EZoError that SaveAsset throws, or an empty string when the save goes
// through. The asset is taken by value because SaveAsset writes into it, for example the chosen
// code.
QString refusal(RAsset asset)
{
    try {
        TAssetsSet::SaveAsset(asset);
    } catch (const EZoError &e) {
        return e.Message();
    }
    return QString();
}

// Returns each value of the query's first column as text, in the order the query returns them.
QStringList column(const QString &sql)
{
    QStringList values;
    QSqlQuery q = AppDatabase().Select(sql);
    while (q.next())
        values.append(q.value(0).toString());
    return values;
}

// Imports rows of code and name the way a spreadsheet import does, and returns the count SaveAll
// reports. Row numbers start at 2, one past a header line, and AutoMap matches the two headings to
// fields.
int importRows(const QList<QVariantList> &rows)
{
    TSheetTable sheet;
    sheet.Name = u"资产清单"_s;
    sheet.Columns = {u"资产编码"_s, u"资产名称"_s};
    sheet.Rows = rows;
    for (int i = 0; i < rows.size(); ++i)
        sheet.RowNumbers.append(i + 2);
    TAssetImporter importer;
    importer.Prepare(sheet, importer.AutoMap(sheet.Columns));
    return importer.SaveAll(false);
}

// The child process of the concurrent test: saves `count` new cards without
// a code in the ledger named by ZK_CARD_SAVER.
int saveCards(const QString &connection, int count)
{
    TFreshHome home;
    AppDatabase().Connect(connection);
    for (int i = 0; i < count; ++i) {
        RAsset a = named(QString(), u"并发卡片"_s);
        // Any failed save makes the child exit with 1, and the parent then prints its standard
        // error.
        if (!TAssetsSet::SaveAsset(a))
            return 1;
    }
    return 0;
}
} // namespace

class TestAssetCodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duplicateCodeIsRefused_data() { AddBackendRows(); }
    void duplicateCodeIsRefused();
    void importRefusesRepeatedCodes_data() { AddBackendRows(); }
    void importRefusesRepeatedCodes();
    void automaticCodes_data();
    void automaticCodes();
    void numberingSkipsCodesInUseAndNumbersImports_data() { AddBackendRows(); }
    void numberingSkipsCodesInUseAndNumbersImports();
    void concurrentCardSavesGetDistinctCodes();
    void catchUpReportsDuplicatesAndWritesNothing_data() { AddBackendRows(); }
    void catchUpReportsDuplicatesAndWritesNothing();
    void classDefaultsAreStored_data() { AddBackendRows(); }
    void classDefaultsAreStored();
    void enterpriseClassList();
};

void TestAssetCodes::duplicateCodeIsRefused()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const int first = Save(named(u"ZC0001"_s, u"台式电脑"_s));
    const QString expected = u"资产编码“ZC0001”已被资产“台式电脑”使用"_s;
    // A copy saved with the same code, and another asset edited to it.
    QVERIFY2(refusal(named(u"ZC0001"_s, u"复印机"_s)).contains(expected), qPrintable(refusal(named(u"ZC0001"_s, u"x"_s))));
    RAsset other = named(u"ZC0002"_s, u"复印机"_s);
    Save(other);
    // Reading back the stored key makes the edit below an update of that row rather than a new
    // card.
    other.Id = Scalar(u"select Id from assets where Code='ZC0002'"_s).toInt();
    other.Code = u"ZC0001"_s;
    QVERIFY(refusal(other).contains(expected));
    // Neither refused save wrote a row.
    QCOMPARE(Scalar(u"select count(*) from assets where Code='ZC0001'"_s).toInt(), 1);
    // Saving an asset with its own code is no conflict.
    RAsset same = named(u"ZC0001"_s, u"台式电脑(新)"_s);
    same.Id = first;
    QVERIFY(refusal(same).isEmpty());
    // The index stops what the checks would not see.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, AppDatabase().Execute(u"update assets set Code='ZC0001' where Code='ZC0002'"_s));
}

void TestAssetCodes::importRefusesRepeatedCodes()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Save(named(u"ZC0001"_s, u"台式电脑"_s));
    try {
        // Row 1 clashes with a stored asset and row 3 repeats row 2. Both faults come in one
        // exception, and no row is imported.
        importRows({{u"ZC0001"_s, u"打印机"_s}, {u"ZC0009"_s, u"椅子"_s}, {u"ZC0009"_s, u"桌子"_s}});
        QFAIL("the import was taken");
    } catch (const EZoError &e) {
        QVERIFY2(e.Message().contains(u"第 1 行: 资产编码“ZC0001”已被资产“台式电脑”使用"_s), qPrintable(e.Message()));
        QVERIFY2(e.Message().contains(u"第 3 行: 资产编码“ZC0009”与第 2 行重复"_s), qPrintable(e.Message()));
    }
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 1);
}

void TestAssetCodes::automaticCodes_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("codes"); // of three cards: class 1, class 1, class 2
    // An empty pattern gives ZC with four digits, counted across all classes.
    QTest::newRow("ledger") << u""_s << QStringList{u"ZC0001"_s, u"ZC0002"_s, u"ZC0003"_s};
    QTest::newRow("year, width 3") << u"prefix=GD;date=yyyy;width=3"_s << QStringList{u"GD2024-001"_s, u"GD2024-002"_s, u"GD2024-003"_s};
    // With scope=class each class counts on its own, so class 02 starts again at 01. The class
    // code comes before the date.
    QTest::newRow("per class and month") << u"prefix=;date=yyyyMM;width=2;scope=class"_s
                                         << QStringList{u"01202403-01"_s, u"01202403-02"_s, u"02202403-01"_s};
    // With on=0 no code is made, so every code stays empty.
    QTest::newRow("off") << u"on=0"_s << QStringList{u""_s, u""_s, u""_s};
}

void TestAssetCodes::automaticCodes()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, codes);
    TLedger ledger;
    Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"家具"_s);
    AssetNumbering::Write(RAssetNumbering::Decode(pattern));
    QStringList got;
    for (int cls : {1, 1, 2}) {
        RAsset a = named(QString(), u"卡片"_s);
        a.CataId = cls;
        QVERIFY(TAssetsSet::SaveAsset(a));
        got.append(a.Code);
    }
    QCOMPARE(got, codes);
    // A typed code is kept as it is under every pattern.
    RAsset typed = named(u"MY-1"_s, u"自编"_s);
    QVERIFY(TAssetsSet::SaveAsset(typed));
    QCOMPARE(typed.Code, u"MY-1"_s);
}

void TestAssetCodes::numberingSkipsCodesInUseAndNumbersImports()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    Save(named(u"ZC0002"_s, u"手工编码"_s));
    // Trace: ZC0002 is already taken by hand. The first blank row gets ZC0001, ZC0009 is kept as
    // typed, and the third row skips the used ZC0002 and gets ZC0003. The next card then gets
    // ZC0004.
    QCOMPARE(importRows({{QString(), u"椅子"_s}, {u"ZC0009"_s, u"桌子"_s}, {QString(), u"柜子"_s}}), 3);
    QCOMPARE(column(u"select Code from assets order by Id"_s), (QStringList{u"ZC0002"_s, u"ZC0001"_s, u"ZC0009"_s, u"ZC0003"_s}));
    RAsset card = named(QString(), u"卡片"_s);
    QVERIFY(TAssetsSet::SaveAsset(card));
    QCOMPARE(card.Code, u"ZC0004"_s);
}

void TestAssetCodes::concurrentCardSavesGetDistinctCodes()
{
    if (!HasPostgres())
        QSKIP("no PostgreSQL test server");
    TLedger ledger(u"postgresql"_s);
    // Two processes each save 25 cards. Fifty distinct codes whose largest is ZC0050 means every
    // number from 1 to 50 was used once.
    constexpr int perProcess = 25;
    QList<QProcess *> savers;
    for (int i = 0; i < 2; ++i) {
        // Each child runs this same test binary. main sees ZK_CARD_SAVER and saves cards into this
        // ledger instead of running the tests.
        auto *p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"ZK_CARD_SAVER"_s, ledger.ConnectionString());
        env.insert(u"ZK_CARD_COUNT"_s, QString::number(perProcess));
        p->setProcessEnvironment(env);
        savers.append(p);
    }
    for (QProcess *p : savers)
        p->start(QCoreApplication::applicationFilePath(), {});
    for (QProcess *p : savers) {
        // Each child gets up to 120 seconds to finish.
        QVERIFY(p->waitForFinished(120000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }
    const QStringList codes = column(u"select Code from assets"_s);
    QCOMPARE(codes.size(), 2 * perProcess);
    QCOMPARE(QSet<QString>(codes.begin(), codes.end()).size(), 2 * perProcess);
    QCOMPARE(Scalar(u"select max(Code) from assets"_s).toString(), u"ZC%1"_s.arg(2 * perProcess, 4, 10, QChar(u'0')));
}

void TestAssetCodes::catchUpReportsDuplicatesAndWritesNothing()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TDatabase &db = AppDatabase();
    // A ledger of an earlier version: no index, and two assets under one code.
    db.Execute(u"drop index ux_assets_code"_s);
    for (const auto &[id, name] : {std::pair{1, u"台式电脑"_s}, std::pair{2, u"复印机"_s}, std::pair{3, u"投影仪"_s}})
        db.Execute(u"insert into assets(Id, Code, Name) values (:Id, :Code, :Name)"_s,
                   {DBParam(u"Id"_s, id), DBParam(u"Code"_s, id == 3 ? u"ZC0003"_s : u"ZC0001"_s), DBParam(u"Name"_s, name)});
    // A snapshot of every row, compared after the catch-up to show that nothing was rewritten.
    const QString rows = column(u"select Id || Code || Name from assets order by Id"_s).join(u'|');
    const int historyRows = Scalar(u"select count(*) from assethistory"_s).toInt();

    // With a code still shared, the catch-up reports it through the prompter and leaves the index
    // out.
    LedgerCatchUp::AfterConnect(db);
    const QString report = ledger.Prompter().LastText();
    QVERIFY2(report.contains(u"资产编码“ZC0001”: 2 项资产 “台式电脑”, “复印机”"_s), qPrintable(report));
    QVERIFY(!report.contains(u"ZC0003"_s));
    QVERIFY(!AssetCodesCatchUp::HasUniqueIndex(db));
    QCOMPARE(column(u"select Id || Code || Name from assets order by Id"_s).join(u'|'), rows);
    QCOMPARE(Scalar(u"select count(*) from assethistory"_s).toInt(), historyRows);
    // The ledger stays usable: a card is saved, its code checked.
    QVERIFY(refusal(named(u"ZC0003"_s, u"新卡片"_s)).contains(u"投影仪"_s));

    // Once settled, the next connection makes the index and says nothing.
    db.Execute(u"update assets set Code='ZC0002' where Id=2"_s);
    const qsizetype shown = ledger.Prompter().Messages.size();
    LedgerCatchUp::AfterConnect(db);
    QVERIFY(AssetCodesCatchUp::HasUniqueIndex(db));
    // An unchanged message count means the second catch-up said nothing.
    QCOMPARE(ledger.Prompter().Messages.size(), shown);
}

void TestAssetCodes::classDefaultsAreStored()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    RCatalog cls;
    cls.Name = u"电子设备"_s;
    // The five texts are stored on the new class and read back unchanged below.
    ClassDefaults::Read({u"3"_s, u"5"_s, u"直线法"_s, u"台"_s, u"电子设备"_s}, cls);
    QVERIFY(TCatalogSet::NewChild(cls));
    RCatalog plain;
    plain.Name = u"其他"_s;
    QVERIFY(TCatalogSet::NewChild(plain));
    TCatalogSet set;
    set.LoadTree();
    QCOMPARE(ClassDefaults::Texts(set.AsData()), (QStringList{u"3"_s, u"5"_s, u"直线法"_s, u"台"_s, u"电子设备"_s}));
    // The second class, saved without defaults, gives five empty texts.
    set.DataSet()->Next();
    QCOMPARE(ClassDefaults::Texts(set.AsData()), (QStringList{QString(), QString(), QString(), QString(), QString()}));
    // A non-numeric first value, 101 as the second value, and an unknown method name each throw.
    for (const QStringList &bad : {QStringList{u"三"_s}, QStringList{u"3"_s, u"101"_s}, QStringList{u""_s, u""_s, u"无此方法"_s}}) {
        RCatalog c;
        QVERIFY_THROWS_EXCEPTION(EZoError, ClassDefaults::Read(bad, c));
    }
}

void TestAssetCodes::enterpriseClassList()
{
    TLedger ledger;
    // Loading the enterprise list into an empty ledger creates 24 classes.
    QCOMPARE(StandardClasses::Load(StandardClasses::TList::Enterprise), 24);
    TCatalogSet set;
    set.LoadTree();
    QHash<QString, QStringList> byName;
    for (set.DataSet()->First(); !set.DataSet()->Eof(); set.DataSet()->Next())
        byName.insert(set.AsData().Name, ClassDefaults::Texts(set.AsData()));
    // The minimum tax lives; a sub-class takes its parent's defaults.
    const QString tools = u"与生产经营活动有关的器具、工具、家具等"_s;
    QCOMPARE(byName.value(u"房屋及建筑物"_s), (QStringList{u"20"_s, u"5"_s, u"直线法"_s, u"平方米"_s, u"房屋、建筑物"_s}));
    QCOMPARE(byName.value(u"构筑物及其他建筑物"_s), (QStringList{u"20"_s, u"5"_s, u"直线法"_s, u"项"_s, u"房屋、建筑物"_s}));
    QCOMPARE(byName.value(u"生产设备"_s).first(), u"10"_s);
    QCOMPARE(byName.value(u"小型汽车"_s).first(), u"4"_s);
    QCOMPARE(byName.value(u"计算机及网络设备"_s).first(), u"3"_s);
    QCOMPARE(byName.value(u"办公家具"_s), (QStringList{u"5"_s, u"5"_s, u"直线法"_s, u"件"_s, tools}));
    QCOMPARE(byName.value(u"其他"_s).first(), u"5"_s);
    // Either list goes only into a ledger without classes.
    QVERIFY_THROWS_EXCEPTION(EZoError, StandardClasses::Load(StandardClasses::TList::National));
}

// A main of its own replaces QTEST_GUILESS_MAIN so the same binary can act as a card saver.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // When ZK_CARD_SAVER holds a connection string, the process saves ZK_CARD_COUNT cards and
    // exits with their result without running any test.
    if (const QString saver = qEnvironmentVariable("ZK_CARD_SAVER"); !saver.isEmpty())
        return saveCards(saver, qEnvironmentVariableIntValue("ZK_CARD_COUNT"));
    TestAssetCodes test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_assetcodes.moc"
