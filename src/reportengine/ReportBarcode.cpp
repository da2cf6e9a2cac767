/*
 * Draws a bar code as filled rectangles in millimetres. Bars asks zint for a vector symbol, then
 * scales its rectangles into the given area: linear codes stretch to fill it, QR codes keep square
 * modules and are centred. IsLinear lets the band renderer decide whether a caption goes under the
 * bars.
 */
#include "reportengine/ReportBarcode.h"
#include <memory>
#include <zint.h>

namespace ReportBarcode {

namespace {
// Type names compare case-insensitively; anything not recognised, including an empty type, is Code
// 128.
int symbology(const QString &type)
{
    if (type.compare(QStringLiteral("EAN13"), Qt::CaseInsensitive) == 0)
        return BARCODE_EANX;
    if (type.compare(QStringLiteral("QRCode"), Qt::CaseInsensitive) == 0)
        return BARCODE_QRCODE;
    return BARCODE_CODE128;
}
} // namespace

bool IsLinear(const QString &type) { return symbology(type) != BARCODE_QRCODE; }

QList<QRectF> Bars(const QString &type, const QString &content, const QRectF &area, QString *error)
{
    QList<QRectF> bars;
    // Empty content or an empty area gives no bars and leaves the error untouched.
    if (content.isEmpty() || area.isEmpty())
        return bars;
    // The symbol is freed with ZBarcode_Delete on every return path.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    symbol->symbology = symbology(type);
    symbol->input_mode = UNICODE_MODE;
    // Human-readable text is off; the band renderer prints its own caption, and the quiet zones
    // are part of the vector, so they scale into the area too.
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = content.toUtf8();
    const int rc =
        ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    // Return codes below ZINT_ERROR are warnings and still draw; the error text is filled only
    // when a pointer is given.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return bars;
    }
    const double vw = symbol->vector->width, vh = symbol->vector->height;
    if (vw <= 0 || vh <= 0)
        return bars;
    double sx = area.width() / vw, sy = area.height() / vh;
    double ox = area.x(), oy = area.y();
    // For QR the smaller scale is used on both axes: a 20 x 20 symbol in a 40 x 20 area gets scale
    // 1 and is shifted 10 mm right.
    if (!IsLinear(type)) {
        sx = sy = qMin(sx, sy);
        ox += (area.width() - vw * sx) / 2;
        oy += (area.height() - vh * sy) / 2;
    }
    // Only rectangles whose colour passes this test are kept.
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        if (r->colour <= 0 || r->colour == 7)
            bars.append(QRectF(ox + r->x * sx, oy + r->y * sy, r->width * sx, r->height * sy));
    return bars;
}

} // namespace ReportBarcode
