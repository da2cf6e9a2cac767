/*
 * Scans a UTF-8 XML buffer in one forward pass. Each call to Next returns StartElement,
 * EndElement, Characters, Finished or Error, and Name, Text and the attribute calls then describe
 * that token. Names, text and attributes are kept as slices of the input, and entities are only
 * decoded when Text or Attribute is asked for. A stack of open qualified names matches each end
 * tag to its start. A self-closing tag returns its start now and its end on the next call. Once
 * fail has run, every later Next returns Error.
 */
#include "maintenance/XmlScanner.h"

using namespace Qt::StringLiterals;

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "x:row" gives "row", so prefixed and unprefixed names compare alike.
QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.indexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// A character reference's or named entity's text; empty when it is neither.
QString entity(QByteArrayView name)
{
    if (name == "amp")
        return u"&"_s;
    if (name == "lt")
        return u"<"_s;
    if (name == "gt")
        return u">"_s;
    if (name == "quot")
        return u"\""_s;
    if (name == "apos")
        return u"'"_s;
    if (name.startsWith('#')) {
        bool ok = false;
        // "#x41" and "#65" both give "A". A zero, out-of-range or unparsable code falls through to
        // an empty result.
        const uint code =
            name.size() > 1 && (name[1] == 'x' || name[1] == 'X') ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
    }
    return {};
}

QString decoded(QByteArrayView bytes)
{
    qsizetype amp = bytes.indexOf('&');
    // Text without '&' needs no entity work and is converted directly.
    if (amp < 0)
        return QString::fromUtf8(bytes);
    QString out;
    qsizetype from = 0;
    while (amp >= 0) {
        const qsizetype semicolon = bytes.indexOf(';', amp);
        // A '&' with no ';' after it is not an entity either.
        const QString text = semicolon < 0 ? QString() : entity(bytes.sliced(amp + 1, semicolon - amp - 1));
        if (text.isEmpty()) {
            // Not an entity: kept as it stands.
            amp = bytes.indexOf('&', amp + 1);
            continue;
        }
        // The text before this entity, including any kept '&', is copied in one piece. For
        // "a&b&amp;c" the first '&' is kept and the result is "a&b&c".
        out += QString::fromUtf8(bytes.sliced(from, amp - from));
        out += text;
        from = semicolon + 1;
        amp = bytes.indexOf('&', from);
    }
    out += QString::fromUtf8(bytes.sliced(from));
    return out;
}

} // namespace

// Moving to the end and clearing the stack leaves nothing to read, and the stored message makes
// Next return Error from now on.
TXmlScanner::Token TXmlScanner::fail(const QString &why)
{
    m_error = why;
    m_pos = m_xml.size();
    m_open.clear();
    return Error;
}

bool TXmlScanner::skipPast(QByteArrayView end)
{
    const qsizetype at = m_xml.indexOf(end, m_pos);
    if (at < 0)
        return false;
    m_pos = at + end.size();
    return true;
}

TXmlScanner::Token TXmlScanner::Next()
{
    if (!m_error.isEmpty())
        return Error;
    // This is the end of the previous self-closing tag: its name, pushed by startTag, is popped,
    // and m_name still holds its local name.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_open.removeLast();
        return EndElement;
    }
    for (;;) {
        // Running out of input is Finished only when every opened element has been closed.
        if (m_pos >= m_xml.size())
            return m_open.isEmpty() ? Finished : fail(u"元素 %1 没有结束"_s.arg(QString::fromUtf8(m_open.last())));
        // Everything up to the next '<' is one Characters token, whitespace between tags included.
        // Entities in it stay undecoded until Text is called.
        if (m_xml[m_pos] != '<') {
            qsizetype end = m_xml.indexOf('<', m_pos);
            if (end < 0)
                end = m_xml.size();
            m_text = m_xml.sliced(m_pos, end - m_pos);
            m_textIsRaw = false;
            m_pos = end;
            return Characters;
        }
        // Most tags open an element: only '?', '!' and '/' after the '<' need a closer look.
        const char second = m_pos + 1 < m_xml.size() ? m_xml[m_pos + 1] : 0;
        if (second != '?' && second != '!' && second != '/')
            return startTag();
        const QByteArrayView rest = m_xml.sliced(m_pos);
        if (rest.startsWith("<?")) {
            if (!skipPast("?>"))
                return fail(u"处理指令没有结束"_s);
        } else if (rest.startsWith("<!--")) {
            if (!skipPast("-->"))
                return fail(u"注释没有结束"_s);
        } else if (rest.startsWith("<![CDATA[")) {
            // CDATA content is marked raw, so Text returns it without decoding entities.
            const qsizetype end = m_xml.indexOf("]]>", m_pos + 9);
            if (end < 0)
                return fail(u"CDATA 段没有结束"_s);
            m_text = m_xml.sliced(m_pos + 9, end - m_pos - 9);
            m_textIsRaw = true;
            m_pos = end + 3;
            return Characters;
        } else if (rest.startsWith("<!")) {
            // Other declarations are skipped up to the first '>'.
            if (!skipPast(">"))
                return fail(u"声明没有结束"_s);
        } else if (rest.startsWith("</")) {
            const qsizetype end = m_xml.indexOf('>', m_pos);
            if (end < 0)
                return fail(u"结束标记没有结束"_s);
            // The end tag's trimmed name must equal the qualified name on top of the stack, prefix
            // included, or the XML is reported broken.
            QByteArrayView name = m_xml.sliced(m_pos + 2, end - m_pos - 2).trimmed();
            if (m_open.isEmpty() || m_open.last() != name)
                return fail(u"结束标记 %1 没有对应的开始标记"_s.arg(QString::fromUtf8(name)));
            m_open.removeLast();
            m_name = localName(name);
            m_pos = end + 1;
            return EndElement;
        } else {
            return startTag();
        }
    }
}

TXmlScanner::Token TXmlScanner::startTag()
{
    // The tag ends at the first '>' outside a quoted attribute value.
    qsizetype i = m_pos + 1;
    char quote = 0;
    for (; i < m_xml.size(); ++i) {
        const char c = m_xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            break;
        }
    }
    if (i >= m_xml.size())
        return fail(u"标记没有结束"_s);
    QByteArrayView tag = m_xml.sliced(m_pos + 1, i - m_pos - 1);
    m_pos = i + 1;
    // A trailing '/' is dropped from the tag, and an EndElement is left pending for the next call.
    const bool selfClosing = tag.endsWith('/');
    if (selfClosing)
        tag.chop(1);
    qsizetype nameEnd = 0;
    // The name runs to the first whitespace. Everything after it is kept raw as m_attributes.
    while (nameEnd < tag.size() && !isSpace(tag[nameEnd]))
        ++nameEnd;
    if (nameEnd == 0)
        return fail(u"标记没有名称"_s);
    const QByteArrayView qualified = tag.first(nameEnd);
    m_open.append(qualified);
    m_name = localName(qualified);
    m_attributes = tag.sliced(nameEnd);
    m_pendingEnd = selfClosing;
    return StartElement;
}

QByteArrayView TXmlScanner::RawAttribute(QByteArrayView wanted) const
{
    // The walk reads name, optional spaces and '=', then a quoted value, pair after pair. Anything
    // malformed stops it with a null view. Names are compared by local name, so "r:id" is found by
    // "id". The value is returned raw, with entities undecoded.
    const QByteArrayView a = m_attributes;
    qsizetype i = 0;
    while (i < a.size()) {
        while (i < a.size() && isSpace(a[i]))
            ++i;
        const qsizetype nameStart = i;
        while (i < a.size() && a[i] != '=' && !isSpace(a[i]))
            ++i;
        const QByteArrayView name = a.sliced(nameStart, i - nameStart);
        while (i < a.size() && (isSpace(a[i]) || a[i] == '='))
            ++i;
        if (i >= a.size())
            break;
        const char quote = a[i];
        if (quote != '"' && quote != '\'')
            break;
        const qsizetype end = a.indexOf(quote, i + 1);
        if (end < 0)
            break;
        if (localName(name) == wanted)
            return a.sliced(i + 1, end - i - 1);
        i = end + 1;
    }
    return {};
}

QString TXmlScanner::Attribute(QByteArrayView wanted) const
{
    const QByteArrayView raw = RawAttribute(wanted);
    // A null view means the attribute is absent, and gives a null QString. A present but empty
    // value gives a decoded empty string.
    return raw.data() ? decoded(raw) : QString();
}

QString TXmlScanner::Text() const { return m_textIsRaw ? QString::fromUtf8(m_text) : decoded(m_text); }
