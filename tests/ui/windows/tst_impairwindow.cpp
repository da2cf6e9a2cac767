#include "LedgerUi.h"
#include "ZkTest.h"
#include "data/Database.h"
#include "ledger/AssetBook.h"
#include "ledger/AssetHistory.h"
#include "ledger/MonthClose.h"
#include "ui/framework/editors/Edit.h"
#include "ui/framework/editors/ZoDateTimePicker.h"
#include "ui/windows/card/AssetChangesPanel.h"
#include "ui/windows/card/AssetEditPanel.h"
#include "ui/windows/card/AssetEditor.h"
#include "ui/windows/card/ImpairmentFields.h"
#include "ui/windows/changes/ImpairEdit.h"
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>

using namespace ZkTest;
using namespace LedgerUi;
using namespace LedgerFixture;
using namespace Qt::StringLiterals;

// The impairment editor opened from the card's changes, and the card's 减值与期初 box.
class TestImpairWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editorFromTheCard();
    void openingBalancesOnTheCard();
};

namespace {
// Empties the edit and types `text` into it.
void retype(TEdit *edit, const QString &text)
{
    QVERIFY(edit);
    edit->clear();
    edit->setFocus();
    TypeText(edit, text);
}
} // namespace

// X: 年限平均法, 12,000.00, 残值 600.00, 5 years from 2023-12-15 (190.00 a month),
// January 2024 closed. At the end of March 2024 its carrying amount is 11,430.00.
void TestImpairWindow::editorFromTheCard()
{
    TLedger ledger;
    const int id = Save(Asset(u"X"_s, 1, QDate(2023, 12, 15), 5, 12000, 600));
    MonthClose::Close({2024, 1});
    TAssetEditorFrm card;
    card.ViewAsset(Fetched(id));
    card.show();
    card.Tabs()->setCurrentIndex(TAssetEditorFrm::tabModify);
    auto *panel = qobject_cast<TAssetChangesPanel *>(card.TabPage(TAssetEditorFrm::tabModify));
    QVERIFY(panel);
    bool ran = false;
    WhenModal("TImpairEditFrm", [&](QWidget *dlg) {
        ran = true;
        auto *editor = static_cast<TImpairEditFrm *>(dlg);
        const auto closeOnFailure = qScopeGuard([editor] {
            if (editor->isVisible())
                editor->reject();
        });
        QCOMPARE(editor->edtCode1->text(), u"X"_s);
        editor->dtpImpairDate1->SetDateTime(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
        QCOMPARE(editor->edtCarrying1->text(), u"原值 12,000.00 − 累计折旧 570.00 − 减值准备 0.00 = 账面价值 11,430.00"_s);
        // More than the carrying amount: refused, the window stays with what was typed.
        retype(editor->edtAmount1, u"11430.01"_s);
        TypeInto(dlg, "edtReason1", u"市价大幅下跌"_s);
        Shot(dlg, u"impairment-editor"_s);
        PressButton(dlg, "OkBtn1");
        QVERIFY(dlg->isVisible());
        QVERIFY2(ledger.Prompter().LastText().contains(u"大于资产 X 在2024年3月末的账面价值"_s), qPrintable(ledger.Prompter().LastText()));
        QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 0);
        // Zero (the edit takes no minus sign): an impairment is never reversed.
        retype(editor->edtAmount1, u"0"_s);
        PressButton(dlg, "OkBtn1");
        QVERIFY(dlg->isVisible());
        QVERIFY2(ledger.Prompter().LastText().contains(u"不得转回"_s),
                 qPrintable(editor->edtAmount1->text() + u" | "_s + ledger.Prompter().LastText()));
        retype(editor->edtAmount1, u"1000"_s);
        PressButton(dlg, "OkBtn1");
    });
    QTest::mouseClick(panel->ImpairNewAction1, Qt::LeftButton);
    QVERIFY(ran);
    QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 1);
    QCOMPARE(TMoney::FromValue(Scalar(u"select Amount from impairment"_s)), Yuan(1000));
    QCOMPARE(Scalar(u"select Reason from impairment"_s).toString(), u"市价大幅下跌"_s);
    QCOMPARE(Scalar(u"select count(*) from assethistory where Kind=%1"_s.arg(int(THistoryKind::Impaired))).toInt(), 1);
    // The card shows the impairment standing now.
    auto *box = card.findChild<TImpairmentFields *>(u"grpBookView1"_s);
    QVERIFY(box);
    QCOMPARE(box->edtImpairment1->text(), u"1,000.00"_s);
    // Typed in error: 删除减值 asks, and takes it away while March is open.
    QTest::mouseClick(panel->ImpairDeleteAction1, Qt::LeftButton);
    QVERIFY2(ledger.Prompter().LastText().contains(u"删除资产 X 在 2024-03-10 计提的减值准备 1,000.00"_s),
             qPrintable(ledger.Prompter().LastText()));
    QCOMPARE(Scalar(u"select count(*) from impairment"_s).toInt(), 0);
    QCOMPARE(box->edtImpairment1->text(), u"0.00"_s);
}

// An old asset taken over: the edit face takes its opening balances, refuses
// months beyond its life with nothing stored, and stores them with the asset.
void TestImpairWindow::openingBalancesOnTheCard()
{
    TLedger ledger;
    const int id = Save(Asset(u"O"_s, 1, QDate(2019, 3, 10), 10, 24000, 1200));
    TAssetEditorFrm card;
    card.OnDone = [](RAsset &a) { return TAssetsSet::SaveAsset(a); };
    card.ViewAsset(Fetched(id));
    card.show();
    card.EditAsset(Fetched(id));
    QWidget *face = card.EditPanel();
    TypeInto(face, "edtOpenAccumulated1", u"10000"_s);
    TypeInto(face, "edtOpenMonths1", u"130"_s);
    TypeInto(face, "edtOpenImpairment1", u"2000"_s);
    PressButton(face, "OkBtn1");
    QVERIFY2(ledger.Prompter().LastText().contains(u"已提月份 130 超过了折旧年限 10 年(120 个月)"_s),
             qPrintable(ledger.Prompter().LastText()));
    QVERIFY(card.Editing());
    QCOMPARE(Scalar(u"select count(*) from assetbook"_s).toInt(), 0);
    retype(face->findChild<TEdit *>(u"edtOpenMonths1"_s), u"50"_s);
    PressButton(face, "OkBtn1");
    QVERIFY(!card.Editing());
    const RAssetBook book = AssetBook::Read(AppDatabase(), id);
    QCOMPARE(book.OpenAccumulated, Yuan(10000));
    QCOMPARE(book.OpenMonths, 50);
    QCOMPARE(book.OpenImpairment, Yuan(2000));
    auto *shown = card.findChild<TImpairmentFields *>(u"grpBookView1"_s);
    QCOMPARE(shown->edtOpenAccumulated1->text(), u"10,000.00"_s);
    QCOMPARE(shown->edtImpairment1->text(), u"2,000.00"_s);
    Shot(&card, u"impairment-card"_s);
}

QTEST_MAIN(TestImpairWindow)
#include "tst_impairwindow.moc"
