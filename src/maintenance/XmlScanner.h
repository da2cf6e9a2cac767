#pragma once
#include <QByteArrayView>
#include <QList>
#include <QString>

// A forward-only reader for the large, plain XML parts of a workbook (a
// worksheet's cells, the shared strings), working on the UTF-8 bytes as they
// are: many times faster than a general reader on a sheet of 100,000 rows.
// It knows elements, attributes, text, the five named entities, character
// references and CDATA; comments, processing instructions and a DOCTYPE are
// skipped. Names are local (a namespace prefix is dropped). A self-closing
// element gives a start and an end. End tags must match their start tags and
// every element must be closed; otherwise Next() gives Error.
class TXmlScanner {
public:
    enum Token { StartElement, EndElement, Characters, Error, Finished };

    explicit TXmlScanner(QByteArrayView xml) : m_xml(xml) {}

    Token Next();
    // Local name of the current start or end element.
    QByteArrayView Name() const { return m_name; }
    // An attribute of the current start element by its local name, with
    // entities replaced; a null string when the element has no such attribute.
    QString Attribute(QByteArrayView localName) const;
    // The same as it stands in the file (no entities replaced), for short
    // plain values such as cell references; null when absent.
    QByteArrayView RawAttribute(QByteArrayView localName) const;
    // The current text, with entities replaced.
    QString Text() const;
    // The current text as it stands in the file when it needs no replacing
    // (no entity in it, or CDATA); null otherwise.
    QByteArrayView PlainText() const { return m_textIsRaw || !m_text.contains('&') ? m_text : QByteArrayView(); }
    QString ErrorString() const { return m_error; }

private:
    Token fail(const QString &why);
    Token startTag();
    bool skipPast(QByteArrayView end);

    QByteArrayView m_xml;
    qsizetype m_pos = 0;
    QByteArrayView m_name;
    QByteArrayView m_attributes; // the raw text between the name and the tag's end
    QByteArrayView m_text;
    bool m_textIsRaw = false; // CDATA: no entities
    bool m_pendingEnd = false;
    QList<QByteArrayView> m_open;
    QString m_error;
};
