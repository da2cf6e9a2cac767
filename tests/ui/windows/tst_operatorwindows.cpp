/*
 * Tests the settings dialogs for login, password change, operator administration, label options
 * and company info, each inside a fresh TLedger. Modal dialogs are driven by onEachShowing, which
 * polls for the active modal widget of one type and hands it the next scripted step. A test must
 * therefore arm it before calling the code that opens the dialog, with one step for each expected
 * showing. Controls are found by object name through child, which aborts the run when a name is
 * missing. Messages the code would show are read back from the ledger's prompter.
 */
#include "ZkTest.h"
#include "app/AppEvents.h"
#include "app/Company.h"
#include "app/Configer.h"
#include "app/CustomLabels.h"
#include "app/KeyValue.h"
#include "app/Operator.h"
#include "data/RecordSet.h"
#include "ui/windows/settings/CompanyInfo.h"
#include "ui/windows/settings/Login.h"
#include "ui/windows/settings/OperatorEditor.h"
#include "ui/windows/settings/Operators.h"
#include "ui/windows/settings/OptionEditor.h"
#include "ui/windows/settings/PasswordChanger.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace ZkTest;

// Runs each step on the modal dialog of type T that is showing, one step per showing.
template <typename T>
static void onEachShowing(QList<std::function<void(T *)>> steps)
{
    // The timer has no parent because it must outlive this function; it deletes itself once the
    // last step has been handed out.
    auto *timer = new QTimer;
    // Polling every 15 ms is needed because exec() of a modal dialog blocks its caller, so steps
    // can only run from the event loop the dialog spins.
    timer->setInterval(15);
    // Shared pointers let every call of the lambda see the same state; seen is a QPointer, so it
    // turns null on its own if the dialog is destroyed.
    auto seen = std::make_shared<QPointer<QWidget>>();
    auto pending = std::make_shared<QList<std::function<void(T *)>>>(std::move(steps));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, seen, pending] {
        auto *dlg = qobject_cast<T *>(QApplication::activeModalWidget());
        // With no matching visible dialog, the last one is forgotten, so the same object shown
        // again later still counts as a new showing.
        if (!dlg || !dlg->isVisible()) {
            *seen = nullptr;
            return;
        }
        if (*seen == dlg)
            return; // still the same showing
        *seen = dlg;
        // A dialog shown again after it closed is a new showing.
        QObject::connect(dlg, &QDialog::finished, timer, [seen] { *seen = nullptr; });
        // takeFirst needs a step left; the list only empties when the timer is stopped below, so
        // later showings get no step.
        auto step = pending->takeFirst();
        if (pending->isEmpty()) {
            // The timer is stopped before the step runs, so a step that opens a nested dialog or
            // spins the event loop cannot poll again on an empty list.
            timer->stop();
            timer->deleteLater();
        }
        // The step runs inside the timeout, so a button it presses can close the dialog while
        // polling goes on for the next showing.
        step(dlg);
    });
    timer->start();
}

template <typename W>
static W *child(QWidget *w, const char *name)
{
    // Searches all descendants by object name; callers pass ASCII literals, hence the Latin-1
    // conversion.
    W *c = w->findChild<W *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// OkBtn1 is the confirming button in the login, password, operator editor and company dialogs that
// these tests press.
static void pressOk(QWidget *dlg) { QTest::mouseClick(child<QPushButton>(dlg, "OkBtn1"), Qt::LeftButton); }

class TestOperatorWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loginDialog();
    void passwordChange();
    void operatorAdministration();
    void optionsWindowRenamesLabels();
    void failedCompanySaveRestoresTheCompany();
};

void TestOperatorWindows::loginDialog()
{
    TLedger ledger;
    // The password is "Pw" with a capital, so the lower-case attempt below checks that case
    // matters.
    TOperatorSet().AddOperator(QStringLiteral("kim"), QStringLiteral("Pw"), QStringLiteral(",9,"), QString(), QString(), QString());
    TLoginFrm dlg;
    dlg.show();
    auto *name = child<QComboBox>(&dlg, "edtLoginId1");
    auto *pw = child<QLineEdit>(&dlg, "edtPassword1");
    QCOMPARE(name->currentText(), QStringLiteral("sa")); // nothing remembered yet
    QCOMPARE(name->count(), 1);                          // sa is not listed
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty())
        dlg.grab().save(dir + QStringLiteral("/login.png"));
    struct Attempt {
        const char *name;
        const char *password;
    };
    // Every attempt fails: an unknown name, the wrong case, an empty password, and a wrong
    // password for sa. After each one the dialog stays open with the whole password selected for
    // retyping.
    for (const Attempt &a : {Attempt{"nobody", ""}, Attempt{"kim", "pw"}, Attempt{"kim", ""}, Attempt{"sa", "x"}}) {
        name->setEditText(QString::fromLatin1(a.name));
        pw->setText(QString::fromLatin1(a.password));
        pressOk(&dlg);
        QVERIFY2(dlg.isVisible(), a.name);
        QCOMPARE(pw->selectedText(), pw->text());
    }
    QVERIFY(ledger.Prompter().Messages.isEmpty()); // a wrong login says nothing
    name->setEditText(QStringLiteral("kim"));
    pw->setText(QStringLiteral("Pw"));
    // Return in the password box accepts the dialog just as the OK button does.
    QTest::keyClick(pw, Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("kim"));
    // A successful login stores its id, and the next dialog preselects it already at construction,
    // before it is shown.
    QCOMPARE(TConfiger::ReadLastLoginId(), QStringLiteral("kim"));
    TLoginFrm again;
    QCOMPARE(child<QComboBox>(&again, "edtLoginId1")->currentText(), QStringLiteral("kim"));
    // The empty seeded password of sa matches an empty entry.
    child<QComboBox>(&again, "edtLoginId1")->setEditText(QStringLiteral("sa"));
    again.show();
    pressOk(&again);
    QCOMPARE(again.result(), int(QDialog::Accepted));
    QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
}

void TestOperatorWindows::passwordChange()
{
    TLedger ledger;
    // Logs in as sa with the empty seeded password, which the changer then verifies against.
    QVERIFY(CurrentOperator().LogIn(QStringLiteral("sa"), QString()));
    // Two steps are needed because a wrong current password closes the dialog and shows it again;
    // the first step covers the mismatch and the wrong password within one showing.
    onEachShowing<TPasswordChangerFrm>({
        [](TPasswordChangerFrm *d) {
            child<QLineEdit>(d, "edtNewPassword1")->setText(QStringLiteral("abc"));
            child<QLineEdit>(d, "edtNewPassword2")->setText(QStringLiteral("abd"));
            pressOk(d);
            QVERIFY(d->isVisible());
            // After a mismatch the first new-password box is emptied while the dialog stays up.
            QVERIFY(child<QLineEdit>(d, "edtNewPassword1")->text().isEmpty());
            child<QLineEdit>(d, "edtPassword1")->setText(QStringLiteral("wrong"));
            child<QLineEdit>(d, "edtNewPassword1")->setText(QStringLiteral("abc"));
            child<QLineEdit>(d, "edtNewPassword2")->setText(QStringLiteral("abc"));
            pressOk(d);
        },
        [](TPasswordChangerFrm *d) {
            // An empty current password matches sa's seeded one, so this attempt succeeds.
            child<QLineEdit>(d, "edtPassword1")->clear();
            child<QLineEdit>(d, "edtNewPassword1")->setText(QStringLiteral("abc"));
            child<QLineEdit>(d, "edtNewPassword2")->setText(QStringLiteral("abc"));
            pressOk(d);
        },
    });
    // ChangePassword shows the dialog modally and returns only after both scripted showings are
    // done.
    TPasswordChangerFrm::ChangePassword(nullptr);
    const QStringList shown = ledger.Prompter().Texts();
    // The texts come in order: mismatch, failed verification, success, with their exact line
    // breaks and tab.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0], QStringLiteral("两次输入的新密码不一样,请确认并重新输入."));
    QCOMPARE(shown[1], QStringLiteral("\r\n当前密码验证失败,请确认并重新输入.\t"));
    QCOMPARE(shown[2], QStringLiteral("\r\n密码更改成功! 下次登陆时请使用新密码.\t"));
    TOperator check;
    // A fresh TOperator proves the new password reached the database and is not only held by the
    // current operator.
    QVERIFY(check.LogIn(QStringLiteral("sa"), QStringLiteral("abc")));
}

void TestOperatorWindows::operatorAdministration()
{
    TLedger ledger;
    TOperatorSet().AddOperator(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral(",9,"), QString(), QString(), QString());
    // The window is opened twice to show that the rights list comes out the same on a second
    // build; round 1 stops after those checks.
    for (int round = 0; round < 2; ++round) {
        TOperatorsFrm frm;
        for (const TRightItem &r : OperatorRights::AssetRights())
            frm.Editor()->AddRight(r.Caption, RightCode(r.Code));
        frm.show();
        QCOMPARE(frm.Editor()->RightCount(), 31); // 29 and 结账, 反结账
        QCOMPARE(frm.Editor()->RightCaptions().first(), QStringLiteral("资产增加权限"));
        QCOMPARE(frm.Editor()->RightCaptions().last(), QStringLiteral("工具菜单设置"));
        if (round == 1)
            break;
        auto *list = child<QListWidget>(&frm, "ListView1");
        // One operator is listed, and with nothing selected Properties is disabled.
        QCOMPARE(list->count(), 1);
        QVERIFY(!child<QPushButton>(&frm, "btnProp1")->isEnabled());
        // Adding a duplicate shows the key error and keeps the editor open for a new name.
        onEachShowing<TOperatorEditorFrm>({
            [](TOperatorEditorFrm *e) {
                child<QLineEdit>(e, "edtUserId1")->setText(QStringLiteral("kim"));
                pressOk(e);
            },
            [](TOperatorEditorFrm *e) {
                child<QLineEdit>(e, "edtUserId1")->setText(QStringLiteral("lee"));
                child<QLineEdit>(e, "edtPassword1")->setText(QStringLiteral("1"));
                child<QLineEdit>(e, "edtPassword2")->setText(QStringLiteral("1"));
                // The rights string is expected back from the operator table unchanged, commas and
                // all.
                e->SetRights(QStringLiteral(",12,,10000,"));
                pressOk(e);
            },
        });
        // Button2Click opens the editor for a new operator, and the two armed steps answer its two
        // showings.
        frm.Button2Click();
        // The single message is the duplicate-key error, whose text includes the failed insert
        // statement.
        QCOMPARE(ledger.Prompter().Messages.size(), 1);
        QVERIFY(ledger.Prompter().LastText().contains(QStringLiteral("insert into operator")));
        QCOMPARE(list->count(), 2);
        QCOMPARE(Scalar(QStringLiteral("select Rights from operator where LoginId='lee'")).toString(), QStringLiteral(",12,,10000,"));
        // Properties: the login name is fixed and empty password boxes keep the password.
        list->setCurrentRow(1);
        onEachShowing<TOperatorEditorFrm>({[](TOperatorEditorFrm *e) {
            QVERIFY(!child<QLineEdit>(e, "edtUserId1")->isEnabled());
            QVERIFY(child<QLineEdit>(e, "edtPassword1")->text().isEmpty());
            QCOMPARE(e->Rights(), QStringLiteral(",12,,10000,"));
            child<QLineEdit>(e, "edtName1")->setText(QStringLiteral("李"));
            pressOk(e);
        }});
        frm.btnProp1Click();
        QCOMPARE(Scalar(QStringLiteral("select Name from operator where LoginId='lee'")).toString(), QStringLiteral("李"));
        TOperator lee;
        // Logging in with password 1 proves that the empty password boxes left it unchanged.
        QVERIFY(lee.LogIn(QStringLiteral("lee"), QStringLiteral("1")));
        if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty()) {
            frm.grab().save(dir + QStringLiteral("/operators.png"));
            frm.Editor()->SetRights(QStringLiteral(",9,,12,,10000,"));
            frm.Editor()->show();
            frm.Editor()->grab().save(dir + QStringLiteral("/operatoreditor.png"));
            frm.Editor()->hide();
        }
        // One yes answer confirms the delete; the row goes from both the list and the table.
        ledger.Prompter().Answers = {true};
        frm.btnDelete1Click();
        QCOMPARE(list->count(), 1);
        QCOMPARE(Scalar(QStringLiteral("select count(*) from operator where LoginId='lee'")).toInt(), 0);
    }
}

void TestOperatorWindows::optionsWindowRenamesLabels()
{
    TLedger ledger;
    // The spies count the app-wide notifications the window sends when OK is pressed.
    QSignalSpy labels(&TAppEvents::Instance(), &TAppEvents::labelsChanged);
    QSignalSpy lists(&TAppEvents::Instance(), &TAppEvents::pickListsChanged);
    TOptionEditorFrm frm;
    frm.show();
    // The rows are as the note under them says: texts in the first three, numbers in rows 4 and 5, dates last.
    QMap<int, QStringList> rows;
    // Groups field names by their edit box's y position and drops the trailing digit, so "Str1"
    // becomes "Str". QMap keeps the rows sorted from top to bottom.
    for (const QString &name : CustomLabels::FieldNames())
        rows[child<QLineEdit>(&frm, qPrintable(QStringLiteral("edt") + name))->y()].append(name.left(name.size() - 1));
    QList<QStringList> kinds = rows.values();
    QCOMPARE(kinds.size(), 6);
    for (int r = 0; r < 6; ++r)
        QCOMPARE(kinds[r].first(), r < 3 ? QStringLiteral("Str") : r < 5 ? QStringLiteral("Float") : QStringLiteral("Date"));
    // The bottom row holds three date fields.
    QCOMPARE(kinds[5].size(), 3);
    child<QLineEdit>(&frm, "edtStr1")->setText(QStringLiteral("品牌"));
    // A cleared label falls back to its default caption, as checked for Str2 below.
    child<QLineEdit>(&frm, "edtStr2")->clear();
    auto *listBox = child<QListWidget>(&frm, "ListBox1");
    // Seven pick lists are offered; selecting row 1 loads its options into Memo1 and retitles
    // Label4.
    QCOMPARE(listBox->count(), 7);
    listBox->setCurrentRow(1);
    QCOMPARE(child<QLabel>(&frm, "Label4")->text(), QStringLiteral("使用情况(一行一个选项，请不要留空行):"));
    child<QPlainTextEdit>(&frm, "Memo1")->setPlainText(QStringLiteral("在用\n闲置"));
    // Switching back to row 0 before OK checks that row 1's edited text survives the change of
    // selection.
    listBox->setCurrentRow(0);
    if (const QString dir = qEnvironmentVariable("ZK_SHOT_DIR"); !dir.isEmpty())
        frm.grab().save(dir + QStringLiteral("/options.png"));
    QTest::mouseClick(child<QPushButton>(&frm, "btnOk1"), Qt::LeftButton);
    // Each notification fires once, although a label and a list both changed.
    QCOMPARE(labels.count(), 1);
    QCOMPARE(lists.count(), 1);
    QCOMPARE(CustomLabels::LabelOf(QStringLiteral("Str1")), QStringLiteral("品牌"));
    QCOMPARE(CustomLabels::LabelOf(QStringLiteral("Str2")), QStringLiteral("字符型2"));
    QCOMPARE(TKeyValue2::ReadStr(kPickUseState, QString()), QStringLiteral("在用\n闲置"));
    QCOMPARE(Scalar(QStringLiteral("select Vstr from keyvalue where KeyId=5")).toString(), QString());
}

void TestOperatorWindows::failedCompanySaveRestoresTheCompany()
{
    TLedger ledger;
    // Loading, renaming through SQL and loading again gives CurrentCompany a known old name to
    // compare against.
    CurrentCompany().Load();
    AppDatabase().Execute(QStringLiteral("update Company set CompanyName='旧公司名称'"));
    CurrentCompany().Load();
    // The SQLite trigger aborts any update of Company with its own message, so the dialog's save
    // fails with that text.
    AppDatabase().Execute(
        QStringLiteral("create trigger company_locked before update on Company begin select raise(abort, '公司信息已锁定'); end"));
    // The first showing types a new name and presses OK. The failed save shows the dialog again,
    // and the second showing finds the typed input kept and cancels.
    onEachShowing<TCompanyInfoFrm>({
        [](TCompanyInfoFrm *d) {
            child<QLineEdit>(d, "EdtCompany1")->setText(QStringLiteral("新公司名称"));
            pressOk(d);
        },
        [](TCompanyInfoFrm *d) {
            QCOMPARE(child<QLineEdit>(d, "EdtCompany1")->text(), QStringLiteral("新公司名称")); // the input as left
            QTest::mouseClick(child<QPushButton>(d, "CancelBtn1"), Qt::LeftButton);
        },
    });
    // Edit(false, nullptr) opens the editable dialog modally and returns after the cancel.
    TCompanyInfoFrm::Edit(false, nullptr);
    QVERIFY(ledger.Prompter().LastText().contains(QStringLiteral("公司信息已锁定")));
    // The in-memory company still holds the old name, although the dialog showed the new one.
    QCOMPARE(CurrentCompany().CompanyName, QStringLiteral("旧公司名称"));
    // Built read-only, the dialog disables OK.
    TCompanyInfoFrm readOnly(true);
    QVERIFY(!child<QPushButton>(&readOnly, "OkBtn1")->isEnabled());
}

QTEST_MAIN(TestOperatorWindows)
#include "tst_operatorwindows.moc"
