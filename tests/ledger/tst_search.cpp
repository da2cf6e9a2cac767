/*
 * Tests asset search from condition to SQL and back to text. conditions() builds one ledger per
 * backend row, then runs each case's RAssetWhere through TAssetsSet::Search and compares the
 * sorted codes found with the codes the fixture built to match. fragmentOrderAndBinding() checks
 * the clause BuildAssetQuery emits for the SQLite dialect: the order of its fragments, and that
 * values go in as bound parameters rather than as text. The remaining tests check that an expiry
 * month outside 1..12 is refused before any statement runs, and that DescribeWhere and ClearWhere
 * agree with the labels set in a fresh home.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "data/SqlDialect.h"
#include "ledger/AssetWhere.h"

using namespace ZkTest;
using namespace LedgerFixture;

class TestSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data() { AddBackendRows(); }
    void conditions();
    void fragmentOrderAndBinding();
    void expiryMonthOutOfRangeIsRefused();
    void describe_data();
    void describe();
};

// The columns a Keyword search covers, in the same order as the pointer array in buildFixture, so
// asset K(i+1) holds the keyword only in column i.
static const QStringList keywordColumns = {
    QStringLiteral("Code"),   QStringLiteral("BarCode"), QStringLiteral("Name"),      QStringLiteral("PartNo"), QStringLiteral("GBCode"),
    QStringLiteral("Config"), QStringLiteral("Factory"), QStringLiteral("AssetNote"), QStringLiteral("Str1"),   QStringLiteral("Str2"),
    QStringLiteral("Str3"),   QStringLiteral("Str4"),    QStringLiteral("Str5"),      QStringLiteral("Str6")};

// The baseline asset: method 1, started 2020-01-01, 5 years, 原值 1000, 残值 0. The other fixture
// assets start from it, so the fields a case sets are what tell them apart.
static RAsset plain(const QString &code) { return Asset(code, 1, QDate(2020, 1, 1), 5, 1000, 0); }

// Fourteen assets that each hold 电脑 in one keyword column only, and one asset per other condition.
static QMap<QString, int> buildFixture()
{
    QMap<QString, int> ids;
    auto save = [&](const RAsset &a) { ids.insert(a.Code, Save(a)); };
    for (int i = 0; i < keywordColumns.size(); ++i) {
        RAsset a = plain(QStringLiteral("K%1").arg(i + 1));
        // This array must keep the order of keywordColumns. For i == 0 it overwrites Code itself,
        // so K1's code becomes K1旧电脑, which is why conditions() renames that hit and why "code
        // contains" finds only it.
        QString *column[] = {&a.Code,      &a.BarCode, &a.Name, &a.PartNo, &a.GBCode, &a.Config, &a.Factory,
                             &a.AssetNote, &a.Str1,    &a.Str2, &a.Str3,   &a.Str4,   &a.Str5,   &a.Str6};
        *column[i] = i == 0 ? QStringLiteral("K1旧电脑") : QStringLiteral("旧电脑%1").arg(i + 1);
        save(a);
    }
    for (int i = 1; i <= 5; ++i) {
        // The prefixes are chosen so "01" matches 01, 0100 and 010203 but not 02 or 0201, and
        // "0100" matches only itself. Catalog and department share Ids, so asset Ci has class i
        // and department i.
        static const QStringList codes = {QStringLiteral("01"), QStringLiteral("0100"), QStringLiteral("010203"), QStringLiteral("02"),
                                          QStringLiteral("0201")};
        Node(QStringLiteral("catalog"), i, codes[i - 1], QStringLiteral("类%1").arg(i));
        Node(QStringLiteral("department"), i, codes[i - 1], QStringLiteral("部门%1").arg(i));
        RAsset a = plain(QStringLiteral("C%1").arg(i));
        a.CataId = a.UseDeptId = i;
        save(a);
    }
    RAsset q1 = plain(QStringLiteral("Q1"));
    q1.Name = QStringLiteral("O'Neil 50%");
    q1.Depositary = QStringLiteral("O'Neil");
    save(q1);
    // Q2 differs from Q1 only after "50". A search for "50%" that treated % as a wildcard would
    // also match "50元", so finding only Q1 shows the percent sign is escaped.
    RAsset q2 = plain(QStringLiteral("Q2"));
    q2.Name = QStringLiteral("O'Neil 50元");
    save(q2);
    RAsset u1 = plain(QStringLiteral("U1"));
    u1.Name = QStringLiteral("a_b\\c");
    save(u1);
    // Likewise U2 puts x where U1 has an underscore, so an unescaped _ in "a_b" would find U2 as
    // well.
    RAsset u2 = plain(QStringLiteral("U2"));
    u2.Name = QStringLiteral("axb\\c");
    save(u2);
    RAsset d0 = plain(QStringLiteral("D0"));
    // MethodId 0 is the one case the Depreciating condition separates; the where clause tests
    // MethodId>0.
    d0.MethodId = 0;
    save(d0);
    RAsset r1 = plain(QStringLiteral("R1"));
    save(r1);
    // save() stores the new Id only in the map and does not change r1, so the Id has to be copied
    // back before SaveReduce can mark the asset disposed.
    r1.Id = ids[QStringLiteral("R1")];
    r1.ReduceDate = QDateTime(QDate(2023, 5, 1), QTime(0, 0));
    TAssetsSet::SaveReduce(std::as_const(r1));
    // E1 is the only asset started in 2010. The expiry cases with 2015/2 and 2015/1 find it and
    // miss it respectively, which pins where the month boundary falls.
    save(Asset(QStringLiteral("E1"), 1, QDate(2010, 1, 15), 5, 1000, 0));
    // 原值 5000.5 is TMoney::FromUnits(50005000), so the inclusive-bounds case puts both bounds on
    // exactly this value. 残值 300 and 10 years set V1 apart from every plain asset.
    RAsset v1 = Asset(QStringLiteral("V1"), 2, QDate(2020, 1, 1), 10, 5000.5, 300);
    v1.Float1 = 2.5;
    v1.Date1 = QDateTime(QDate(2021, 6, 30), QTime(0, 0));
    save(v1);
    RAsset a1 = plain(QStringLiteral("A1"));
    a1.AddKind = QStringLiteral("捐赠");
    a1.LayPlace = QStringLiteral("机房");
    a1.UseState = QStringLiteral("暂时闲置");
    save(a1);
    save(plain(QStringLiteral("H1")));
    save(plain(QStringLiteral("H2")));
    // Only Id and AssetId are filled in; the changed and repaired conditions need no more than a
    // row that refers to the asset.
    AppDatabase().Execute(QStringLiteral("insert into modification(Id, AssetId) values(1, :Id)"),
                          {DBParam(QStringLiteral("Id"), ids[QStringLiteral("H1")])});
    AppDatabase().Execute(QStringLiteral("insert into repair(Id, AssetId) values(1, :Id)"),
                          {DBParam(QStringLiteral("Id"), ids[QStringLiteral("H2")])});
    return ids;
}

void TestSearch::conditions()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    const QMap<QString, int> ids = buildFixture();
    const QStringList all = ids.keys();
    QStringList keywordHits;
    for (int i = 1; i <= keywordColumns.size(); ++i)
        keywordHits.append(QStringLiteral("K%1").arg(i));
    keywordHits[0] = QStringLiteral("K1旧电脑"); // its code is the column that holds the keyword
    // Every asset except D0, which does not depreciate, and R1, which is disposed.
    QStringList heldDepreciating = all;
    heldDepreciating.removeAll(QStringLiteral("D0"));
    heldDepreciating.removeAll(QStringLiteral("R1"));

    struct Case {
        const char *name;
        std::function<void(RAssetWhere &)> set;
        QStringList expected;
    };
    // Each case starts from an empty RAssetWhere. An empty expected list means nothing may match;
    // for the crafted value this shows the quotes were not read as SQL.
    const QList<Case> cases = {
        {"no conditions", [](RAssetWhere &) {}, all},
        {"keyword in each of 14 columns", [](RAssetWhere &w) { w.Keyword = QStringLiteral("电脑"); }, keywordHits},
        {"keyword with a quote",
         [](RAssetWhere &w) { w.Keyword = QStringLiteral("O'Neil"); },
         {QStringLiteral("Q1"), QStringLiteral("Q2")}},
        {"percent literally", [](RAssetWhere &w) { w.Keyword = QStringLiteral("50%"); }, {QStringLiteral("Q1")}},
        {"underscore literally", [](RAssetWhere &w) { w.Name = QStringLiteral("a_b"); }, {QStringLiteral("U1")}},
        {"backslash literally", [](RAssetWhere &w) { w.Keyword = QStringLiteral("_b\\c"); }, {QStringLiteral("U1")}},
        {"crafted value stays a value", [](RAssetWhere &w) { w.Keyword = QStringLiteral("x' or '1'='1"); }, {}},
        {"id", [&](RAssetWhere &w) { w.Id = ids[QStringLiteral("V1")]; }, {QStringLiteral("V1")}},
        {"not depreciating", [](RAssetWhere &w) { w.Depreciating = false; }, {QStringLiteral("D0")}},
        {"held and depreciating",
         [](RAssetWhere &w) {
             w.Reduced = false;
             w.Depreciating = true;
         },
         heldDepreciating},
        {"disposed", [](RAssetWhere &w) { w.Reduced = true; }, {QStringLiteral("R1")}},
        {"equal texts",
         [](RAssetWhere &w) {
             w.AddKind = QStringLiteral("捐赠");
             w.LayPlace = QStringLiteral("机房");
         },
         {QStringLiteral("A1")}},
        {"equal text with a quote", [](RAssetWhere &w) { w.Depositary = QStringLiteral("O'Neil"); }, {QStringLiteral("Q1")}},
        {"use state contains", [](RAssetWhere &w) { w.UseState = QStringLiteral("闲置"); }, {QStringLiteral("A1")}},
        {"code contains", [](RAssetWhere &w) { w.Code = QStringLiteral("旧电脑"); }, {QStringLiteral("K1旧电脑")}},
        {"class prefix",
         [](RAssetWhere &w) { w.CataCode = QStringLiteral("01"); },
         {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}},
        {"department prefix", [](RAssetWhere &w) { w.UseDeptCode = QStringLiteral("0100"); }, {QStringLiteral("C2")}},
        {"start date range",
         [](RAssetWhere &w) {
             w.AccountDateFrom = QDate(2010, 1, 15);
             w.AccountDateTo = QDate(2010, 12, 31);
         },
         {QStringLiteral("E1")}},
        {"value bounds inclusive",
         [](RAssetWhere &w) { w.OriginValueFrom = w.OriginValueTo = TMoney::FromUnits(50005000); },
         {QStringLiteral("V1")}},
        {"residual and life",
         [](RAssetWhere &w) {
             w.EndValueFrom = TMoney::Yuan(300);
             w.UseYearsFrom = 6;
         },
         {QStringLiteral("V1")}},
        {"expiry before the month",
         [](RAssetWhere &w) {
             w.ExpiryYear = 2015;
             w.ExpiryMonth = 2;
         },
         {QStringLiteral("E1")}},
        {"expiry not yet",
         [](RAssetWhere &w) {
             w.ExpiryYear = 2015;
             w.ExpiryMonth = 1;
         },
         {}},
        {"expiry year alone adds nothing", [](RAssetWhere &w) { w.ExpiryYear = 2015; }, all},
        {"user text", [](RAssetWhere &w) { w.Str3 = QStringLiteral("电脑"); }, {QStringLiteral("K11")}},
        {"user number and date",
         [](RAssetWhere &w) {
             w.Float1From = 2;
             w.Float1To = 3;
             w.Date1To = QDate(2021, 6, 30);
         },
         {QStringLiteral("V1")}},
        {"changed", [](RAssetWhere &w) { w.Changed = true; }, {QStringLiteral("H1")}},
        {"repaired", [](RAssetWhere &w) { w.Repaired = true; }, {QStringLiteral("H2")}},
        {"changed false adds nothing",
         [](RAssetWhere &w) {
             w.Changed = false;
             w.Repaired = false;
         },
         all},
    };
    TAssetsSet list;
    for (const Case &c : cases) {
        RAssetWhere where;
        c.set(where);
        // Search returns the row count; each row's code is then read by column index through
        // CodeFld.
        const int count = list.Search(where);
        QStringList found;
        for (int r = 0; r < count; ++r)
            found.append(list.DataSet()->ValueAt(r, list.CodeFld->Index()).toString());
        QStringList expected = c.expected;
        // Both lists are sorted, so the comparison ignores row order, which is checked separately
        // below by Id.
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        QVERIFY2(found == expected, qPrintable(QStringLiteral("%1: found %2").arg(QLatin1String(c.name), found.join(u' '))));
        // After a search the cursor must be on the first row, and the first row's Id must not be
        // above the last row's.
        if (count > 0) {
            QCOMPARE(list.DataSet()->RecNo(), 0);
            QVERIFY(list.DataSet()->ValueAt(0, list.IdFld->Index()).toInt() <=
                    list.DataSet()->ValueAt(count - 1, list.IdFld->Index()).toInt());
        }
    }
    // No case may bring up a prompt, including the ones that match nothing.
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

void TestSearch::fragmentOrderAndBinding()
{
    TFreshHome home; // the description names fields by their labels
    TSqliteDialect dialect;
    // An empty condition gives an empty string, not a bare " where".
    QCOMPARE(BuildAssetQuery(RAssetWhere(), dialect).WhereClause, QString());
    RAssetWhere w;
    w.Reduced = false;
    w.Depreciating = true;
    w.CataCode = QStringLiteral("01");
    w.Keyword = QStringLiteral("x'y");
    const TAssetQuery q = BuildAssetQuery(w, dialect);
    // Depreciating comes before Reduced in the statement, although the description names Reduced first.
    QVERIFY2(q.WhereClause.startsWith(QStringLiteral(" where (a.Code like :w1")), qPrintable(q.WhereClause));
    QVERIFY(q.WhereClause.contains(QStringLiteral(") and MethodId>0 and ReduceDate is Null and c.Code like :w2 escape")));
    // The keyword is bound as :w1 wrapped in % on both sides, the class code as :w2 with a
    // trailing %, and the raw text never appears in the clause.
    QVERIFY(!q.WhereClause.contains(QStringLiteral("x'y")));
    QCOMPARE(q.Params.size(), 2);
    QCOMPARE(q.Params[0].Value.toString(), QStringLiteral("%x'y%"));
    QCOMPARE(q.Params[1].Value.toString(), QStringLiteral("01%"));
    QCOMPARE(DescribeWhere(w), QStringLiteral("关键字包含x'y, 现有资产, 计提折旧, 资产分类是01"));
}

void TestSearch::expiryMonthOutOfRangeIsRefused()
{
    // Uses the default backend, since refusing the month happens before any SQL is built.
    TLedger ledger;
    Save(plain(QStringLiteral("X")));
    TAssetsSet list;
    QCOMPARE(list.Search(RAssetWhere()), 1);
    // One month on each side of the range 1..12; each one must throw EConvertError, or QFAIL ends
    // the test.
    for (int month : {0, 13}) {
        RAssetWhere w;
        w.ExpiryYear = 2020;
        w.ExpiryMonth = month;
        try {
            list.Search(w);
            QFAIL("a month outside 1..12 was accepted");
        } catch (const EConvertError &e) {
            QVERIFY(e.Message().contains(QStringLiteral("1到12")));
        }
        QCOMPARE(list.DataSet()->RecordCount(), 1); // no statement ran: the list is as it was
    }
    QVERIFY(ledger.Prompter().Messages.isEmpty());
}

// Needed so RAssetWhere can be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(RAssetWhere)

void TestSearch::describe_data()
{
    QTest::addColumn<RAssetWhere>("where");
    QTest::addColumn<QString>("text");
    RAssetWhere w;
    QTest::newRow("empty") << w << QString();
    w.Keyword = QStringLiteral("电脑");
    w.Reduced = false;
    QTest::newRow("spec example") << w << QStringLiteral("关键字包含电脑, 现有资产");
    // Resetting w keeps each row's conditions from carrying over into the next row.
    w = RAssetWhere();
    w.Id = 5;
    w.Depreciating = false;
    w.AddKind = QStringLiteral("购入");
    w.Depositary = QStringLiteral("张伟");
    w.UseDeptCode = QStringLiteral("0102");
    QTest::newRow("id, method, kinds") << w << QStringLiteral("Id是5, 不计提折旧, 增加方式为购入, 保管人员是张伟, 使用部门是0102");
    w = RAssetWhere();
    w.AccountDateFrom = QDate(2020, 1, 2);
    w.OriginValueTo = TMoney::FromUnits(15005000);
    w.ExpiryYear = 2024;
    w.ExpiryMonth = 3;
    w.Str2 = QStringLiteral("甲");
    w.Float3From = 2;
    w.Date2To = QDate(2021, 12, 31);
    w.Changed = true;
    w.Repaired = true;
    // Str2 is described under 项目, the label describe() sets for index 1, while Float3 and Date2
    // keep their default labels. The expiry year and month appear as two separate parts, and
    // FromUnits(15005000) prints as 1500.5.
    QTest::newRow("ranges and custom labels") << w
                                              << QStringLiteral("启用日期>=2020-01-02, 原值<=1500.5, 折旧到期2024年, 折旧到期3月, "
                                                                "项目是甲, 数字型3>=2, 日期型2<=2021-12-31, 已变更过, 已维修过");
}

void TestSearch::describe()
{
    QFETCH(RAssetWhere, where);
    QFETCH(QString, text);
    TFreshHome home;
    // Set before describing, because DescribeWhere names fields by their current labels.
    CustomLabels::SetLabel(1, QStringLiteral("项目"));
    QCOMPARE(DescribeWhere(where), text);
    RAssetWhere cleared = where;
    // ClearWhere must reset every field the rows set; any field it missed would still appear in
    // the cleared description.
    ClearWhere(cleared);
    QCOMPARE(DescribeWhere(cleared), QString());
}

QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
