/*
 * Checks the settings read at startup and kept in the keyvalue table: custom field labels and the
 * company record, updating a key's row in place, the pick lists a new ledger starts with, and the
 * byte-length rule behind TCompany::IsFilled. The database tests run once per backend through
 * AddBackendRows.
 */
#include "ZkTest.h"
#include "app/Company.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "app/Startup.h"

using namespace ZkTest;

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startupLoadsLabelsAndCompany_data() { AddBackendRows(); }
    void startupLoadsLabelsAndCompany();
    void writeValuesUpdatesElseInserts_data() { AddBackendRows(); }
    void writeValuesUpdatesElseInserts();
    void newLedgerHasTheUsualPickLists_data() { AddBackendRows(); }
    void newLedgerHasTheUsualPickLists();
    void companyFilledByGbkBytes_data();
    void companyFilledByGbkBytes();
};

void TestSettings::startupLoadsLabelsAndCompany()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    QVERIFY(TKeyValue2::WriteValues(kFirstLabel, QStringLiteral("品牌"), false, 0, 0));
    QVERIFY(TKeyValue2::WriteValues(kFirstLabel + 1, QString(), false, 0, 0)); // empty: default again
    AppDatabase().Execute(QStringLiteral("update Company set CompanyName=:N"),
                          {DBParam(QStringLiteral("N"), QStringLiteral("大连某某有限公司"))});
    // Loading at startup fills the label table and the current company from the ledger.
    ZoStartup::LoadStartupSettings();
    QCOMPARE(CustomLabels::LabelOf(QStringLiteral("Str1")), QStringLiteral("品牌"));
    // A label left empty or never written falls back to its default caption.
    QCOMPARE(CustomLabels::LabelOf(QStringLiteral("Str2")), QStringLiteral("字符型2"));
    QCOMPARE(CustomLabels::LabelOf(QStringLiteral("Date3")), QStringLiteral("日期型3"));
    QCOMPARE(CurrentCompany().CompanyName, QStringLiteral("大连某某有限公司"));
    QCOMPARE(CurrentCompany().Id, 1);
}

void TestSettings::writeValuesUpdatesElseInserts()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    QVERIFY(TKeyValue2::WriteValues(kPickUseState, QStringLiteral("在用\r\n闲置"), false, 0, 0));
    // The second write updates the key's row instead of adding another.
    QVERIFY(TKeyValue2::WriteValues(kPickUseState, QStringLiteral("在用"), false, 0, 0));
    QCOMPARE(Scalar(QStringLiteral("select count(*) from keyvalue where KeyId=19")).toInt(), 1);
    QCOMPARE(TKeyValue2::ReadStr(kPickUseState, QStringLiteral("x")), QStringLiteral("在用"));
    // A missing flag gets its row and reads false; writing it clears the other columns.
    QVERIFY(!KeyValues().DailyTipPrompt());
    QCOMPARE(Scalar(QStringLiteral("select count(*) from keyvalue where KeyId=1")).toInt(), 1);
    // Junk in the other columns shows that writing the flag clears them.
    AppDatabase().Execute(QStringLiteral("update keyvalue set Vstr='junk', Vint=7 where KeyId=1"));
    KeyValues().SetDailyTipPrompt(true);
    QVERIFY(KeyValues().DailyTipPrompt());
    QVERIFY(TKeyValue2::ReadBool(kDailyTipPrompt));
    QCOMPARE(Scalar(QStringLiteral("select Vint from keyvalue where KeyId=1")).toInt(), 0);
    QCOMPARE(Scalar(QStringLiteral("select Vstr from keyvalue where KeyId=1")).toString(), QString());
}

// A new ledger offers the usual 增加方式, 使用情况, 减少方式 and 维修类别; the
// lists a company fills itself (存放地点, 职员, 维修部门) start empty.
void TestSettings::newLedgerHasTheUsualPickLists()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // A pick list is stored as one string with one entry per line; only the leading entries are
    // compared, so a longer list still passes.
    const auto lines = [](int key) { return TKeyValue2::ReadStr(key, QString()).split(QLatin1Char('\n')); };
    QCOMPARE(lines(kPickAddKind).mid(0, 6), (QStringList{QStringLiteral("购入"), QStringLiteral("自建"), QStringLiteral("投资者投入"),
                                                         QStringLiteral("捐赠"), QStringLiteral("盘盈"), QStringLiteral("融资租入")}));
    QCOMPARE(lines(kPickUseState).mid(0, 3), (QStringList{QStringLiteral("在用"), QStringLiteral("未使用"), QStringLiteral("闲置")}));
    QVERIFY(lines(kPickReduceWay).contains(QStringLiteral("捐赠转出")));
    QCOMPARE(lines(kPickRepairKind).mid(0, 3), (QStringList{QStringLiteral("小修"), QStringLiteral("中修"), QStringLiteral("大修")}));
    for (int key : {int(kPickStaff), int(kPickLayPlace), int(kPickRepairDept)})
        QCOMPARE(TKeyValue2::ReadStr(key, QString()), QString());
}

void TestSettings::companyFilledByGbkBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("filled");
    // The name is measured in GBK bytes, two for each Chinese character: 8 bytes count as filled,
    // 7 and 6 do not.
    QTest::newRow("4 chinese = 8 bytes") << QStringLiteral("某某公司") << true;
    QTest::newRow("3 chinese = 6 bytes") << QStringLiteral("某公司") << false;
    QTest::newRow("7 ascii") << QStringLiteral("ACME Co") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestSettings::companyFilledByGbkBytes()
{
    QFETCH(QString, name);
    QFETCH(bool, filled);
    TCompany c;
    c.CompanyName = name;
    QCOMPARE(c.IsFilled(), filled);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
