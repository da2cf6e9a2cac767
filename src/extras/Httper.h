#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Posts form fields over HTTP and reads the server's answer; "ok" (exactly)
// means the server took the text.
class THttper {
public:
    void AddField(const QString &name, const QString &value) { m_fields.append({name, value}); }
    // The form body: name=value pairs joined by '&', each value as GBK bytes, percent-encoded.
    QByteArray Body() const;
    // Posts to `url`, or to the configured report address when `url` is empty.
    // `reply` gets the response body; any failure (no address, no network,
    // an HTTP error, no answer in time) gives false with an empty reply.
    bool Post(QString &reply, const QString &url = QString()) const;

private:
    QList<QPair<QString, QString>> m_fields;
};

namespace Reports {
// The address reports and feedback are posted to: [report] url of cfg.ini, empty when none is set.
QString Endpoint();
void SetEndpoint(const QString &url);
// Posts `text` as the single field "Data" to the report address.
bool SendText(const QString &text, QString &reply);
} // namespace Reports
