#include "app/Gbk.h"
#include <QTextCodec>

namespace Gbk {
static QTextCodec *codec()
{
    static QTextCodec *c = QTextCodec::codecForName("GBK");
    return c;
}
QByteArray Encode(const QString &text) { return codec()->fromUnicode(text); }
// Read as GB18030, which holds every GBK text and also the characters that
// take four bytes (rare names, minority scripts) that GBK garbles.
QString Decode(const QByteArray &bytes)
{
    static QTextCodec *gb18030 = QTextCodec::codecForName("GB18030");
    return (gb18030 ? gb18030 : codec())->toUnicode(bytes);
}
int ByteLength(const QString &text) { return int(Encode(text).size()); }
} // namespace Gbk
