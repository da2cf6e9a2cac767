#include "LedgerUi.h"
#include "ZkTest.h"
#include "app/ReportFrontEnd.h"
#include "data/Database.h"
#include "ledger/TaxBook.h"
#include "maintenance/Workbook.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/TaxDifference.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/framework/forms/Title1Fra.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include "ui/windows/analysis/TaxDifferenceFrm.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/card/TaxBookFields.h"
#include "ui/windows/settings/Catalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

using namespace ZkTest;
using namespace LedgerUi;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

namespace {
// Records the print menus that windows open instead of showing them.
class TRecordingFrontEnd : public TReportFrontEnd {
public:
    QList<std::pair<int, int>> *Menus; // group, rows of "d"
    explicit TRecordingFrontEnd(QList<std::pair<int, int>> *menus) : Menus(menus) {}
    void Preview(TRep &, const TRptDocument &) override {}
    void Design(TRep &) override {}
    void ShowPrintMenu(TPrintMenu &menu) override
    {
        Menus->append({menu.GroupId(), menu.Reper()->Sources().DataSet(u"d"_s)->RecordCount()});
    }
};

const QString electronics = u"电子设备"_s, machines = u"飞机、火车、轮船、机器、机械和其他生产设备"_s;

// Class 01 电子设备 with its category, 02 机器设备 with its own; A (电子设备, 12,000 / 600,
// 3 years, from 2024-12-15) deducted at once, M (机器设备, 120,000, 10 years) on the defaults.
void smallLedger()
{
    Node(u"catalog"_s, 1, u"01"_s, u"电子设备"_s);
    Node(u"catalog"_s, 2, u"02"_s, u"机器设备"_s);
    for (const auto &[id, category] : {std::pair{1, electronics}, std::pair{2, machines}})
        AppDatabase().Execute(u"update catalog set TaxCategory=:T where Id=:Id"_s, {DBParam(u"T"_s, category), DBParam(u"Id"_s, id)});
    RAsset a = Asset(u"A"_s, 1, QDate(2024, 12, 15), 3, 12000, 600);
    a.CataId = 1;
    RAssetBook once;
    once.AssetId = Save(a);
    once.TaxOneTime = true;
    TaxBook::Save(AppDatabase(), once);
    RAsset m = Asset(u"M"_s, 1, QDate(2024, 12, 15), 10, 120000, 0);
    m.CataId = 2;
    Save(m);
}

int idOf(const QString &code) { return QueryValue(u"select Id from assets where Code=:C"_s, {DBParam(u"C"_s, code)}).toInt(); }
} // namespace

class TestTaxWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void differenceWindow();
    void cardTaxFields_data() { AddBackendRows(); }
    void cardTaxFields();
    void classWindowOffersCategories();
};

// The year's table opened with the button, printed through its group and exported to a workbook.
void TestTaxWindows::differenceWindow()
{
    TLedger ledger;
    smallLedger();
    QList<std::pair<int, int>> menus;
    SetReportFrontEnd(std::make_unique<TRecordingFrontEnd>(&menus));
    TTaxDifferenceFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    frm.edtYear1->setValue(2025);
    QTest::mouseClick(frm.btnOpen1, Qt::LeftButton);
    const TDataSet *ds = frm.Table().DataSet();
    QCOMPARE(ds->RecordCount(), 8);
    const auto money = [&](int row, const QString &field) { return TMoney::FromCached(ds->ValueAt(row, ds->FieldByName(field)->Index())); };
    // 电子设备: 12 × 316.67 in the books, 12,000.00 deducted; 机器设备: 12 × 1,000.00 both ways.
    QCOMPARE(money(4, u"Adjustment"_s), Yuan(3800.04 - 12000));
    QCOMPARE(money(1, u"Adjustment"_s), TMoney());
    QCOMPARE(money(1, u"TaxYear"_s), Yuan(12000));
    QCOMPARE(money(6, u"AcceleratedTax"_s), Yuan(12000));
    QCOMPARE(money(7, u"Adjustment"_s), Yuan(3800.04 - 12000));
    QVERIFY(frm.Title1->LblTitle1->text().contains(u"2025年度"_s));
    Shot(&frm, u"taxdifference"_s);

    frm.Print();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0], std::pair(TaxBook::DifferenceReportGroup, 8));
    QVERIFY(QueryValue(u"select count(*) from report where GrpId=:G"_s, {DBParam(u"G"_s, TaxBook::DifferenceReportGroup)}).toInt() >= 1);

    const QString path = QDir(ledger.Path()).filePath(u"调整表.xlsx"_s);
    ledger.Prompter().FileNames = {path};
    QCOMPARE(frm.DBGrid1->ExportToExcel(), path);
    const TSheetTable sheet = TWorkbook::Open(path)->ReadSheet(0);
    // The caption, the column titles, then the table's eight rows.
    QCOMPARE(sheet.Rows.size(), 9);
    QCOMPARE(sheet.Rows[0][1].toString(), u"账载金额|资产原值"_s);
    QCOMPARE(sheet.Rows[8].first().toString(), u"合计"_s);
    QCOMPARE(sheet.Rows[8].last().toDouble(), -8199.96);

    // A year out of range: the message, and the table stays as it was.
    frm.edtYear1->setValue(1901);
    QTest::mouseClick(frm.btnOpen1, Qt::LeftButton);
    QCOMPARE(ds->RecordCount(), 8);
}

// The card's tax fields are checked with the asset: a refused life stores neither the
// asset nor the choices; a life at the floor is stored with it.
void TestTaxWindows::cardTaxFields()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    smallLedger();
    TAssetEditorFrm card;
    card.OnDone = [](RAsset &a) { return TAssetsSet::SaveAsset(a); };
    card.ViewAsset(Fetched(idOf(u"M"_s)));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    PressButton(&card, "EditAction1");
    TTaxBookFields *fields = card.EditPanel()->TaxBookFields1;
    QCOMPARE(fields->edtTaxUseYears1->value(), 0);
    TypeInto(&card, "edtAssetNote1", u"缩短年限"_s);
    TypeInto(&card, "edtTaxUseYears1", u"5"_s);
    PressButton(card.EditPanel(), "OkBtn1");
    QVERIFY(ledger.Prompter().LastText().contains(u"60%"_s));
    QVERIFY(card.Editing());
    QCOMPARE(Fetched(idOf(u"M"_s)).AssetNote, QString());
    QCOMPARE(QueryValue(u"select count(*) from assetbook where AssetId=:A"_s, {DBParam(u"A"_s, idOf(u"M"_s))}).toInt(), 0);

    TypeInto(&card, "edtTaxUseYears1", u"6"_s);
    fields->cmbTaxMethod1->setCurrentIndex(fields->cmbTaxMethod1->findData(int(Depreciation::SumOfYearsDigits)));
    PressButton(card.EditPanel(), "OkBtn1");
    QVERIFY(!card.Editing());
    QCOMPARE(Fetched(idOf(u"M"_s)).AssetNote, u"缩短年限"_s);
    const RAssetBook stored = AssetBook::Read(AppDatabase(), idOf(u"M"_s));
    QCOMPARE(std::tuple(stored.TaxMethodId, stored.TaxUseYears, stored.TaxOneTime), std::tuple(2, 6, false));

    // Edited again, the card shows what is stored; a one-time deduction has no method or life.
    PressButton(&card, "EditAction1");
    QCOMPARE(fields->edtTaxUseYears1->value(), 6);
    QCOMPARE(fields->cmbTaxMethod1->currentText(), u"年数总和法"_s);
    QTest::mouseClick(fields->chkTaxOneTime1, Qt::LeftButton);
    QVERIFY(!fields->cmbTaxMethod1->isEnabled() && !fields->edtTaxUseYears1->isEnabled());
    PressButton(card.EditPanel(), "OkBtn1");
    QVERIFY(!card.Editing());
    const RAssetBook once = AssetBook::Read(AppDatabase(), idOf(u"M"_s));
    QCOMPARE(std::tuple(once.TaxMethodId, once.TaxUseYears, once.TaxOneTime), std::tuple(0, 0, true));
}

// The class window lists the five categories and still takes a text typed.
void TestTaxWindows::classWindowOffersCategories()
{
    TLedger ledger;
    TCatalogFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    auto *combo = frm.findChild<QComboBox *>(u"cmbTaxCategory1"_s);
    QVERIFY(combo);
    QCOMPARE(combo->count(), 5);
    QVERIFY(!combo->isEnabled()); // nothing is edited yet
    frm.N_AddSibling->trigger();
    QVERIFY(combo->isEnabled());
    TypeText(frm.edtName1, u"笔记本电脑"_s);
    combo->setFocus();
    for (int i = 0; i < 6; ++i) // down to the last of the list
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), electronics);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QCOMPARE(QueryValue(u"select TaxCategory from catalog"_s).toString(), electronics);

    QTest::mouseClick(frm.btnEdit1, Qt::LeftButton);
    TypeInto(&frm, "cmbTaxCategory1", u"自定义类别"_s);
    QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    QCOMPARE(QueryValue(u"select TaxCategory from catalog"_s).toString(), u"自定义类别"_s);
}

QTEST_MAIN(TestTaxWindows)
#include "tst_taxwindows.moc"
