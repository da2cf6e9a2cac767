/*
 * Posts form fields over HTTP and waits for the answer, and keeps the report address in the
 * [report] section of the configuration file. Post builds the body with Body and blocks in a local
 * event loop until the reply finishes. Reports::SendText wraps both for the single field "Data".
 */
#include "extras/Httper.h"
#include "app/Configer.h"
#include "app/Gbk.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
const QString kSection = u"report"_s;
const QString kUrlKey = u"url"_s;
constexpr int kTimeoutMs = 20000;
} // namespace

QByteArray THttper::Body() const
{
    QByteArray body;
    for (const auto &[name, value] : m_fields) {
        if (!body.isEmpty())
            body += '&';
        // Names are percent-encoded from UTF-8 and values from GBK bytes, so the receiving server
        // must read the values as GBK.
        body += QUrl::toPercentEncoding(name) + '=' + Gbk::Encode(value).toPercentEncoding();
    }
    return body;
}

bool THttper::Post(QString &reply, const QString &url) const
{
    reply.clear();
    const QUrl target(url.isEmpty() ? Reports::Endpoint() : url);
    // Without an address there is nothing to try.
    if (target.isEmpty() || !target.isValid() || target.scheme().isEmpty())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(target);
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    // A reply that stalls with no data for 20 seconds is aborted; it then finishes with an error,
    // which ends the loop below.
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply *answer = manager.post(request, Body());
    QEventLoop loop;
    QObject::connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!answer->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool failed = answer->error() != QNetworkReply::NoError;
    const QByteArray body = answer->readAll();
    delete answer;
    if (failed)
        return false;
    reply = QString::fromUtf8(body);
    // Any other answer gives false but stays in `reply`, so the caller can show the server's own
    // text.
    return reply == u"ok"_s;
}

namespace Reports {

QString Endpoint() { return TConfiger::OpenIni().ReadString(kSection, kUrlKey).trimmed(); }

void SetEndpoint(const QString &url)
{
    TIniFile ini = TConfiger::OpenIni();
    ini.WriteString(kSection, kUrlKey, url);
    ini.Save();
}

bool SendText(const QString &text, QString &reply)
{
    THttper httper;
    httper.AddField(u"Data"_s, text);
    return httper.Post(reply);
}

} // namespace Reports
