/*
 * Checks operator rights and login: how a rights string is matched code by code, how a refused
 * right surfaces as an exception without any message, how passwords are compared and plain-text
 * ones turned into hashes, and how the operator set adds, updates and deletes rows. The login and
 * set tests run once per backend through AddBackendRows, each on its own TLedger.
 */
#include "ZkTest.h"
#include "app/Operator.h"
#include "app/PasswordHash.h"
#include "app/Rights.h"
#include <functional>

using namespace ZkTest;

class TestOperator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rightsFormat_data();
    void rightsFormat();
    void refusalRaisesAndAllowedOnlyAsks();
    void loginChecksExactlyAndUpgradesLegacyPasswords_data() { AddBackendRows(); }
    void loginChecksExactlyAndUpgradesLegacyPasswords();
    void operatorSetMirrorsItsStatements_data() { AddBackendRows(); }
    void operatorSetMirrorsItsStatements();
};

void TestOperator::rightsFormat_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("held");
    // Rights are codes each wrapped in commas, so ',10000,' holds 10000 but neither 1 nor 10, and
    // ',9,,12,' holds 9 and 12 but not 1 or 2: a code only matches whole.
    QTest::newRow("10000 alone, not 1") << "kim"
                                        << ",10000," << 1 << false;
    QTest::newRow("10000 alone, not 10") << "kim"
                                         << ",10000," << 10 << false;
    QTest::newRow("10000 alone, 10000") << "kim"
                                        << ",10000," << 10000 << true;
    QTest::newRow("9 and 12: 12") << "kim"
                                  << ",9,,12," << 12 << true;
    QTest::newRow("9 and 12: 1") << "kim"
                                 << ",9,,12," << 1 << false;
    QTest::newRow("9 and 12: 2") << "kim"
                                 << ",9,,12," << 2 << false;
    QTest::newRow("none") << "kim"
                          << "" << 9 << false;
    // The login sa holds every code, even one no right uses, with an empty rights string; the
    // login is compared case-sensitively, so SA holds nothing.
    QTest::newRow("sa unknown code") << "sa"
                                     << "" << 4242 << true;
    QTest::newRow("SA is not sa") << "SA"
                                  << "" << 9 << false;
}

void TestOperator::rightsFormat()
{
    QFETCH(QString, login);
    QFETCH(QString, rights);
    QFETCH(int, code);
    QFETCH(bool, held);
    TOperator op;
    op.LoginId = login;
    op.Rights = rights;
    QCOMPARE(op.HasRight(static_cast<TRight>(code)), held);
    QCOMPARE(OperatorRights::Format({9, 12}), QStringLiteral(",9,,12,"));
    // The two lists together hold 31 rights.
    QCOMPARE(OperatorRights::AssetRights().size() + OperatorRights::GeneralRights().size(), 31); // with 结账 and 反结账
}

void TestOperator::refusalRaisesAndAllowedOnlyAsks()
{
    TFreshHome home;
    TOperator op;
    op.LoginId = QStringLiteral("kim");
    op.Rights = QStringLiteral(",9,");
    CurrentOperator() = op;
    // From here Rights::Allowed and Require ask the current operator, whose rights string is
    // ',9,'.
    InstallOperatorRights();
    QVERIFY(Rights::Allowed(TRight::AssetAdd));
    QVERIFY(!Rights::Allowed(TRight::AssetDelete));
    // A held right returns without throwing.
    Rights::Require(TRight::AssetAdd);
    // Returns the refusal's message, or an empty string when the command did not throw.
    const auto refusal = [](const std::function<void()> &command) {
        try {
            command();
        } catch (const ERightRefused &e) {
            return e.Message();
        }
        return QString();
    };
    // The message ends with the refused right's code in parentheses.
    QCOMPARE(refusal([] { Rights::Require(TRight::AssetDelete); }), QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系(10)."));
    QVERIFY(refusal([] { Rights::Require(TRight::Operators); }).contains(QStringLiteral("(100001)")));
    QCOMPARE(refusal([&op] { op.RequireSa(); }), QStringLiteral("只有系统用户(sa)才能执行此操作."));
    // Asking and refusing show nothing: the boundary that catches the refusal does.
    QVERIFY(home.Prompter().Messages.isEmpty());
}

void TestOperator::loginChecksExactlyAndUpgradesLegacyPasswords()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    // A row with a plain-text password, as an older ledger holds it.
    AppDatabase().Execute(QStringLiteral("insert into operator (LoginId, Password, Rights) values ('kim', 'Secret', ',9,')"));
    TOperator op;
    // Matching is exact: both case and a trailing blank count.
    QVERIFY(!op.LogIn(QStringLiteral("kim"), QStringLiteral("secret")));
    QVERIFY(!op.LogIn(QStringLiteral("kim"), QStringLiteral("Secret ")));
    QVERIFY(!op.LogIn(QStringLiteral("nobody"), QString()));
    QVERIFY(op.LoginId.isEmpty()); // the earlier attempt left nobody behind
    // A successful login against plain text rewrites the stored password as a hash, so the plain
    // form is gone from the row.
    QVERIFY(op.LogIn(QStringLiteral("kim"), QStringLiteral("Secret")));
    const QString stored = Scalar(QStringLiteral("select Password from operator where LoginId='kim'")).toString();
    QVERIFY(PasswordHash::IsHash(stored));
    QVERIFY(!stored.contains(QStringLiteral("Secret")));
    // Later logins are checked against the hash, still case-exact.
    QVERIFY(op.LogIn(QStringLiteral("kim"), QStringLiteral("Secret")));
    QVERIFY(!op.LogIn(QStringLiteral("kim"), QStringLiteral("SECRET")));
    // The seeded sa has an empty password: empty matches empty, and is hashed from then on.
    QVERIFY(!op.LogIn(QStringLiteral("sa"), QStringLiteral("x")));
    QVERIFY(op.LogIn(QStringLiteral("sa"), QString()));
    QVERIFY(PasswordHash::IsHash(Scalar(QStringLiteral("select Password from operator where LoginId='sa'")).toString()));
    QVERIFY(op.LogIn(QStringLiteral("sa"), QString()));
    op.SavePassword(QStringLiteral("新密码"));
    QVERIFY(op.CheckPassword(QStringLiteral("新密码")));
    QVERIFY(!op.CheckPassword(QString()));
}

void TestOperator::operatorSetMirrorsItsStatements()
{
    QFETCH(QString, backend);
    TLedger ledger(backend);
    TOperatorSet set;
    // The new ledger holds only sa, which the set leaves out.
    QCOMPARE(set.DataSet()->RecordCount(), 0); // sa is never listed
    set.AddOperator(QStringLiteral("kim"), QStringLiteral("pw"), QStringLiteral(",9,"), QStringLiteral("备注"), QStringLiteral("123"),
                    QStringLiteral("金"));
    QCOMPARE(set.LoginIds(), QStringList{QStringLiteral("kim")});
    // A duplicate login raises from the database and adds no row.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, set.AddOperator(QStringLiteral("kim"), QString(), QString(), QString(), QString(), QString()));
    QCOMPARE(set.DataSet()->RecordCount(), 1);
    // An empty password keeps the stored one.
    set.UpdateOperator(QStringLiteral("kim"), QString(), QStringLiteral(",9,,12,"), QString(), QString(), QStringLiteral("金二"));
    TOperator op;
    QVERIFY(op.LogIn(QStringLiteral("kim"), QStringLiteral("pw")));
    QCOMPARE(op.Rights, QStringLiteral(",9,,12,"));
    // The set's current record follows the update.
    QCOMPARE(set.NameField->AsString(), QStringLiteral("金二"));
    set.UpdateOperator(QStringLiteral("kim"), QStringLiteral("pw2"), QStringLiteral(",9,"), QString(), QString(), QString());
    QVERIFY(op.LogIn(QStringLiteral("kim"), QStringLiteral("pw2")));
    set.DeleteOperator(QStringLiteral("kim"));
    QCOMPARE(set.DataSet()->RecordCount(), 0);
    // Only sa remains in the table.
    QCOMPARE(Scalar(QStringLiteral("select count(*) from operator")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestOperator)
#include "tst_operator.moc"
