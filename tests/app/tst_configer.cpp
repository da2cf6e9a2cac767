/*
 * Checks the settings store: the byte scrambling used for secrets, the defaults of a first run,
 * saving and reloading through the INI file, the connection string each provider yields, the
 * network (DIP) provider that fetches its connection over HTTP, and the INI reader and writer on
 * awkward values and hand-edited files. Each test runs in a TFreshHome, so it starts with no
 * config file and its prompter's messages can be checked. TOneLineServer stands in for the DIP
 * service on a loopback port, so the whole HTTP exchange stays inside the test process.
 */
#include "ZkTest.h"
#include "app/Configer.h"
#include "app/Gbk.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Exceptions.h"
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

using namespace ZkTest;

// Answers every HTTP request with `body` and remembers the request line.
class TOneLineServer : public QTcpServer {
public:
    // Starts listening as it is built, so Url() can be read as soon as the server exists.
    explicit TOneLineServer(QByteArray body) : m_body(std::move(body))
    {
        // Each connection is answered once, when its first data arrives; the bytes of that first
        // read are taken as the whole request.
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                const QByteArray req = s->readAll();
                // Keeps only the request line, the bytes before the first CR, so a test can
                // compare the method, the path with its query and the protocol in one string.
                RequestLine = QString::fromUtf8(req.left(req.indexOf('\r')));
                // Content-Length and Connection: close tell the client where the body ends, even
                // for a body without a final line break.
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                         "\r\nConnection: close\r\n\r\n" + m_body);
                // disconnectFromHost waits until the queued response has been written before the
                // socket closes.
                s->disconnectFromHost();
            });
        });
        // With no port given the system picks a free one; Url() reads it back through
        // serverPort().
        listen(QHostAddress::LocalHost);
    }
    // The path /dip is the one the request line in dipAnswers is compared against.
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/dip").arg(serverPort()); }
    QString RequestLine;

private:
    QByteArray m_body;
};

class TestConfiger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scrambleIsItsOwnInverse_data();
    void scrambleIsItsOwnInverse();
    void firstRunUsesTheEmbeddedDatabase();
    void savedSettingsRoundTripAndStaySecret();
    void connectionStringOfEachProvider();
    void dipAnswers_data();
    void dipAnswers();
    void dipUnreachable();
    void lastLoginId();
    void valuesComeBackByteForByte_data();
    void valuesComeBackByteForByte();
    void secretEndingInABlankComesBack();
    void handWrittenFileSurvivesASave();
};

void TestConfiger::scrambleIsItsOwnInverse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("secret;password=1");
    QTest::newRow("chinese utf8") << QStringLiteral("固定资产密码").toUtf8();
    QTest::newRow("gbk") << QByteArray("\xb9\xcc\xb6\xa8\xd7\xca\xb2\xfa");
    // All 256 byte values, zero and the high bytes included, must survive two passes unchanged.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QTest::newRow("every byte") << all;
}

void TestConfiger::scrambleIsItsOwnInverse()
{
    QFETCH(QByteArray, bytes);
    const QByteArray once = Scramble(bytes);
    // Scramble keeps the length: one output byte for each input byte.
    QCOMPARE(once.size(), bytes.size());
    QCOMPARE(Scramble(once), bytes);
    // Any non-empty input must come out changed; the empty row is exempt because there is nothing
    // to change.
    if (!bytes.isEmpty())
        QVERIFY(once != bytes);
    // The key "quorbistav" starts at its second letter: 'a' ^ ('u' % 10) = 'f', then 'a' ^ ('o' % 10) = '`'.
    QCOMPARE(Scramble(QByteArray("aa")), QByteArray("f`"));
}

void TestConfiger::firstRunUsesTheEmbeddedDatabase()
{
    // A fresh home has no config file, so every value read here is a default.
    TFreshHome home;
    TConfiger c;
    QCOMPARE(c.ProviderIdx, int(piLocalFile));
    QVERIFY(c.DefaultCon);
    // 5432, the usual PostgreSQL port, is filled in for the server provider even while the local
    // file is chosen.
    QCOMPARE(c.MssqlPort, 5432);
    const TConnectionString cs(c.ConnectionString());
    QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("SQLite"));
    // The embedded database file sits directly in the home folder.
    QCOMPARE(cs.Value(QStringLiteral("Data Source")), home.Path() + QStringLiteral("/zokamo.db"));
    QVERIFY(!QFile::exists(ZoPaths::ConfigFile())); // nothing is written in advance
}

void TestConfiger::savedSettingsRoundTripAndStaySecret()
{
    TFreshHome home;
    {
        TConfiger c;
        c.ProviderIdx = piServer;
        c.MssqlServer = QStringLiteral("db.example");
        c.MssqlPort = 6543;
        c.MssqlDb = QStringLiteral("资产库");
        c.MssqlUser = QStringLiteral("kamo");
        // The password holds ';', quotes and a line break, characters that matter both to the INI
        // file and to connection-string syntax.
        c.MssqlPw = QStringLiteral("密码;\"x\"\n");
        c.JetFile = QStringLiteral("/srv/账本.db");
        c.JetPw = QStringLiteral("jetpw");
        c.DipUrl = QStringLiteral("http://dip/x");
        c.DipUser = QStringLiteral("u1");
        QVERIFY(c.Save());
    }
    QFile f(ZoPaths::ConfigFile());
    // Only the owner may read or write the file, which holds the scrambled passwords.
    QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Passwords are stored scrambled, so neither plain form appears anywhere in the file.
    QVERIFY(!text.contains("jetpw"));
    QVERIFY(!text.contains(QStringLiteral("密码").toUtf8()));
    QVERIFY(text.contains("[db]"));
    // A new TConfiger reads what the first one saved before it went out of scope.
    TConfiger back;
    QCOMPARE(back.ProviderIdx, int(piServer));
    QCOMPARE(back.MssqlPort, 6543);
    QCOMPARE(back.MssqlDb, QStringLiteral("资产库"));
    QCOMPARE(back.MssqlPw, QStringLiteral("密码;\"x\"\n"));
    QCOMPARE(back.JetFile, QStringLiteral("/srv/账本.db"));
    QCOMPARE(back.DipUser, QStringLiteral("u1"));
    // SmartConnect was never set, so it reads back as false.
    QVERIFY(!back.SmartConnect);
    const TConnectionString cs(back.ConnectionString());
    QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("PostgreSQL"));
    QCOMPARE(cs.Value(QStringLiteral("Data Source")), QStringLiteral("db.example"));
    QCOMPARE(cs.Value(QStringLiteral("Port")), QStringLiteral("6543"));
    // The password comes back whole through the connection string, despite its separators, quotes
    // and line break.
    QCOMPARE(cs.Value(QStringLiteral("Password")), QStringLiteral("密码;\"x\"\n"));
    QCOMPARE(cs.Value(QStringLiteral("Initial Catalog")), QStringLiteral("资产库"));
}

void TestConfiger::connectionStringOfEachProvider()
{
    TFreshHome home;
    TConfiger c;
    c.ProviderIdx = piLocalFile;
    // With the default unticked, the stored file path is the one the connection string names.
    c.DefaultCon = false;
    c.JetFile = QStringLiteral("/data/other.db");
    QVERIFY(c.Save());
    QCOMPARE(TConnectionString(TConfiger().ConnectionString()).Value(QStringLiteral("Data Source")), QStringLiteral("/data/other.db"));
    // With the default ticked the stored string is ignored.
    c.DefaultCon = true;
    QVERIFY(c.Save());
    QCOMPARE(TConnectionString(TConfiger().ConnectionString()).Value(QStringLiteral("Data Source")), ZoPaths::DefaultDatabase());
    // The network provider stores no string of its own.
    c.ProviderIdx = piDip;
    c.DipUrl = QStringLiteral("http://127.0.0.1:1/none");
    QVERIFY(c.Save());
    // ConnStr is read raw and then unscrambled; an empty value stays empty because Scramble keeps
    // the length.
    QCOMPARE(QString::fromUtf8(Scramble(TConfiger::OpenIni().ReadBytes(QStringLiteral("db"), QStringLiteral("ConnStr")))), QString());
}

void TestConfiger::dipAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("usable");
    // A usable answer is exactly five lines, read in order as host, port, user, password and
    // database; CRLF and LF both work and the last break may be left out, while four or six lines
    // make the answer unusable.
    QTest::newRow("five lines") << QByteArray("pg.local\r\n6000\r\nkamo\r\nsecret\r\nledger\r\n") << true;
    QTest::newRow("five lines without final break") << QByteArray("pg.local\n6000\nkamo\nsecret\nledger") << true;
    QTest::newRow("four lines") << QByteArray("pg.local\n6000\nkamo\nsecret\n") << false;
    QTest::newRow("six lines") << QByteArray("pg.local\n6000\nkamo\nsecret\nledger\nextra\n") << false;
}

void TestConfiger::dipAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, usable);
    TFreshHome home;
    TOneLineServer server(body);
    TConfiger c;
    c.ProviderIdx = piDip;
    c.DipUrl = server.Url();
    c.DipUser = QStringLiteral("zhang");
    const QString result = c.ConnectionString();
    // The configured URL gets the user appended as the user query parameter.
    QCOMPARE(server.RequestLine, QStringLiteral("GET /dip?user=zhang HTTP/1.1"));
    // Even an unusable answer shows nothing: it only yields an empty string.
    QVERIFY(home.Prompter().Messages.isEmpty());
    if (!usable) {
        QCOMPARE(result, QString());
        return;
    }
    const TConnectionString cs(result);
    QCOMPARE(cs.Value(QStringLiteral("Provider")), QStringLiteral("PostgreSQL"));
    QCOMPARE(cs.Value(QStringLiteral("Data Source")), QStringLiteral("pg.local"));
    QCOMPARE(cs.Value(QStringLiteral("Port")), QStringLiteral("6000"));
    QCOMPARE(cs.Value(QStringLiteral("User ID")), QStringLiteral("kamo"));
    QCOMPARE(cs.Value(QStringLiteral("Password")), QStringLiteral("secret"));
    QCOMPARE(cs.Value(QStringLiteral("Initial Catalog")), QStringLiteral("ledger"));
}

void TestConfiger::dipUnreachable()
{
    TFreshHome home;
    TConfiger c;
    c.ProviderIdx = piDip;
    // A loopback port the test expects nothing to listen on, so the request fails at once.
    c.DipUrl = QStringLiteral("http://127.0.0.1:1/dip");
    // Raised for the connection step to show once, not shown here as well.
    QString message;
    try {
        c.ConnectionString();
    } catch (const EZoError &e) {
        message = e.Message();
    }
    QCOMPARE(message, QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
    QVERIFY(home.Prompter().Messages.isEmpty());
}

void TestConfiger::lastLoginId()
{
    TFreshHome home;
    // The last login is kept in its own section and reads empty until it is written.
    QCOMPARE(TConfiger::ReadLastLoginId(), QString());
    TConfiger::WriteLastLoginId(QStringLiteral("张三"));
    QCOMPARE(TConfiger::ReadLastLoginId(), QStringLiteral("张三"));
    // Saving the connection keeps the login section.
    TConfiger c;
    QVERIFY(c.Save());
    QCOMPARE(TConfiger::ReadLastLoginId(), QStringLiteral("张三"));
}

// Empty when the file cannot be opened.
static QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TestConfiger::valuesComeBackByteForByte_data()
{
    // Values an INI writer could trim, unescape, take for a comment, a section or a key separator,
    // or split across lines; each must read back unchanged.
    QTest::addColumn<QString>("value");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ");
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  a b  ");
    QTest::newRow("trailing tab") << QStringLiteral("x\t");
    QTest::newRow("backslashes") << QStringLiteral("http://host\\path\\");
    QTest::newRow("escape look-alikes") << QStringLiteral("C:\\new\\x41\\t\\\"");
    QTest::newRow("semicolon and hash") << QStringLiteral(";not a comment # nor this");
    QTest::newRow("equals signs") << QStringLiteral("a=b==c");
    QTest::newRow("quoted") << QStringLiteral("\"quoted\"");
    QTest::newRow("one quote") << QStringLiteral("\"");
    QTest::newRow("inner quotes") << QStringLiteral("say \"hi\" \\\"");
    QTest::newRow("section look-alike") << QStringLiteral("[db]");
    QTest::newRow("chinese") << QStringLiteral("固定资产 管理;账套");
    QTest::newRow("line breaks") << QStringLiteral("line1\r\nline2\n");
}

void TestConfiger::valuesComeBackByteForByte()
{
    QFETCH(QString, value);
    TFreshHome home;
    {
        TIniFile ini(ZoPaths::ConfigFile());
        // The keys before and after the value catch a value that spills into its neighbours, as a
        // line-break row would.
        ini.WriteString(QStringLiteral("db"), QStringLiteral("before"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("db"), QStringLiteral("dipUrl"), value);
        ini.WriteString(QStringLiteral("db"), QStringLiteral("after"), QStringLiteral("2"));
        QVERIFY(ini.Save());
    }
    const TIniFile back(ZoPaths::ConfigFile());
    QVERIFY(back.Contains(QStringLiteral("db"), QStringLiteral("dipUrl")));
    // The default differs from every row, so even the empty row proves the key was found and not
    // defaulted.
    QCOMPARE(back.ReadString(QStringLiteral("db"), QStringLiteral("dipUrl"), QStringLiteral("absent")), value);
    QCOMPARE(back.ReadString(QStringLiteral("db"), QStringLiteral("before")), QStringLiteral("1"));
    QCOMPARE(back.ReadString(QStringLiteral("db"), QStringLiteral("after")), QStringLiteral("2"));
    QCOMPARE(TConfiger().DipUrl, value); // a setting that is not scrambled, read as the program reads it
    // Text stays text: Chinese is written as it is, never as escapes.
    if (value.contains(QStringLiteral("资产")))
        QVERIFY(fileBytes(ZoPaths::ConfigFile()).contains(value.toUtf8()));
}

void TestConfiger::secretEndingInABlankComesBack()
{
    TFreshHome home;
    QCOMPARE(Scramble(QByteArray("a!")), QByteArray("f ")); // the last byte scrambles to a blank
    {
        // 'a!' scrambles to 'f ' ('!' is 33, and 33 ^ 1 = 32, a blank), so the stored value ends
        // in a blank that a trimming reader would drop; the second password has blanks at both
        // ends.
        TConfiger c;
        c.MssqlPw = QStringLiteral("a!");
        c.JetPw = QStringLiteral(" 密码 ");
        QVERIFY(c.Save());
    }
    TConfiger back;
    QCOMPARE(back.MssqlPw, QStringLiteral("a!"));
    QCOMPARE(back.JetPw, QStringLiteral(" 密码 "));
}

void TestConfiger::handWrittenFileSurvivesASave()
{
    TFreshHome home;
    const QByteArray gbkNote = Gbk::Encode(QStringLiteral("备注"));
    // A file as a person might write it: a UTF-8 byte-order mark, ';' and '#' comments, a key
    // outside any section, blanks around '=' and after a value, GBK values from an older file, a
    // key the program does not know, a quoted value and a section the program does not use.
    const QByteArray handWritten = "\xEF\xBB\xBF; settings of the asset ledger\r\n"
                                   "loose=outside any section\r\n"
                                   "\r\n"
                                   "[db]\r\n"
                                   "# where the service lives\r\n"
                                   "dipUrl = http://host\\path\\x41 \r\n"
                                   "providerIdx=2\r\n"
                                   "mssqlDb=" +
                                   Gbk::Encode(QStringLiteral("资产库")) +
                                   "\r\n"
                                   "unknownKey=" +
                                   gbkNote +
                                   "\r\n"
                                   "\r\n"
                                   "; the last login\r\n"
                                   "[Login]\r\n"
                                   "LastLoginId=\"  zhang \"\r\n"
                                   "[Other]\r\n"
                                   "kept=yes\r\n";
    {
        QFile f(ZoPaths::ConfigFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(handWritten);
    }
    {
        TConfiger c;
        // The blanks around the value are trimmed and the backslashes kept as written, with no
        // escape decoded.
        QCOMPARE(c.DipUrl, QStringLiteral("http://host\\path\\x41"));
        // The stored index 2 reads back as piDip.
        QCOMPARE(c.ProviderIdx, int(piDip));
        QCOMPARE(c.MssqlDb, QStringLiteral("资产库")); // an older GBK file
        // The quotes are removed and the blanks inside them kept.
        QCOMPARE(TConfiger::ReadLastLoginId(), QStringLiteral("  zhang "));
        c.DipUser = QStringLiteral("李四");
        QVERIFY(c.Save());
    }
    // Written after the save, so the login section is rewritten as well.
    TConfiger::WriteLastLoginId(QStringLiteral("wang"));
    const QByteArray saved = fileBytes(ZoPaths::ConfigFile());
    // Everything the program does not own stays byte for byte, comments and the unknown key's GBK
    // bytes included; the rewritten login is written without quotes and the new key in UTF-8.
    const QList<QByteArray> kept = {
        "\xEF\xBB\xBF; settings of the asset ledger\r\nloose=outside any section\r\n\r\n[db]\r\n# where the service lives\r\n",
        "unknownKey=" + gbkNote + "\r\n", "\r\n; the last login\r\n[Login]\r\nLastLoginId=wang\r\n[Other]\r\nkept=yes\r\n",
        "dipUser=" + QStringLiteral("李四").toUtf8() + "\r\n"};
    for (const QByteArray &part : kept)
        QVERIFY2(saved.contains(part), saved.constData());
    TConfiger back;
    QCOMPARE(back.DipUrl, QStringLiteral("http://host\\path\\x41"));
    QCOMPARE(back.DipUser, QStringLiteral("李四"));
    QCOMPARE(back.MssqlDb, QStringLiteral("资产库"));
    // The section the program does not use can still be read after the save.
    QCOMPARE(TIniFile(ZoPaths::ConfigFile()).ReadString(QStringLiteral("Other"), QStringLiteral("kept")), QStringLiteral("yes"));
}

QTEST_GUILESS_MAIN(TestConfiger)
#include "tst_configer.moc"
