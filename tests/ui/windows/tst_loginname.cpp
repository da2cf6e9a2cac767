/*
 * Checks that the login dialog refuses a name with a leading or trailing blank or tab. On such a
 * name the dialog stays open, nobody is logged in, no last login id is stored, and exactly one
 * message mentioning 空格 is shown. The same dialog then accepts the trimmed name.
 */
#include "ZkTest.h"
#include "app/Configer.h"
#include "app/Operator.h"
#include "ui/windows/settings/Login.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ZkTest;
using namespace Qt::StringLiterals;

class TestLoginName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void surroundingBlanksAreRefused_data();
    void surroundingBlanksAreRefused();
};

void TestLoginName::surroundingBlanksAreRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("leading") << u" kim"_s;
    QTest::newRow("trailing") << u"kim "_s;
    QTest::newRow("tab") << u"kim\t"_s;
    // Covers the built-in sa name, which the test tries with an empty password.
    QTest::newRow("sa with a blank") << u"sa "_s;
}

void TestLoginName::surroundingBlanksAreRefused()
{
    QFETCH(QString, typed);
    TLedger ledger;
    TOperatorSet().AddOperator(u"kim"_s, u"Pw"_s, u",9,"_s, QString(), QString(), QString());
    TLoginFrm dlg;
    dlg.show();
    auto *name = dlg.findChild<QComboBox *>(u"edtLoginId1"_s);
    auto *password = dlg.findChild<QLineEdit *>(u"edtPassword1"_s);
    name->setEditText(typed);
    // Gives sa an empty password and every other row the Pw that was given to kim. In the first
    // attempt, the only thing wrong is the blank.
    password->setText(typed.trimmed() == u"sa"_s ? QString() : u"Pw"_s);
    QTest::mouseClick(dlg.findChild<QPushButton *>(u"OkBtn1"_s), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QVERIFY(CurrentOperator().LoginId.isEmpty());
    QVERIFY(TConfiger::ReadLastLoginId().isEmpty());
    // Exactly one message, so the refusal does not go on to a second complaint such as a wrong
    // password.
    QCOMPARE(ledger.Prompter().Messages.size(), 1);
    QVERIFY(ledger.Prompter().LastText().contains(u"空格"_s));

    // Same dialog and same password, with the name trimmed. The login now succeeds and closes the
    // dialog.
    name->setEditText(typed.trimmed());
    QTest::mouseClick(dlg.findChild<QPushButton *>(u"OkBtn1"_s), Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(CurrentOperator().LoginId, typed.trimmed());
}

QTEST_MAIN(TestLoginName)
#include "tst_loginname.moc"
