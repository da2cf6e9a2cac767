/*
 * Drives the asset card panel and the class catalogue window with real keystrokes. The first test
 * checks that the card's quantity, price, original value, residual rate and residual value
 * recompute one another as they are typed. The second checks that choosing a class fills a new
 * card with the defaults saved for that class. Each test opens a fresh TLedger first, so the
 * panels read and write a ledger set up for that test. amounts reads the five amount edits in the
 * same fixed order that the data table's shown column uses.
 */
#include "LedgerFixture.h"
#include "LedgerUi.h"
#include "ZkTest.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/Lookups.h"
#include "ui/framework/editors/ZoEdit.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/settings/Catalog.h"
#include <QAction>
#include <QPushButton>
#include <QTest>

using namespace ZkTest;
using namespace LedgerUi;
using namespace Qt::StringLiterals;

namespace {
// Replaces an edit's text by typing it, as the user does.
void retype(QLineEdit *edit, const QString &text)
{
    // Focus comes first so the key clicks reach this edit; Home then Shift+End selects all the
    // text and Delete clears it, so the panel reacts to typed keys rather than to a setText call.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The shown column of the data table lists values in this order, so index 2 is the original value
// and index 4 the residual value.
QStringList amounts(const TAssetEditPanel &p)
{
    return {p.edtQty1->text(), p.edtPrice1->text(), p.edtOriginValue1->text(), p.edtEndValueRate1->text(), p.edtEndValue1->text()};
}
} // namespace

// The card's amounts follow each other as they are typed, and a new card
// takes its class's defaults.
class TestCardFollow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amountsFollowTyping_data();
    void amountsFollowTyping();
    void newCardTakesClassDefaults();
};

void TestCardFollow::amountsFollowTyping_data()
{
    // The typing column holds pairs, an object name followed by the text typed into it; pairs are
    // typed in order, so later edits see the values the earlier ones caused.
    QTest::addColumn<QStringList>("typing"); // edit name, text, edit name, text, ...
    QTest::addColumn<QStringList>("shown");  // 数量, 单价, 原值, 净残值率, 净残值
    // Worked through: quantity 2 × price 1500 gives 3000, and a 5% rate of 3000 gives 150.
    QTest::newRow("quantity × price, then rate")
        << QStringList{u"edtQty1"_s, u"2"_s, u"edtPrice1"_s, u"1500"_s, u"edtEndValueRate1"_s, u"5"_s}
        << QStringList{u"2"_s, u"1500"_s, u"3000"_s, u"5"_s, u"150"_s};
    // Worked through: 3 × 411.52 = 1234.56, and 3% of that is 37.0368, which is shown rounded to
    // 37.04.
    QTest::newRow("rate first, cost follows the price to the cent")
        << QStringList{u"edtEndValueRate1"_s, u"3"_s, u"edtQty1"_s, u"3"_s, u"edtPrice1"_s, u"411.52"_s}
        << QStringList{u"3"_s, u"411.52"_s, u"1234.56"_s, u"3"_s, u"37.04"_s};
    // With quantity 3, the typed cost of 1000 is kept and the price is divided back from it: 1000
    // / 3 shows as 333.3333, and 5% of 1000 gives 50.
    QTest::newRow("a typed cost is kept, the price follows")
        << QStringList{u"edtQty1"_s, u"3"_s, u"edtPrice1"_s, u"100"_s, u"edtEndValueRate1"_s, u"5"_s, u"edtOriginValue1"_s, u"1000"_s}
        << QStringList{u"3"_s, u"333.3333"_s, u"1000"_s, u"5"_s, u"50"_s};
    // Worked through: 290 / 5800 = 5%; the untouched quantity and price stay empty.
    QTest::newRow("a typed residual sets the rate") << QStringList{u"edtOriginValue1"_s, u"5800"_s, u"edtEndValue1"_s, u"290"_s}
                                                    << QStringList{QString(), QString(), u"5800"_s, u"5"_s, u"290"_s};
    QTest::newRow("a zero rate gives a zero residual") << QStringList{u"edtOriginValue1"_s, u"800"_s, u"edtEndValueRate1"_s, u"0"_s}
                                                       << QStringList{QString(), QString(), u"800"_s, u"0"_s, u"0"_s};
}

void TestCardFollow::amountsFollowTyping()
{
    QFETCH(QStringList, typing);
    QFETCH(QStringList, shown);
    TLedger ledger;
    TAssetEditPanel panel;
    panel.EditAsset(RAsset());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The loop steps two at a time, and the i + 1 bound skips a trailing name that has no text
    // after it.
    for (qsizetype i = 0; i + 1 < typing.size(); i += 2) {
        auto *edit = panel.findChild<QLineEdit *>(typing[i]);
        // A missing name fails the row, with that name in the message, instead of dereferencing a
        // null edit.
        QVERIFY2(edit, qPrintable(typing[i]));
        retype(edit, typing[i + 1]);
    }
    QCOMPARE(amounts(panel), shown);
    // What is stored is what is shown.
    const RAsset record = panel.Record();
    // An unset stored value counts as a default TMoney, so it must match the shown text converted
    // through Yuan.
    QCOMPARE(record.OriginValue.value_or(TMoney()), LedgerFixture::Yuan(shown[2].toDouble()));
    QCOMPARE(record.EndValue.value_or(TMoney()), LedgerFixture::Yuan(shown[4].toDouble()));
}

void TestCardFollow::newCardTakesClassDefaults()
{
    TLedger ledger;
    {
        TCatalogFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        // Adding a sibling while the tree is empty creates the first, top-level class.
        frm.N_AddSibling->trigger(); // an empty tree adds at the top
        TypeText(frm.edtName1, u"电子设备"_s);
        for (const auto &[name, text] :
             {std::pair{"edtUseYears1", u"3"_s}, std::pair{"edtEndValueRate1", u"4"_s}, std::pair{"edtMethod1", u"直线法"_s},
              std::pair{"edtUnit1", u"台"_s}, std::pair{"edtTaxCategory1", u"电子设备"_s}})
            TypeText(frm.findChild<TzoEdit *>(QString::fromLatin1(name)), text);
        // OK is clicked inside the inner block, so the form is destroyed before the query reads
        // what it saved.
        QTest::mouseClick(frm.btnOk1, Qt::LeftButton);
    }
    // The method is stored as its id, so 直线法 is expected to appear as 1.
    QCOMPARE(
        Scalar(u"select DefUseYears || '/' || DefEndValueRate || '/' || DefMethodId || '/' || DefUnit || '/' || TaxCategory from catalog"_s)
            .toString(),
        u"3/4/1/台/电子设备"_s);

    TAssetEditPanel panel;
    panel.EditAsset(RAsset());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The cost is typed before the class is chosen, so the default rate must apply to a value that
    // already exists: 4% of 6000 gives 240.
    retype(panel.edtOriginValue1, u"6000"_s);
    panel.edtClass1->setFocus();
    // Down in the class combo moves to the class saved above.
    QTest::keyClick(panel.edtClass1, Qt::Key_Down);
    QCOMPARE(panel.edtClass1->currentText().contains(u"电子设备"_s), true);
    QCOMPARE(amounts(panel).mid(2), (QStringList{u"6000"_s, u"4"_s, u"240"_s}));
    QCOMPARE(panel.edtUseYears1->text(), u"3"_s);
    QCOMPARE(panel.cmbMethodName1->currentText(), u"直线法"_s);
    QCOMPARE(panel.cmbUnit1->currentText(), u"台"_s);
    // The user overrides a default.
    retype(panel.edtUseYears1, u"5"_s);
    // The typed 5 reaches the record in place of the class default of 3.
    QCOMPARE(panel.Record().UseYears, std::optional<int>(5));

    // A stored asset's card keeps its own values when the class changes.
    RAsset stored;
    stored.Id = 7;
    stored.UseYears = 8;
    // A card with an Id is a stored asset, and its UseYears of 8 must survive the class change
    // below.
    panel.EditAsset(stored);
    panel.edtClass1->setFocus();
    QTest::keyClick(panel.edtClass1, Qt::Key_Down);
    QCOMPARE(panel.edtUseYears1->text(), u"8"_s);
}

QTEST_MAIN(TestCardFollow)
#include "tst_cardfollow.moc"
