/*
 * Lets a test stand in for an HTTP endpoint. The constructor listens on a local port the system
 * picks, and every accepted socket hands its bytes to read(). read() gathers them per socket until
 * the headers and the declared body are complete, then records the request and answers with the
 * fixed body.
 */
#pragma once
#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>

// A one-page HTTP server on a free local port: answers every POST with a
// fixed body and keeps the last request's body.
class TLocalHttpServer : public QObject {
public:
    explicit TLocalHttpServer(QByteArray answer) : m_answer(std::move(answer))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/back.asp").arg(m_server.serverPort()); }
    QByteArray LastBody;
    QByteArray LastContentType;
    int Requests = 0;

private:
    void read(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        // Nothing is parsed until the blank line that ends the headers has arrived; earlier calls
        // only grow this socket's buffer.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray &line : buffer.left(end).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-length:"))
                length = l.mid(15).trimmed().toLongLong();
            if (l.toLower().startsWith("content-type:"))
                LastContentType = l.mid(13).trimmed();
        }
        // The body must be whole. With the blank line at index 100 and Content-Length 20, 124
        // bytes are needed before the request is answered.
        if (buffer.size() < end + 4 + length)
            return;
        LastBody = buffer.mid(end + 4, length);
        ++Requests;
        m_buffers.remove(s);
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(m_answer.size()) + "\r\n\r\n" + m_answer);
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QByteArray m_answer;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
