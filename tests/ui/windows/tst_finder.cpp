/*
 * Tests the search window, the asset picker and the combo box lookup loaders against a seeded
 * ledger. TFinderFrm is built with a callback that receives the RAssetWhere made from its controls
 * and returns whether to accept it. The tests record what the callback is handed and compare it
 * through DescribeWhere. The main window opens the finder modally from Button2 and lists the
 * matching assets, including the register as of a past day. The picker searches held assets, shows
 * them in a grid whose layout is stored per key in syscols, and hands the double-clicked asset to
 * its own callback.
 */
#include "LedgerFixture.h"
#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/AssetWhere.h"
#include "ledger/Disposal.h"
#include "ledger/Modification.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/windows/changes/AssetPick.h"
#include "ui/windows/main/Finder.h"
#include "ui/windows/main/MainFrm.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// An editable combo box is typed into through its line edit, so the text arrives as keys, just as
// in a plain edit.
void type(QWidget *parent, const QString &name, const QString &text)
{
    QWidget *w = parent->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(name));
    if (auto *box = qobject_cast<QComboBox *>(w); box && box->isEditable())
        w = box->lineEdit();
    TypeText(w, text);
}

// findText gives -1 for an unknown item, which clears the selection instead of failing.
void pick(TComboBox *box, const QString &text)
{
    box->setFocus();
    box->setCurrentIndex(box->findText(text));
}

} // namespace

class TestFinder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okHandsEveryControlToTheChoice();
    void resetAndMalformedEntries();
    void finderFeedsTheMainList();
    void asOfListsTheRegisterOfThatDay();
    void pickerSearchesHeldAssets();
    void pickerStartsFromMainListLayoutAndSavesItsOwn();
    void lookupLoaders();
};

void TestFinder::okHandsEveryControlToTheChoice()
{
    TLedger ledger;
    Seed();
    // The label set for custom field 0 must appear among the window's labels.
    CustomLabels::SetLabel(0, u"保修卡号"_s);
    QList<RAssetWhere> handed;
    TFinderFrm frm([&](const RAssetWhere &w) {
        handed.append(w);
        return true;
    });
    frm.show();
    QCOMPARE(frm.windowTitle(), u"查找"_s);
    QCOMPARE(frm.cmbReduced1->currentText(), u"现有资产"_s);
    QVERIFY(!frm.findChildren<QLabel *>().isEmpty());
    bool customLabelShown = false;
    for (const QLabel *l : frm.findChildren<QLabel *>())
        customLabelShown |= l->text() == u"保修卡号"_s;
    QVERIFY(customLabelShown);

    pick(frm.cmbReduced1, u"已减少资产"_s);
    // Names ending in 1 and 2 are the lower and upper bounds. For Float and Date the middle digit
    // is the field number, so edtFloat32 is field 3's upper bound.
    const QList<std::pair<QString, QString>> typed = {
        {u"edtKeyword1"_s, u"键"_s},       {u"edtAssetCode1"_s, u"A0"_s},    {u"edtAssetName1"_s, u"资产"_s},
        {u"edtAssetPartNo1"_s, u"HP"_s},   {u"edtGBCode1"_s, u"GB"_s},       {u"edtFactory1"_s, u"厂"_s},
        {u"edtUseState1"_s, u"在用"_s},    {u"cmbLayPlace1"_s, u"库房"_s},   {u"cmbDepositary1"_s, u"张三"_s},
        {u"edtOriginValue1"_s, u"10.5"_s}, {u"edtOriginValue2"_s, u"200"_s}, {u"edtEndValue1"_s, u"1"_s},
        {u"edtEndValue2"_s, u"2"_s},       {u"edtUseYears1"_s, u"3"_s},      {u"edtUseYears2"_s, u"4"_s},
        {u"edtYearR1"_s, u"2025"_s},       {u"edtMonthR1"_s, u"7"_s},        {u"edtStr1"_s, u"s1"_s},
        {u"edtStr6"_s, u"s6"_s},           {u"edtFloat11"_s, u"5"_s},        {u"edtFloat32"_s, u"6"_s},
        {u"edtDate11"_s, u"2021-02-03"_s}, {u"edtDate32"_s, u"2022-12-31"_s}};
    for (const auto &[name, text] : typed)
        type(&frm, name, text);
    // The kind and department are picked by text and reach the conditions as codes, 0101 and 02.
    pick(frm.edtAssetKind1, u"办公设备/打印机"_s);
    pick(frm.edtUseDept1, u"行政部"_s);
    // A date counts only once it is checked; edtAccountDate2 stays unchecked, so AccountDateTo
    // stays empty.
    frm.edtAccountDate1->SetAsDate(QDate(2020, 1, 1));
    frm.edtAccountDate1->SetChecked(true);
    QTest::mouseClick(frm.cbRepaired1, Qt::LeftButton);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);

    QCOMPARE(handed.size(), 1);
    RAssetWhere e;
    // Starting from a cleared record means every field not set here must also be empty in what was
    // handed.
    ClearWhere(e);
    e.Reduced = true;
    e.Keyword = u"键"_s;
    e.Code = u"A0"_s;
    e.Name = u"资产"_s;
    e.PartNo = u"HP"_s;
    e.GBCode = u"GB"_s;
    e.Factory = u"厂"_s;
    e.CataCode = u"0101"_s;
    e.UseDeptCode = u"02"_s;
    e.UseState = u"在用"_s;
    e.LayPlace = u"库房"_s;
    e.Depositary = u"张三"_s;
    e.AccountDateFrom = QDate(2020, 1, 1);
    // The 10.5 typed as the lower original value is expected as 105000 units, while the 200 upper
    // bound is given through Yuan.
    e.OriginValueFrom = TMoney::FromUnits(105000);
    e.OriginValueTo = TMoney::Yuan(200);
    e.EndValueFrom = TMoney::Yuan(1);
    e.EndValueTo = TMoney::Yuan(2);
    e.UseYearsFrom = 3;
    e.UseYearsTo = 4;
    e.ExpiryYear = 2025;
    e.ExpiryMonth = 7;
    e.Str1 = u"s1"_s;
    e.Str6 = u"s6"_s;
    e.Float1From = 5;
    e.Float3To = 6;
    e.Date1From = QDate(2021, 2, 3);
    e.Date3To = QDate(2022, 12, 31);
    e.Repaired = true;
    QCOMPARE(DescribeWhere(handed[0]), DescribeWhere(e));
    // The two optional fields are also checked directly for absence.
    QCOMPARE(handed[0].AccountDateTo.has_value(), false);
    QCOMPARE(handed[0].Changed.has_value(), false);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
}

void TestFinder::resetAndMalformedEntries()
{
    TLedger ledger;
    Seed();
    int calls = 0;
    // The callback refuses its first call and accepts every later one.
    TFinderFrm frm([&](const RAssetWhere &) { return ++calls > 1; });
    frm.show();
    pick(frm.cmbReduced1, u"不限"_s);
    type(&frm, u"edtKeyword1"_s, u"x"_s);
    // Month 13 makes this date invalid.
    type(&frm, u"edtDate21"_s, u"2012-13-01"_s);
    type(&frm, u"cmbLayPlace1"_s, u"库房"_s);
    pick(frm.edtAssetKind1, u"车辆"_s);
    frm.edtAccountDate2->SetChecked(true);
    QTest::mouseClick(frm.cbChanged1, Qt::LeftButton);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    // The bad date is caught before the callback runs, and the prompt repeats the text as it was
    // typed.
    QCOMPARE(calls, 0); // the bad date stops it, the window stays
    QVERIFY(ledger.Prompter().LastText().contains(u"2012-13-01"_s));
    QVERIFY(frm.isVisible());

    // Reset clears every condition but leaves the reduced-state choice as it was.
    QTest::mouseClick(frm.btnReset1, Qt::LeftButton);
    QCOMPARE(frm.cmbReduced1->currentText(), u"不限"_s); // left as it was
    QVERIFY(frm.edtKeyword1->text().isEmpty());
    QVERIFY(frm.cmbLayPlace1->currentText().isEmpty());
    QCOMPARE(frm.edtAssetKind1->currentIndex(), -1);
    QVERIFY(frm.edtAccountDate2->AsDate().isNull());
    QVERIFY(!frm.cbChanged1->isChecked());
    RAssetWhere empty;
    ClearWhere(empty);
    // After the reset, the window's conditions equal a cleared record.
    QCOMPARE(DescribeWhere(frm.Conditions()), DescribeWhere(empty));

    // A refusing choice keeps the window open; 取消 closes without a call.
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(frm.isVisible());
    QTest::mouseClick(frm.btnCancel1, Qt::LeftButton);
    QCOMPARE(calls, 1);
    QVERIFY(!frm.isVisible());
}

void TestFinder::finderFeedsTheMainList()
{
    TLedger ledger;
    Seed();
    TmainFrm main;
    main.show();
    // The finder is modal, so its handler is registered before Button2 opens it.
    WhenModal("TFinderFrm", [](QWidget *w) {
        auto *frm = static_cast<TFinderFrm *>(w);
        pick(frm->cmbReduced1, u"不限"_s);
        pick(frm->edtUseDept1, u"财务部"_s);
        QTest::mouseClick(frm->btnOk1, Qt::LeftButton);
    });
    QTest::mouseClick(main.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    QCOMPARE(Codes(main.Assets().DataSet()), QStringList{u"A001"_s}); // department 0100 lies under 01
    QCOMPARE(main.StatusText(2), u"共 1 条"_s);
}

// 截至日期 lists the assets held at the end of that day with that day's 原值:
// A was worth 1,000 then (raised to 1,500 in March), B came in April, C was
// disposed of in March.
void TestFinder::asOfListsTheRegisterOfThatDay()
{
    TLedger ledger;
    using namespace LedgerFixture;
    const int a = Save(Asset(u"A"_s, 1, QDate(2025, 1, 10), 10, 1000, 0));
    Save(Asset(u"B"_s, 1, QDate(2026, 4, 1), 10, 2000, 0));
    const int c = Save(Asset(u"C"_s, 1, QDate(2025, 1, 10), 10, 3000, 0));
    RAsset raised = Fetched(a);
    // The change carries the value before and after; ConfirmChange applies it as of 2026-03-05.
    RModification change;
    change.AssetId = a;
    change.ModifyDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    change.OriginalValue1 = raised.OriginValue;
    raised.OriginValue = Yuan(1500);
    change.OriginalValue2 = raised.OriginValue;
    QVERIFY(TModificationSet::ConfirmChange(raised, change));
    RAsset disposed = Fetched(c);
    // C leaves on 2026-03-10, after the day being asked about.
    disposed.ReduceDate = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
    disposed.ReduceWay = u"报废"_s;
    QVERIFY(Disposal::WriteDisposal(disposed));

    TmainFrm main;
    main.show();
    WhenModal("TFinderFrm", [](QWidget *w) {
        auto *frm = static_cast<TFinderFrm *>(w);
        pick(frm->cmbReduced1, u"不限"_s);
        // As of 2026-02-28, A is held at 1000 because the raise came later, B is not yet acquired,
        // and C is not yet disposed of.
        frm->edtAsOf1->SetAsDate(QDate(2026, 2, 28));
        frm->edtAsOf1->SetChecked(true);
        QTest::mouseClick(frm->btnOk1, Qt::LeftButton);
    });
    QTest::mouseClick(main.findChild<QPushButton *>(u"Button2"_s), Qt::LeftButton);
    TAssetsSet &list = main.Assets();
    QCOMPARE(Codes(list.DataSet()), (QStringList{u"A"_s, u"C"_s}));
    list.DataSet()->First();
    // The first row is A, at the value in force that day rather than the current 1500.
    QCOMPARE(list.OriginValueFld->AsCurrency(), Yuan(1000));
    QVERIFY(list.ReduceDateFld->IsNull()); // C was still held that day
    QCOMPARE(main.StatusText(2), u"共 2 条"_s);
}

void TestFinder::pickerSearchesHeldAssets()
{
    TLedger ledger;
    Seed();
    QList<RAsset> chosen;
    TAssetPickFrm frm([&](const RAsset &a) {
        chosen.append(a);
        return true;
    });
    frm.show();
    TypeText(frm.edtKeyword1, u"A002"_s); // disposed: not offered
    QTest::mouseClick(frm.btnFind1, Qt::LeftButton);
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n没有找到任何相关记录,请重新指定查询条件."_s);
    // With nothing found, the picker stays on its search page.
    QVERIFY(!frm.OnListPage());

    frm.edtKeyword1->clear();
    TypeText(frm.edtKeyword1, u"A00"_s);
    // Return in the keyword field runs the search just as the Find button does.
    QTest::keyClick(frm.edtKeyword1, Qt::Key_Return);
    QVERIFY(frm.OnListPage());
    QCOMPARE(Codes(frm.Assets().DataSet()), (QStringList{u"A001"_s, u"A003"_s, u"A005"_s}));
    // The picker grid uses layout key 12.
    QCOMPARE(frm.DBGrid1->LayoutKey(), 12);
    QTest::mouseClick(frm.btnBack1, Qt::LeftButton);
    QVERIFY(!frm.OnListPage());
    // Find again returns to the list page.
    QTest::mouseClick(frm.btnFind1, Qt::LeftButton);
    // Row 1 is A003; column 2 is used when the grid has columns, otherwise column 0.
    const QRect cell = frm.DBGrid1->visualRect(frm.DBGrid1->model()->index(1, frm.DBGrid1->Columns().isEmpty() ? 0 : 2));
    QTest::mouseClick(frm.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click makes that row current, and the double-click chooses it.
    QTest::mouseDClick(frm.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0].Code, u"A003"_s);
    QCOMPARE(chosen[0].CataName, u"车辆"_s);
    QCOMPARE(frm.result(), int(QDialog::Accepted));
}

void TestFinder::pickerStartsFromMainListLayoutAndSavesItsOwn()
{
    TLedger ledger;
    // Seeds two layout rows: key 1 hides Code and key 12 shows it, and their trailing numbers
    // differ so the saved text reveals which row it came from.
    for (const auto &[key, text] : {std::pair{1, u"Code=False77\r\n"_s}, std::pair{12, u"Code=True33\r\n"_s}})
        AppDatabase().ExecSQL(u"insert into syscols (F02,F06) values (:Id, :S)"_s, {DBParam(u"Id"_s, key), DBParam(u"S"_s, text)});
    TAssetPickFrm frm([](const RAsset &) { return true; });
    // The picker starts from key 1's layout, even though key 12 has its own row.
    QVERIFY(!frm.DBGrid1->IsColumnVisible(u"Code"_s)); // the main list's layout
    frm.DBGrid1->SetColumnVisible(u"Code"_s, true);
    frm.DBGrid1->SaveLayoutClick();
    // Saving writes to key 12, keeping key 1's 77 alongside the new visibility, while key 1's own
    // row is left unchanged.
    QVERIFY(Scalar(u"select F06 from syscols where F02=12"_s).toString().startsWith(u"Code=True77\r\n"_s));
    QCOMPARE(Scalar(u"select F06 from syscols where F02=1"_s).toString(), u"Code=False77\r\n"_s);
}

void TestFinder::lookupLoaders()
{
    TLedger ledger;
    TComboBox box;
    const auto items = [&box] {
        QStringList out;
        for (int i = 0; i < box.count(); ++i)
            out.append(box.itemText(i));
        return out;
    };
    // Before Seed, the pick list and the name list hold only hint items.
    box.LoadPickList(kPickLayPlace);
    QCOMPARE(items(), (QStringList{u"请在文件菜单下"_s, u"选项中设置"_s}));
    box.LoadAssetNames();
    QCOMPARE(items(), (QStringList{u"具有自动记忆功能"_s, u"只要录入过一次就可以选择"_s}));
    box.LoadAssetStates();
    QCOMPARE(box.currentText(), u"现有资产"_s);

    Seed();
    // Stored values are separated by \r\n, and each line becomes one item.
    TKeyValue2::WriteValues(kPickLayPlace, u"一楼\r\n二楼"_s, false, 0, 0);
    box.LoadPickList(kPickLayPlace);
    QCOMPARE(items(), (QStringList{u"一楼"_s, u"二楼"_s}));
    box.LoadAssetNames();
    QCOMPARE(items().size(), 5);

    box.LoadMethods();
    QCOMPARE(box.count(), 5);
    RMethod m;
    box.GetMethod(m);
    // Five methods are loaded; with none selected, GetMethod returns Id -1.
    QCOMPARE(m.Id, -1);
    box.SelectMethod(3);
    box.GetMethod(m);
    QCOMPARE(m.Id, 3);
    QCOMPARE(m.Name, box.currentText());

    box.LoadCatalogs();
    // The path with its parts apart, also as the tip of each item.
    QCOMPARE(items(), (QStringList{u"办公设备"_s, u"办公设备/电脑"_s, u"办公设备/打印机"_s, u"车辆"_s}));
    QCOMPARE(box.itemData(2, Qt::ToolTipRole).toString(), u"办公设备/打印机"_s);
    RCatalog c;
    box.GetCatalog(c);
    // With no catalog picked, GetCatalog yields Id 0, unlike the -1 that methods give.
    QCOMPARE(c.Id, 0);
    box.SelectCatalogById(3);
    box.GetCatalog(c);
    // Id 3 is the printer class, code 0101.
    QCOMPARE(c.Code, u"0101"_s);
    RCatalog missing;
    missing.Id = 99;
    missing.Code = u"09"_s;
    missing.Path = u"旧分类"_s;
    // A catalog absent from the list is added as a new item and selected, raising the count from 4
    // to 5.
    box.SelectCatalog(missing);
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.currentText(), u"旧分类"_s);
    box.SelectCatalog(c); // present: no new item
    QCOMPARE(box.count(), 5);
    QCOMPARE(box.currentIndex(), 2);

    box.LoadDepartments();
    box.SelectDepartment(2);
    RDepartment d;
    box.GetDepartment(d);
    // Department paths join their parts with no separator.
    QCOMPARE(d.Path, u"财务部出纳组"_s);
    box.SelectDepartment(42);
    box.GetDepartment(d);
    // An unknown department id selects nothing and reads back Id 0.
    QCOMPARE(d.Id, 0);
    box.FreeItems();
    // FreeItems leaves the box empty.
    QCOMPARE(box.count(), 0);
}

QTEST_MAIN(TestFinder)
#include "tst_finder.moc"
