/*
 * Tests the welcome panel that the main window lays over its grid when the ledger has no assets,
 * and the first-step commands it offers. The helpers process pending events before looking for the
 * panel, since it appears only after the window is built, and click a named button only if it is
 * visible and enabled. One test loads the standard classification into an empty ledger and is
 * refused when classes exist; another opens the demo ledger in its own file and returns to the
 * user's ledger; the last checks that the first-run demo offer asks once. Each test uses a fresh
 * TLedger.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "ledger/AssetWhere.h"
#include "ledger/DemoLedger.h"
#include "ledger/Tree.h"
#include "ui/commands/WelcomeCommands.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/WelcomePanel.h"
#include <QAction>
#include <QPushButton>
#include <QTreeWidget>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

class TestWelcome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shownOnAnEmptyLedgerGoneWhenAssetsExist();
    // Adds one row per database backend, so the load runs on each.
    void standardClassificationLoadedIntoAnEmptyLedger_data() { AddBackendRows(); }
    void standardClassificationLoadedIntoAnEmptyLedger();
    void standardClassificationRefusedWhenClassesExist();
    void demoLedgerOpensInItsOwnFileAndBack();
    void firstRunOffersTheDemoOnce();
};

namespace {

TWelcomePanel *welcome(TmainFrm &frm)
{
    // Without this the panel may not exist or have its final visibility yet.
    QApplication::processEvents(); // the panel's first look comes after the window is built
    return frm.findChild<TWelcomePanel *>(u"WelcomePanel"_s);
}

void click(TmainFrm &frm, const char *button)
{
    auto *b = frm.findChild<QPushButton *>(QLatin1String(button));
    // The button must be visible and enabled, so clicking a hidden or disabled command fails the
    // test instead of passing silently.
    QVERIFY2(b && b->isVisible() && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

int assetCount() { return Scalar(u"select count(*) from assets"_s).toInt(); }

} // namespace

void TestWelcome::shownOnAnEmptyLedgerGoneWhenAssetsExist()
{
    TLedger ledger;
    TmainFrm frm;
    frm.resize(1100, 700);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    TWelcomePanel *panel = welcome(frm);
    QVERIFY(panel && panel->isVisible());
    // The panel covers exactly the grid's viewport, not the whole window.
    QCOMPARE(panel->geometry(), frm.Grid()->viewport()->rect());
    Shot(&frm, u"welcome"_s);
    // Every first step is there; the ones with a command are enabled.
    for (const char *name : {"btnWelcomeCatalog", "btnWelcomeStandard", "btnWelcomeDepartment", "btnWelcomeAdd", "btnWelcomeDemo"})
        QVERIFY2(frm.findChild<QPushButton *>(QLatin1String(name))->isEnabled(), name);

    Seed();
    frm.ShowAll();
    // Once the ledger has assets, ShowAll hides the panel.
    QVERIFY(!welcome(frm)->isVisible());
    // A search that finds nothing is no new ledger.
    RAssetWhere none;
    ClearWhere(none);
    none.Keyword = u"没有这样的资产"_s;
    // The filter matches no asset and the grid is empty, yet the panel stays hidden: it follows
    // the assets in the ledger, not the rows shown.
    frm.ApplyWhere(none);
    QCOMPARE(frm.Grid()->model()->rowCount(), 0);
    QVERIFY(!welcome(frm)->isVisible());
    // Every asset gone: the welcome is back.
    AppDatabase().Execute(u"delete from assets"_s);
    frm.ShowAll();
    QVERIFY(welcome(frm)->isVisible());
}

void TestWelcome::standardClassificationLoadedIntoAnEmptyLedger()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TmainFrm frm;
    frm.show();
    QVERIFY(welcome(frm));
    click(frm, "btnWelcomeStandard");
    // The standard's name appears in the question asked before loading.
    QVERIFY(ledger.Prompter().Texts().join(u'\n').contains(u"GB/T 14885-2010"_s)); // asked first
    QCOMPARE(ledger.Prompter().LastText(), u"\r\n已装入 21 个资产分类.\t"_s);
    QCOMPARE(Scalar(u"select count(*) from catalog"_s).toInt(), 21);
    // Of 21 classes, 6 have two-digit codes and so are top-level.
    QCOMPARE(Scalar(u"select count(*) from catalog where length(Code)=2"_s).toInt(), 6);
    QCOMPARE(Scalar(u"select Description from catalog where Name='房屋'"_s).toString(), u"GB/T 14885-2010 代码 1020000"_s);
    // 房屋 sits under 土地、房屋及构筑物, the standard's second-level classes under their first-level one.
    const QString land = Scalar(u"select Code from catalog where Name='土地、房屋及构筑物'"_s).toString();
    QCOMPARE(Scalar(u"select Code from catalog where Name='房屋'"_s).toString().left(2), land);
    // The LIKE pattern is 通用设备's code plus two single-character wildcards, counting its direct
    // children one level below, 12 of them.
    QCOMPARE(Scalar(u"select count(*) from catalog where Code like '%1__'"_s.arg(
                        Scalar(u"select Code from catalog where Name='通用设备'"_s).toString()))
                 .toInt(),
             12);
    // The main tree shows them at once.
    QCOMPARE(frm.Tree()->topLevelItem(0)->childCount(), 6);
    QCOMPARE(frm.Tree()->topLevelItem(0)->child(5)->text(0), u"家具、用具、装具及动植物"_s);
}

void TestWelcome::standardClassificationRefusedWhenClassesExist()
{
    TLedger ledger;
    RCatalog own;
    own.Name = u"办公设备"_s;
    // One class of the user's own is enough to refuse the load; the panel is still shown because
    // there are no assets.
    QVERIFY(TCatalogSet::NewChild(own));
    TmainFrm frm;
    frm.show();
    QVERIFY(welcome(frm)->isVisible()); // no assets yet
    click(frm, "btnWelcomeStandard");
    QVERIFY2(ledger.Prompter().LastText().contains(u"账套中已有资产分类, 不能再装入国家标准分类."_s),
             qPrintable(ledger.Prompter().LastText()));
    // The refusal adds nothing: the single own class remains.
    QCOMPARE(Scalar(u"select count(*) from catalog"_s).toInt(), 1);
    QCOMPARE(frm.Tree()->topLevelItem(0)->childCount(), 1);
}

void TestWelcome::demoLedgerOpensInItsOwnFileAndBack()
{
    TLedger ledger;
    // The user's ledger file name, kept to check that closing the demo switches back to it.
    const QString own = AppDatabase().DataSourceName();
    TmainFrm frm;
    frm.resize(1200, 760);
    frm.show();
    QVERIFY(welcome(frm)->isVisible());
    auto *bar = frm.findChild<QWidget *>(u"DemoBar"_s);
    QVERIFY(bar && !bar->isVisible());

    click(frm, "btnWelcomeDemo");
    // The demo opens in its own file, so the user's empty ledger is untouched.
    QCOMPARE(AppDatabase().DataSourceName(), DemoLedger::FilePath());
    QVERIFY(DemoLedger::FilePath() != own);
    QVERIFY(assetCount() > 0);
    QVERIFY(!welcome(frm)->isVisible());
    QVERIFY(bar->isVisible());
    QVERIFY(frm.windowTitle().endsWith(u"演示账套"_s));
    QVERIFY(frm.Grid()->model()->rowCount() > 0);
    QCOMPARE(frm.StatusText(0), DemoLedger::FilePath());
    QVERIFY(frm.Tree()->topLevelItem(0)->childCount() >= 5);
    // The menu offers close while the demo is open and open while it is not.
    QVERIFY(frm.findChild<QAction *>(u"N_CloseDemo"_s)->isVisible());
    QVERIFY(!frm.findChild<QAction *>(u"N_OpenDemo"_s)->isVisible());
    Shot(&frm, u"demo-open"_s);

    click(frm, "btnCloseDemo");
    QCOMPARE(AppDatabase().DataSourceName(), own);
    // The user's ledger still has no assets after the demo, so the welcome panel is shown again.
    QCOMPARE(assetCount(), 0); // the user's ledger stayed empty
    QVERIFY(!bar->isVisible());
    QVERIFY(welcome(frm)->isVisible());
    QCOMPARE(frm.Tree()->topLevelItem(0)->childCount(), 0);

    // The file is kept: opening it again from the menu shows the same ledger.
    frm.findChild<QAction *>(u"N_OpenDemo"_s)->trigger();
    QCOMPARE(AppDatabase().DataSourceName(), DemoLedger::FilePath());
    // The reopened demo file still has 1000 assets.
    QCOMPARE(assetCount(), 1000);
    // Closes the demo so the test ends with the user's ledger open.
    frm.findChild<QAction *>(u"N_CloseDemo"_s)->trigger();
}

void TestWelcome::firstRunOffersTheDemoOnce()
{
    TLedger ledger;
    TmainFrm frm;
    frm.show();
    // The offer is answered no, so no demo may be opened.
    ledger.Prompter().Answers = {false};
    WelcomeCommands::OfferDemoOnFirstRun(frm);
    QCOMPARE(ledger.Prompter().Messages.size(), 1);
    QVERIFY(ledger.Prompter().LastText().contains(u"演示账套"_s));
    QVERIFY(!DemoLedger::IsOpen()); // a question, not a default
    // A second call asks nothing, keeping the message count at one.
    WelcomeCommands::OfferDemoOnFirstRun(frm);
    QCOMPARE(ledger.Prompter().Messages.size(), 1); // asked once only
}

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
