/*
 * Tests monthly workload entry for assets using the workload method, and the asset card's demand
 * for a total workload under that method. typeCell types into a grid cell through its editor and
 * waits for the commit, showMonth picks a month and checks it, and stored reads a saved amount
 * back as text. The main test saves, refuses, reads back, imports and closes a month in that
 * order, each step relying on the data left by the one before. A second test drives the card from
 * straight line to the workload method and saves.
 */
#include "LedgerUi.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/AssetBook.h"
#include "ledger/Periods.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/windows/analysis/MonthCloseFrm.h"
#include "ui/windows/analysis/WorkloadFrm.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/card/WorkloadFields.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace ZkTest;
using namespace LedgerFixture;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {

// Types `text` into a cell of the grid: F2 opens its editor, Enter closes it.
void typeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    grid->setFocus();
    grid->setCurrentCell(row, column);
    QTest::keyClick(grid, Qt::Key_F2);
    // The last visible QLineEdit found is taken as the open editor.
    QLineEdit *editor = nullptr; // the one open now, not a closed one waiting to be freed
    for (QLineEdit *e : grid->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    QVERIFY2(editor, "no cell editor");
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A then Delete empties the cell before typing, so the new text replaces the old.
    QTest::keyClick(editor, Qt::Key_Delete);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();                                   // the delegate commits the text after the key
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // and the closed editor goes
    // Checks that the typed text reached the item, not just the editor.
    QCOMPARE(grid->item(row, column)->text(), text);
}

void showMonth(TWorkloadFrm &frm, RPeriod month)
{
    frm.edtYear1->setValue(month.Year);
    frm.edtMonth1->setValue(month.Month);
    // Month() must follow both spin boxes, so the grid shows the chosen month.
    QCOMPARE(frm.Month(), month);
}

QString cell(const TWorkloadFrm &frm, int row, int column) { return frm.WorkloadGrid->item(row, column)->text(); }

QString stored(RPeriod month, int assetId)
{
    // Period uses the month's Key, so a lookup matches the stored period form.
    const QVariant v = Scalar(u"select Amount from workload where Period = %1 and AssetId = %2"_s.arg(month.Key()).arg(assetId));
    // A missing row gives "(none)", so an unsaved amount fails clearly rather than comparing as
    // empty text.
    return v.isNull() || !v.isValid() ? u"(none)"_s : TMoney::FromValue(v).ToText();
}

} // namespace

class TestWorkloadWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryByKeysSavedAndReadBack_data() { AddBackendRows(); }
    void entryByKeysSavedAndReadBack();
    void cardAsksForTheTotal();
};

void TestWorkloadWindow::entryByKeysSavedAndReadBack()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // start is the first day of the month two months back, so the assets are in use before month.
    const QDate start = RPeriod::Of(QDate::currentDate()).First().addMonths(-2);
    const RPeriod month = RPeriod::Of(start).Next(); // the month after it is the current one
    const int w1 = WorkAsset(u"W1"_s, start, 1000, 0, 100);
    const int w2 = WorkAsset(u"W2"_s, start, 1000, 0, 100);
    // The straight-line asset must not appear, leaving only W1 and W2 in the grid.
    Save(Asset(u"S1"_s, 1, start, 5, 1000, 0)); // straight line: not listed

    auto *frm = new TWorkloadFrm;
    frm->show();
    showMonth(*frm, month);
    QCOMPARE(frm->WorkloadGrid->rowCount(), 2);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::CodeCol), u"W1"_s);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::UnitCol), u"公里"_s);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::TotalCol), u"100"_s);
    // Both rows start without an amount, so the state label counts two not entered.
    QVERIFY(frm->StateLabel->text().contains(u"未录入 2 项"_s));
    typeCell(frm->WorkloadGrid, 0, TWorkloadFrm::AmountCol, u"12.5"_s);
    typeCell(frm->WorkloadGrid, 1, TWorkloadFrm::AmountCol, u"30"_s);
    PressButton(frm, "SaveBtn");
    QVERIFY2(ledger.Prompter().LastText().contains(u"已保存: 2 项"_s), qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(stored(month, w1), u"12.5"_s);
    QCOMPARE(stored(month, w2), u"30"_s);
    Shot(frm, u"workload"_s);

    // A negative workload is refused with its asset named, and nothing changes.
    typeCell(frm->WorkloadGrid, 0, TWorkloadFrm::AmountCol, u"8"_s);
    // One negative amount rejects the whole save: W1's new 8 is not stored either, and both stored
    // values stay as before.
    typeCell(frm->WorkloadGrid, 1, TWorkloadFrm::AmountCol, u"-3"_s);
    PressButton(frm, "SaveBtn");
    QVERIFY2(ledger.Prompter().LastText().contains(u"资产 W2 (资产W2)的工作量不能为负数"_s), qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(stored(month, w1), u"12.5"_s);
    QCOMPARE(stored(month, w2), u"30"_s);
    frm->close();

    // Read back in a new window; the next month shows the workload done so far,
    // and a workbook fills it.
    frm = new TWorkloadFrm;
    frm->show();
    showMonth(*frm, month);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::AmountCol), u"12.5"_s);
    QCOMPARE(cell(*frm, 1, TWorkloadFrm::AmountCol), u"30"_s);
    // In the next month the done column shows the 12.5 saved so far for W1, and the amount is
    // empty.
    showMonth(*frm, month.Next());
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::DoneCol), u"12.5"_s);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::AmountCol), QString());
    const QString csv = ledger.Path() + u"/工作量.csv"_s;
    {
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A header line, then one row per asset code with its workload; W1 gets 7 for the month
        // shown.
        f.write(u"资产编码,工作量\nW1,7\n"_s.toUtf8());
    }
    // The file dialog is answered with this path, so the import reads it without showing a dialog.
    ledger.Prompter().FileNames = {csv};
    PressButton(frm, "ImportBtn");
    QCOMPARE(stored(month.Next(), w1), u"7"_s);
    QCOMPARE(cell(*frm, 0, TWorkloadFrm::AmountCol), u"7"_s);
    frm->close();

    // Closing the current month (the first close of the ledger) asks first, naming W2, which has no workload.
    TMonthCloseFrm close;
    close.show();
    // The first question is answered no, so no month is closed.
    ledger.Prompter().Answers = {false};
    PressButton(&close, "CloseBtn");
    const QString asked = ledger.Prompter().Messages.last().text;
    // Only W2 is named as missing, since W1 has the imported 7 for that month.
    QVERIFY2(asked.contains(u"W2 资产W2"_s) && !asked.contains(u"W1"_s), qPrintable(asked));
    QCOMPARE(Scalar(u"select count(*) from monthclose"_s).toInt(), 0);
    // Two yes answers are queued for the questions of the second close.
    ledger.Prompter().Answers = {true, true};
    PressButton(&close, "CloseBtn");
    // The closed month is month.Next(), the one showing in the workload window last.
    QCOMPARE(Scalar(u"select count(*) from monthclose where Period = %1"_s.arg(month.Next().Key())).toInt(), 1);
}

void TestWorkloadWindow::cardAsksForTheTotal()
{
    TLedger ledger;
    TAssetEditorFrm card;
    // OnDone stores the edited asset, so the save happens through the card's OK button.
    card.OnDone = [](RAsset &a) { return TAssetsSet::SaveAsset(a); };
    card.show();
    card.EditAsset(Asset(u"C1"_s, 1, QDate(2025, 3, 10), 5, 1000, 0));
    TWorkloadFields *fields = card.EditPanel()->Workload1;
    // The asset starts with straight-line depreciation, so the total field is disabled.
    QVERIFY(!fields->edtWorkTotal1->isEnabled()); // 直线法
    QComboBox *method = card.EditPanel()->cmbMethodName1;
    method->setFocus();
    QTest::keyClick(method, Qt::Key_End); // the last method: 工作量法
    QCOMPARE(method->currentText(), u"工作量法"_s);
    QVERIFY(fields->edtWorkTotal1->isEnabled());
    PressButton(card.EditPanel(), "OkBtn1");
    // Under the workload method a missing total is refused and no asset row is written.
    QVERIFY2(ledger.Prompter().LastText().contains(u"工作量法的资产必须填写总工作量"_s), qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(Scalar(u"select count(*) from assets"_s).toInt(), 0);

    TypeInto(&card, "edtWorkTotal1", u"8000"_s);
    TypeInto(&card, "cmbWorkUnit1", u"台时"_s);
    Shot(&card, u"card-workload"_s);
    PressButton(card.EditPanel(), "OkBtn1");
    const int id = Scalar(u"select Id from assets where Code = 'C1'"_s).toInt();
    QVERIFY(id > 0);
    const RAssetBook book = AssetBook::Read(AppDatabase(), id);
    QCOMPARE(book.WorkTotal.ToText(), u"8000"_s);
    QCOMPARE(book.WorkUnit, u"台时"_s);
    // The stored method id is the units-of-production value, matching the combo box choice.
    QCOMPARE(Fetched(id).MethodId, int(Depreciation::UnitsOfProduction));
    // Reloading the stored asset into the card shows the saved total of 8000.
    card.EditAsset(Fetched(id)); // shown again as stored
    QCOMPARE(fields->edtWorkTotal1->text(), u"8000"_s);
}

QTEST_MAIN(TestWorkloadWindow)
#include "tst_workloadwindow.moc"
