/*
 * Drives the month-close window through its buttons against a test ledger holding one asset, and
 * checks the database tables and the window's label, grid and buttons after each click.
 * Confirmations are scripted by filling the prompter's Answers before each click, so the answers
 * must be in click order; false stands for declining. The rights checker is first swapped to
 * refuse reopening and then set to grant everything, and the last reopen depends on that reset.
 */
#include "LedgerFixture.h"
#include "ZkTest.h"
#include "app/Rights.h"
#include "data/RecordSet.h"
#include "ledger/Periods.h"
#include "ui/windows/analysis/MonthCloseFrm.h"
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

class TestMonthCloseWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closeAndReopenByClicks();
};

void TestMonthCloseWindow::closeAndReopenByClicks()
{
    TLedger ledger;
    Save(Asset(u"A"_s, 1, QDate::currentDate().addMonths(-3), 5, 6000, 0));
    // The period comes from the database server's clock, and the close button is expected to name
    // exactly this period.
    const RPeriod now = RPeriod::Of(AppDatabase().ServerNow().date());
    TMonthCloseFrm frm;
    frm.show();
    QVERIFY(frm.StateLabel->text().contains(u"尚未结账"_s));
    QCOMPARE(frm.CloseBtn->text(), u"结账 %1"_s.arg(now.Text()));
    QVERIFY(!frm.ReopenBtn->isEnabled());

    ledger.Prompter().Answers = {false}; // 取消: nothing happens
    QTest::mouseClick(frm.CloseBtn, Qt::LeftButton);
    // Declining leaves no monthclose row at all.
    QCOMPARE(Scalar(u"select count(*) from monthclose"_s).toInt(), 0);

    ledger.Prompter().Answers = {true};
    QTest::mouseClick(frm.CloseBtn, Qt::LeftButton);
    // Closing posts depreciation under the closed period's key, and the prompter's final text
    // reports one asset depreciated.
    QCOMPARE(Scalar(u"select count(*) from depreposted where Period=%1"_s.arg(now.Key())).toInt(), 1);
    QVERIFY2(ledger.Prompter().LastText().contains(u"计提折旧 1 项"_s), qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(frm.ClosedGrid->rowCount(), 1);
    QCOMPARE(frm.ClosedGrid->item(0, 3)->text(), u"100.00"_s);
    QVERIFY(frm.StateLabel->text().contains(u"已结账至%1"_s.arg(now.Text())));
    QCOMPARE(frm.ReopenBtn->text(), u"反结账 %1"_s.arg(now.Text()));
    // A screenshot is saved only when ZK_SHOTS names a directory; the checks run the same without
    // it.
    if (const QString shots = qEnvironmentVariable("ZK_SHOTS"); !shots.isEmpty()) // to look at it
        frm.grab().save(shots + u"/monthclose.png"_s);

    // Without the right to reopen, the click is refused and nothing changes.
    Rights::SetChecker([](TRight r) { return r != TRight::MonthReopen; });
    QTest::mouseClick(frm.ReopenBtn, Qt::LeftButton);
    // The refusal is reported through the prompter, and the monthclose row from the close is still
    // there.
    QVERIFY(ledger.Prompter().LastText().contains(u"(31)"_s));
    QCOMPARE(Scalar(u"select count(*) from monthclose"_s).toInt(), 1);

    // A checker that grants every right lets the reopen below go through.
    Rights::SetChecker([](TRight) { return true; });
    ledger.Prompter().Answers = {true};
    QTest::mouseClick(frm.ReopenBtn, Qt::LeftButton);
    // Reopening removes both the close record and every posted depreciation row, and the grid is
    // emptied with them.
    QCOMPARE(Scalar(u"select count(*) from monthclose"_s).toInt(), 0);
    QCOMPARE(Scalar(u"select count(*) from depreposted"_s).toInt(), 0);
    QCOMPARE(frm.ClosedGrid->rowCount(), 0);
    // Only a lower bound is checked, since the close report and the refusal were each already seen
    // through LastText.
    QVERIFY(ledger.Prompter().Messages.size() >= 2);
}

QTEST_MAIN(TestMonthCloseWindow)
#include "tst_monthclosewindow.moc"
