/*
 * Reads and writes the database settings in the "db" section of the program's ini file, with
 * passwords and the local file path stored through Scramble. Save also stores a connection string
 * built from the fields under ConnStr, which ConnectionString later reads back, so field changes
 * take effect only after Save. For the connection-service provider, ConnectionString instead
 * fetches five lines of server settings over HTTP each time. The last login id is kept in a
 * separate section, opened and saved on its own.
 */
#include "app/Configer.h"
#include "app/Paths.h"
#include "data/ConnectionString.h"
#include "data/Exceptions.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {
const QString kDb = QStringLiteral("db");
const QString kLogin = QStringLiteral("Login");
} // namespace

// Each byte is XORed with a value from 0 to 9 taken from key[(i + 1) % 10], so applying the
// function twice restores the input, and the length never changes.
QByteArray Scramble(const QByteArray &bytes)
{
    static const char key[] = "quorbistav";
    QByteArray out(bytes);
    for (int i = 0; i < out.size(); ++i)
        out[i] = char(static_cast<unsigned char>(out[i]) ^ (static_cast<unsigned char>(key[(i + 1) % 10]) % 10));
    return out;
}

TIniFile TConfiger::OpenIni() { return TIniFile(ZoPaths::ConfigFile()); }

// Keys missing from the ini take the defaults given here: port 5432, the local-file provider, and
// the default connection on.
TConfiger::TConfiger() : m_ini(OpenIni())
{
    auto secret = [this](const QString &key) { return QString::fromUtf8(::Scramble(m_ini.ReadBytes(kDb, key))); };
    MssqlServer = m_ini.ReadString(kDb, QStringLiteral("mssqlServer"));
    MssqlPort = m_ini.ReadInteger(kDb, QStringLiteral("mssqlPort"), 5432);
    MssqlDb = m_ini.ReadString(kDb, QStringLiteral("mssqlDb"));
    MssqlUser = m_ini.ReadString(kDb, QStringLiteral("mssqlUser"));
    MssqlPw = secret(QStringLiteral("mssqlPw"));
    JetFile = secret(QStringLiteral("jetfile"));
    JetUser = m_ini.ReadString(kDb, QStringLiteral("jetUser"));
    JetPw = secret(QStringLiteral("jetPw"));
    DipUrl = m_ini.ReadString(kDb, QStringLiteral("dipUrl"));
    DipUser = m_ini.ReadString(kDb, QStringLiteral("dipUser"));
    ProviderIdx = m_ini.ReadInteger(kDb, QStringLiteral("providerIdx"), piLocalFile);
    DefaultCon = m_ini.ReadBool(kDb, QStringLiteral("defaultCon"), true);
}

bool TConfiger::Save()
{
    auto secret = [this](const QString &key, const QString &value) { m_ini.WriteBytes(kDb, key, ::Scramble(value.toUtf8())); };
    m_ini.WriteString(kDb, QStringLiteral("mssqlServer"), MssqlServer);
    m_ini.WriteInteger(kDb, QStringLiteral("mssqlPort"), MssqlPort);
    m_ini.WriteString(kDb, QStringLiteral("mssqlDb"), MssqlDb);
    m_ini.WriteString(kDb, QStringLiteral("mssqlUser"), MssqlUser);
    secret(QStringLiteral("mssqlPw"), MssqlPw);
    secret(QStringLiteral("jetfile"), JetFile);
    m_ini.WriteString(kDb, QStringLiteral("jetUser"), JetUser);
    secret(QStringLiteral("jetPw"), JetPw);
    m_ini.WriteString(kDb, QStringLiteral("dipUrl"), DipUrl);
    m_ini.WriteString(kDb, QStringLiteral("dipUser"), DipUser);
    m_ini.WriteInteger(kDb, QStringLiteral("providerIdx"), ProviderIdx);
    m_ini.WriteBool(kDb, QStringLiteral("defaultCon"), DefaultCon);
    // The server alias is written only for the server provider.
    if (ProviderIdx == piServer)
        WriteServerAlias(MssqlServer, QString::number(MssqlPort), SmartConnect);
    // Written last, from the fields just saved, so it matches the settings ConnectionString will
    // read.
    secret(QStringLiteral("ConnStr"), derivedConnectionString());
    return m_ini.Save();
}

QString TConfiger::derivedConnectionString() const
{
    switch (ProviderIdx) {
    case piServer:
        return ServerConnectionString(MssqlServer, MssqlPort, MssqlUser, MssqlPw, MssqlDb);
    case piLocalFile:
        return LocalFileConnectionString(JetFile);
    default:
        // The connection-service provider stores an empty string, since its connection is fetched
        // at connect time.
        return QString();
    }
}

QString TConfiger::ConnectionString()
{
    // An out-of-range provider raises an error naming the ini path and the bad value, before any
    // other setting is used.
    if (ProviderIdx < piServer || ProviderIdx > piDip)
        throw EZoError(
            QStringLiteral("\r\n配置文件 %1 中的数据库类型 providerIdx=%2 无效: 应为 0 (数据库服务器), 1 (本地文件) 或 2 (连接服务). "
                           "请在“数据库连接”中重新选择数据库.\t")
                .arg(m_ini.Path())
                .arg(ProviderIdx));
    // When the default database is in use, the stored and fetched connection strings are not
    // consulted.
    if (UsesDefaultDatabase())
        return DefaultDatabaseConnectionString();
    if (ProviderIdx == piDip)
        return FetchDipConnection();
    // Read back from what Save stored, not rebuilt from the current fields.
    return QString::fromUtf8(::Scramble(m_ini.ReadBytes(kDb, QStringLiteral("ConnStr"))));
}

QString TConfiger::DefaultDatabaseConnectionString() { return LocalFileConnectionString(ZoPaths::DefaultDatabase()); }

QString TConfiger::LocalFileConnectionString(const QString &path)
{
    TConnectionString cs;
    cs.Set(QStringLiteral("Provider"), QStringLiteral("SQLite"));
    cs.Set(QStringLiteral("Data Source"), path);
    return cs.ToString();
}

QString TConfiger::ServerConnectionString(const QString &server, int port, const QString &user, const QString &password,
                                          const QString &database)
{
    TConnectionString cs;
    cs.Set(QStringLiteral("Provider"), QStringLiteral("PostgreSQL"));
    cs.Set(QStringLiteral("Data Source"), server);
    cs.Set(QStringLiteral("Port"), QString::number(port));
    cs.Set(QStringLiteral("User ID"), user);
    cs.Set(QStringLiteral("Password"), password);
    cs.Set(QStringLiteral("Initial Catalog"), database);
    return cs.ToString();
}

QString TConfiger::FetchDipConnection()
{
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("%1?user=%2").arg(DipUrl, DipUser)));
    // After 30 seconds without data the reply finishes with an error, so the wait below ends and
    // the call raises.
    request.setTransferTimeout(30000);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller until the reply finishes while other events still run; user input is held
    // back so no window can act during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray body = reply->readAll();
    const bool failed = reply->error() != QNetworkReply::NoError;
    reply->deleteLater();
    if (failed)
        throw EZoError(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
    // Example: "host\n5432\nuser\npw\ndb\n" splits into six items, the last one empty; removing it
    // leaves five, and any trailing "\r" of a CRLF line is then cut off.
    QStringList lines = QString::fromUtf8(body).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a final line break ends the last line, it adds none
    for (QString &l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    // Any count other than five lines gives an empty connection string rather than an error.
    if (lines.size() != 5)
        return QString();
    WriteServerAlias(lines[0], lines[1], false);
    bool ok = false;
    const int port = lines[1].trimmed().toInt(&ok);
    // A port that does not parse as a number falls back to 5432, although the alias above was
    // written with the raw text.
    return ServerConnectionString(lines[0], ok ? port : 5432, lines[2], lines[3], lines[4]);
}

// Opens the ini afresh on each call, so it needs no TConfiger; WriteLastLoginId saves the file at
// once.
QString TConfiger::ReadLastLoginId() { return OpenIni().ReadString(kLogin, QStringLiteral("LastLoginId")); }

void TConfiger::WriteLastLoginId(const QString &loginId)
{
    TIniFile ini = OpenIni();
    ini.WriteString(kLogin, QStringLiteral("LastLoginId"), loginId);
    ini.Save();
}
