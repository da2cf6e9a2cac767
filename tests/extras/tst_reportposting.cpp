/*
 * Checks how feedback and error reports are built and posted. It covers the fixed text layouts,
 * the system description built from os-release contents and a kernel release string, and sending
 * text to a local HTTP server. SendText posts the text GBK-encoded and percent-encoded in a form
 * field named Data, and succeeds only when the reply is exactly ok. FailureMessage turns a reply
 * into what the user is shown: it names the configuration section when no address is set, and adds
 * a QQ number once cfg.ini holds one.
 */
#include "LocalHttpServer.h"
#include "ZkTest.h"
#include "app/Configer.h"
#include "app/Gbk.h"
#include "extras/Httper.h"
#include "extras/ReportText.h"
#include <QTcpServer>
#include <QUrl>
#include <QtTest>

using namespace ZkTest;
using namespace Qt::StringLiterals;

class TestReportPosting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void feedbackTextKeepsEveryLabelWhenEmpty();
    void errorReportLines();
    void systemDescription_data();
    void systemDescription();
    void onlyLowerCaseOkIsAccepted_data();
    void onlyLowerCaseOkIsAccepted();
    void noAddressOrUnreachableFails();
};

void TestReportPosting::feedbackTextKeepsEveryLabelWhenEmpty()
{
    const QString text = Reports::FeedbackText({});
    QVERIFY(text.endsWith(u"\r\n"_s));
    const QStringList lines = text.chopped(2).split(u"\r\n"_s);
    const QString dashes(45, u'-');
    // Each label is right-aligned to the same width and followed by a blank. An empty note leaves
    // an empty line between two rows of 45 dashes.
    QCOMPARE(lines, QStringList({u"      Company: "_s, u"      Address: "_s, u"          Zip: "_s, u"      Linkman: "_s,
                                 u"      LinkTel: "_s, u"        Email: "_s, u"         Note: "_s, dashes, QString(), dashes}));
    Reports::RFeedback filled;
    filled.Company = u"华东机械厂"_s;
    filled.Note = u"希望增加条码打印"_s;
    const QStringList again = Reports::FeedbackText(filled).split(u"\r\n"_s);
    QCOMPARE(again.at(0), u"      Company: 华东机械厂"_s);
    QCOMPARE(again.at(8), filled.Note);
}

void TestReportPosting::errorReportLines()
{
    TLedger ledger;
    const QStringList lines = Reports::ErrorReportLines({QString(), u"QPushButton"_s, u"mainFrm"_s, u"Button1"_s});
    QCOMPARE(lines.size(), 26);
    QCOMPARE(lines.at(9), u"ExceptionDescribe："_s); // an empty message still has its line
    QCOMPARE(lines.at(6), u"ActiveForm：       mainFrm"_s);
    QCOMPARE(lines.at(8), u"ExceptionClass：   QPushButton"_s);
    QVERIFY(lines.at(4).startsWith(u"OS：               "_s));
    QVERIFY(lines.at(4).contains(u" Version "_s));
    QCOMPARE(lines.last(), u"MSN："_s);
}

void TestReportPosting::systemDescription_data()
{
    QTest::addColumn<QString>("osRelease");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("expected");
    const QString debian = u"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"_s;
    // 6.1.0-18-amd64 gives version 6.1 and build 0.18-amd64: the third dotted part starts the
    // build and the first dash after it becomes a dot.
    QTest::newRow("debian") << debian << u"6.1.0-18-amd64"_s << u"Debian GNU/Linux 12 (bookworm) Version 6.1 Build 0.18-amd64"_s;
    // Without a patch level the build reads 0 followed by a dot.
    QTest::newRow("no patch level") << u"NAME=Arch\n"_s << u"6.8"_s << u"Arch Version 6.8 Build 0."_s;
    // With no os-release text, the system name Linux is used, and 133+ gives build 133 with a
    // trailing dot.
    QTest::newRow("no os-release") << QString() << u"5.15.133+"_s << u"Linux Version 5.15 Build 133."_s;
    // A release string that cannot be parsed gives Unknown whatever the os-release text says.
    QTest::newRow("unreadable release") << debian << u"unknown"_s << u"Unknown"_s;
}

void TestReportPosting::systemDescription()
{
    QFETCH(QString, osRelease);
    QFETCH(QString, release);
    QFETCH(QString, expected);
    QCOMPARE(Reports::SystemDescription(osRelease, u"Linux"_s, release), expected);
}

void TestReportPosting::onlyLowerCaseOkIsAccepted_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ok") << QByteArray("ok") << true;
    QTest::newRow("OK") << QByteArray("OK") << false;
    // A reply in Chinese fails too, and is still handed back for display.
    QTest::newRow("server text") << QByteArray("数据太长") << false;
}

void TestReportPosting::onlyLowerCaseOkIsAccepted()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, accepted);
    TFreshHome home;
    // The local server answers each request with the given bytes and keeps the last body and
    // content type it received.
    TLocalHttpServer server(answer);
    Reports::SetEndpoint(server.Url());
    QString reply;
    // The CR-LF, &, =, + and % in this text would all corrupt a form body unless they are
    // percent-encoded.
    const QString text = u"运行期异常：\r\n a&b=c+d%"_s;
    QCOMPARE(Reports::SendText(text, reply), accepted);
    QCOMPARE(reply, QString::fromUtf8(answer)); // shown to the user as the server wrote it
    QCOMPARE(server.LastContentType, QByteArray("application/x-www-form-urlencoded"));
    QVERIFY(server.LastBody.startsWith("Data="));
    // With Data= stripped and the percent-encoding undone, the body must equal the GBK bytes of
    // the text, not its UTF-8.
    QCOMPARE(QByteArray::fromPercentEncoding(server.LastBody.mid(5)), Gbk::Encode(text));
}

void TestReportPosting::noAddressOrUnreachableFails()
{
    TFreshHome home;
    QString reply = u"stale"_s;
    QVERIFY(Reports::Endpoint().isEmpty()); // nothing configured out of the box
    QVERIFY(!Reports::SendText(u"x"_s, reply));
    QVERIFY(reply.isEmpty());
    // The user learns that nothing went out, and where the address is set.
    QVERIFY(Reports::FailureMessage(reply).startsWith(u"没有设置接收报告的网址, 报告没有发送."_s));
    QVERIFY(Reports::FailureMessage(reply).contains(u"cfg.ini 中 [report] 一节写上 url="_s));
    // A port that was just free: nobody listens there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    // The probe has released the port, so the connection is refused and no reply arrives.
    Reports::SetEndpoint(u"http://127.0.0.1:%1/back.asp"_s.arg(port));
    reply = u"stale"_s;
    QVERIFY(!Reports::SendText(u"x"_s, reply));
    QVERIFY(reply.isEmpty());
    QCOMPARE(Reports::FailureMessage(reply), u"对不起,发送失败,请检查网络后重试."_s); // no QQ number to name
    // The QQ number saved here appears in the next FailureMessage without another send.
    TIniFile ini = TConfiger::OpenIni();
    ini.WriteString(u"report"_s, u"qq"_s, u"12345"_s);
    ini.Save();
    QCOMPARE(Reports::FailureMessage(reply), u"对不起,发送失败,请检查网络后重试,如果仍不成功请与我们QQ联系12345."_s);
    // A non-empty reply is returned as the message itself, even one that SendText refused.
    QCOMPARE(Reports::FailureMessage(u"OK"_s), u"OK"_s);
}

QTEST_GUILESS_MAIN(TestReportPosting)
#include "tst_reportposting.moc"
