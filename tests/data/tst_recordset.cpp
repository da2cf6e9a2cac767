/*
 * Tests for the record sets that run SQL against the application database and keep the result in
 * an in-memory cache of TDataSet rows. Each test that touches the database first builds a TLedger,
 * then seeds rows with AppDatabase().Execute and checks the table itself through Scalar. The tests
 * cover declared fields and null reads, edits that stay in the cache, joining a column, money
 * text, client dataset field sizes, error text on a bad statement, a model bound to the dataset,
 * sorting, and a paged list whose page read fails. The backend test takes its backend from
 * AddBackendRows and restores the table it renames.
 */
#include "ZkTest.h"
#include "data/RecordSet.h"
#include "data/RecordSetModel.h"
#include "ledger/Asset.h"
#include "ledger/AssetWhere.h"

using namespace ZkTest;

class TestRecordSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declaredFieldsAndNulls();
    void cacheChangesNeverWriteBack();
    void joinValues();
    void moneyDisplay_data();
    void moneyDisplay();
    void moneyFromText_data();
    void moneyFromText();
    void clientFieldDefSizes();
    void badStatementRaisesTextAndCloses();
    void modelFollowsTheCache();
    void sortText();
    // Feeds the backend column that the test reads through QFETCH.
    void failedPageRaisesAndIsNotKept_data() { AddBackendRows(); }
    void failedPageRaisesAndIsNotKept();
};

static void seedDepartments()
{
    // The three departments are ordered by Code. Id 1 has a NULL Manager, which the null and sort
    // tests rely on.
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name, Manager) values (1, '01', '财务部', null)"));
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name, Manager) values (2, '02', '行政部', '张三')"));
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name, Manager) values (3, '03', '技术部', '李四')"));
}

void TestRecordSet::declaredFieldsAndNulls()
{
    TLedger ledger;
    AppDatabase().Execute(QStringLiteral("insert into assets (Id) values (1)"));
    TQuerySet qs;
    // The fourth argument is the visibility flag: Id is declared hidden.
    qs.AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QStringLiteral("编号"));
    TField *code = qs.AddField(TFieldKind::WideString, QStringLiteral("Code"), 50, true, QStringLiteral("资产编号"));
    TField *value = qs.AddField(TFieldKind::Currency, QStringLiteral("OriginValue"), -1, true, QStringLiteral("原值"));
    TField *reduced = qs.AddField(TFieldKind::DateTime, QStringLiteral("ReduceDate"), -1, true, QString());
    TField *qty = qs.AddField(TFieldKind::Integer, QStringLiteral("Qty"), -1, true, QString());
    // Open returns the number of rows read, here the single inserted row.
    QCOMPARE(qs.Open(QStringLiteral("select * from assets")), 1);
    QCOMPARE(code->DisplayLabel(), QStringLiteral("资产编号"));
    // With an empty label, the field name is used as the display label.
    QCOMPARE(reduced->DisplayLabel(), QStringLiteral("ReduceDate"));
    QCOMPARE(code->Size(), 50);
    // An Integer field declared with size -1 reports size 20.
    QCOMPARE(qty->Size(), 20);
    // For a declared size of 50, the display width is 75.
    QCOMPARE(code->DisplayWidth(), 75);
    // The lookup by "id" finds the field declared as "Id", so names are matched regardless of
    // case.
    QVERIFY(!qs.FieldByName(QStringLiteral("id"))->Visible());
    // Only Id was inserted, so each remaining column is NULL and reads as the empty value of its
    // kind.
    QCOMPARE(code->AsString(), QString());
    QCOMPARE(value->AsCurrency(), TMoney());
    QCOMPARE(qty->AsInteger(), 0);
    QVERIFY(!reduced->AsDateTime().isValid());
    QCOMPARE(reduced->DisplayText(), QString());
    // Id is 1, which reads as true.
    QCOMPARE(qs.FieldByName(QStringLiteral("Id"))->AsBoolean(), true);
}

void TestRecordSet::cacheChangesNeverWriteBack()
{
    TLedger ledger;
    seedDepartments();
    TRecordSet rs;
    QCOMPARE(rs.Open(QStringLiteral("select * from department order by Code")), 3);
    TDataSet *ds = rs.DataSet();
    QVERIFY(ds->Locate(QStringLiteral("Name"), QStringLiteral("行政部")));
    // RecNo is zero-based: the department with Code '02' is the second row.
    QCOMPARE(ds->RecNo(), 1);
    QVERIFY(!ds->Locate(QStringLiteral("Name"), QStringLiteral("无此部门")));
    rs.FieldByName(QStringLiteral("Manager"))->SetValue(QStringLiteral("王五"));
    // Post stores the edit in the cache only, as the Scalar checks below confirm.
    ds->Post();
    ds->Append();
    rs.FieldByName(QStringLiteral("Id"))->SetValue(9);
    rs.FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("新部门"));
    ds->Post();
    // Three rows from the table plus the appended one.
    QCOMPARE(ds->RecordCount(), 4);
    ds->First();
    // DeleteCurrent removes the first row, Code '01', from the cache alone.
    rs.DeleteCurrent();
    QCOMPARE(ds->RecordCount(), 3);
    // Locate moves the current record, so the FieldByName read that follows is from Id 2.
    QVERIFY(ds->Locate(QStringLiteral("Id"), 2));
    QCOMPARE(rs.FieldByName(QStringLiteral("Manager"))->AsString(), QStringLiteral("王五"));
    // The table is untouched.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from department")).toInt(), 3);
    QCOMPARE(Scalar(QStringLiteral("select Manager from department where Id=2")).toString(), QStringLiteral("张三"));
    rs.DeleteAll();
    QVERIFY(ds->IsEmpty());
    // The cache is empty after DeleteAll, so this call has nothing to delete.
    rs.DeleteCurrent(); // nothing left: no error
    QCOMPARE(Scalar(QStringLiteral("select count(*) from department")).toInt(), 3);
}

void TestRecordSet::joinValues()
{
    TLedger ledger;
    TRecordSet rs;
    // A record set that was never opened joins to an empty string.
    QCOMPARE(rs.JoinValues(QStringLiteral("Name"), QStringLiteral(",")), QString()); // closed
    rs.Open(QStringLiteral("select Name from department"));
    QCOMPARE(rs.JoinValues(QStringLiteral("Name"), QStringLiteral(",")), QString()); // empty
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name) values (1, '01', 'a')"));
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name) values (2, '02', 'b')"));
    AppDatabase().Execute(QStringLiteral("insert into department (Id, Code, Name) values (3, '03', 'c')"));
    rs.Open(QStringLiteral("select Name from department order by Id"));
    // The separator appears only between values, with none after the last.
    QCOMPARE(rs.JoinValues(QStringLiteral("Name"), QStringLiteral("\r\n")), QStringLiteral("a\r\nb\r\nc"));
}

void TestRecordSet::moneyDisplay_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("million") << qint64(12345675000) << QStringLiteral("1,234,567.50");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0.00");
    QTest::newRow("negative") << qint64(-12345000) << QStringLiteral("-1,234.50");
    // 1050 units is 0.105, a half cent, which rounds up. 1049 units stays at 0.10.
    QTest::newRow("half cent up") << qint64(1050) << QStringLiteral("0.11");
    QTest::newRow("below half") << qint64(1049) << QStringLiteral("0.10");
    QTest::newRow("negative half") << qint64(-1050) << QStringLiteral("-0.11");
    QTest::newRow("hundred") << qint64(1000000) << QStringLiteral("100.00");
}

void TestRecordSet::moneyDisplay()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    // Money::Format takes raw units and always shows two decimals with separators.
    QCOMPARE(Money::Format(value), text);
}

void TestRecordSet::moneyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("ok");
    QTest::newRow("plain") << QStringLiteral("1234567.5") << qint64(12345675000) << true;
    QTest::newRow("separators") << QStringLiteral("1,234.56") << qint64(12345600) << true;
    QTest::newRow("tiny") << QStringLiteral("-0.0001") << qint64(-1) << true;
    QTest::newRow("fifth decimal rounds") << QStringLiteral("0.00005") << qint64(1) << true;
    QTest::newRow("exponent") << QStringLiteral("1e3") << qint64(10000000) << true;
    // A null QString parses as zero.
    QTest::newRow("empty") << QString() << qint64(0) << true;
    // Text that is no number gives no value, and `value` is then not compared.
    QTest::newRow("word") << QStringLiteral("abc") << qint64(0) << false;
}

void TestRecordSet::moneyFromText()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(bool, ok);
    const std::optional<TMoney> c = TMoney::Parse(text);
    QCOMPARE(c.has_value(), ok);
    if (ok)
        QCOMPARE(c->Units(), value);
}

void TestRecordSet::clientFieldDefSizes()
{
    TZoClientDataSet cds;
    TField *wide = cds.AddFieldDef(TFieldKind::WideString, QStringLiteral("Wide"), 200, true, QStringLiteral("宽"));
    TField *narrow = cds.AddFieldDef(TFieldKind::WideString, QStringLiteral("Narrow"), 15, true, QStringLiteral("窄"));
    // The field's Size is not the declared one: 200 becomes 140 and 15 becomes 20. FieldDefSize
    // still reports the declared 15.
    QCOMPARE(wide->Size(), 140);
    QCOMPARE(narrow->Size(), 20);
    QCOMPARE(cds.FieldDefSize(QStringLiteral("Narrow")), 15);
    TField *amount = cds.AddField(TFieldKind::Currency, QStringLiteral("Amount"), true, QStringLiteral("金额"));
    cds.CreateDataSet();
    cds.DataSet()->Append();
    // A double set on a Currency field is stored as exact units: 1234567.5 yuan is 12345675000.
    amount->SetValue(1234567.5);
    QCOMPARE(amount->DisplayText(), QStringLiteral("1,234,567.50"));
    QCOMPARE(amount->AsCurrency().Units(), qint64(12345675000));
}

void TestRecordSet::badStatementRaisesTextAndCloses()
{
    TLedger ledger;
    TRecordSet rs;
    const QString sql = QStringLiteral("select * from nosuchtable");
    try {
        rs.Open(sql);
        QFAIL("no error");
    } catch (const EDatabaseError &e) {
        // The message quotes the SQL between fixed headings, followed by the database's own error
        // text.
        QVERIFY(e.Message().startsWith(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n")));
    }
    // After the failure the record set is not left open.
    QVERIFY(!rs.Active());
    QVERIFY(ledger.Prompter().Messages.isEmpty()); // shown once, by whoever started the work
    // A declared field missing from the result is refused the same way.
    TRecordSet declared;
    declared.AddField(TFieldKind::Integer, QStringLiteral("Missing"), -1, true, QString());
    // Declaring a field that the select does not return raises the same error type when Open runs.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, declared.Open(QStringLiteral("select Id from method")));
}

void TestRecordSet::modelFollowsTheCache()
{
    TLedger ledger;
    seedDepartments();
    TRecordSet rs;
    rs.AddField(TFieldKind::Integer, QStringLiteral("Id"), -1, false, QString());
    rs.AddField(TFieldKind::WideString, QStringLiteral("Name"), 50, true, QStringLiteral("部门名称"));
    // The model is bound to the dataset before Open and still shows the rows loaded later.
    TRecordSetModel model(rs.DataSet());
    rs.Open(QStringLiteral("select Id, Name from department order by Id"));
    QCOMPARE(model.rowCount(), 3);
    // Column 1 shows the declared label rather than the field name.
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("部门名称"));
    QCOMPARE(model.index(2, 1).data().toString(), QStringLiteral("技术部"));
    rs.DataSet()->Append();
    rs.FieldByName(QStringLiteral("Name"))->SetValue(QStringLiteral("新"));
    // The appended row appears in the model at once, before any Post.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.index(3, 1).data().toString(), QStringLiteral("新"));
    rs.DataSet()->First();
    rs.DeleteCurrent();
    QCOMPARE(model.rowCount(), 3);
    // After the first row is deleted, the former second row, Code '02', moves up to row 0.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("行政部"));
}

void TestRecordSet::sortText()
{
    TLedger ledger;
    seedDepartments();
    TRecordSet rs;
    rs.Open(QStringLiteral("select Id, Code, Manager from department"));
    rs.DataSet()->Sort(QStringLiteral("Manager DESC, Code"));
    // Under descending Manager, Id 1, whose Manager is NULL, comes last. The other two are ordered
    // by their text.
    QCOMPARE(rs.JoinValues(QStringLiteral("Id"), QStringLiteral(",")), QStringLiteral("3,2,1"));
    rs.DataSet()->Sort(QStringLiteral("Code"));
    // Sorting by Code alone gives back the insert order.
    QCOMPARE(rs.JoinValues(QStringLiteral("Id"), QStringLiteral(",")), QStringLiteral("1,2,3"));
}

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"

// A long list keeps keys and reads its rows a page at a time. A page that cannot be read
// raises (a blank page would be shown, summed and exported as if stored) and is read
// again, whole, once the table can be read.
void TestRecordSet::failedPageRaisesAndIsNotKept()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // A recursive select inserts 600 assets whose codes are 'A' followed by the Id.
    AppDatabase().Execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 600) "
                                         "insert into assets (Id, Code, Name, OriginValue) select i, 'A' || i, '车床', 100 from n"));
    const int saved = TDataSet::LargeListRows();
    // The large-list threshold is lowered to 10 only for this Search, so 600 rows go to the paged
    // mode. The saved value is restored right after the search.
    TDataSet::SetLargeListRows(10);
    RAssetWhere all;
    ClearWhere(all);
    TAssetsSet list;
    QCOMPARE(list.Search(all), 600);
    TDataSet::SetLargeListRows(saved);
    TDataSet *ds = list.DataSet();
    QVERIFY(ds->Paged());
    const int code = list.CodeFld->Index();
    // Each row's key is its Id, so its expected code is "A" plus the key, matching the insert
    // above.
    auto codeOf = [ds](int row) { return QStringLiteral("A%1").arg(ds->KeyAt(row)); };
    QCOMPARE(ds->ValueAt(0, code).toString(), codeOf(0));

    // Renaming the table makes every later page read fail.
    AppDatabase().Execute(QStringLiteral("alter table assets rename to assets_away"));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->ValueAt(599, code));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, ds->ValueAt(598, code)); // not kept as a blank page
    TRecordSetModel model(ds);
    // The model turns the raised error into an empty cell instead of passing it on.
    QVERIFY(model.data(model.index(599, code)).toString().isEmpty()); // a view painting gets an empty cell
    // Once the table is back, both rows are read again and return their stored codes.
    AppDatabase().Execute(QStringLiteral("alter table assets_away rename to assets"));
    QCOMPARE(ds->ValueAt(599, code).toString(), codeOf(599));
    QCOMPARE(ds->ValueAt(598, code).toString(), codeOf(598));
}
