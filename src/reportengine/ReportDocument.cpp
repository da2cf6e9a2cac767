/*
 * Writes a laid-out document as plain text, one header line per page and one indented line per
 * shape. Each shape line gives its kind and rectangle (x,y widthxheight, millimetres with one
 * decimal), then a detail for some kinds, for example: text 10.0,20.0 30.0x5.0 "A|B". Lines and
 * frames print only kind and rectangle.
 */
#include "reportengine/ReportDocument.h"

namespace {
QString mm(double v) { return QString::number(v, 'f', 1); }
QString rect(const QRectF &r) { return mm(r.x()) + u',' + mm(r.y()) + u' ' + mm(r.width()) + u'x' + mm(r.height()); }
const char16_t *kindName(TRptShape::Kind k)
{
    switch (k) {
    case TRptShape::Text:
        return u"text";
    case TRptShape::Line:
        return u"line";
    case TRptShape::Frame:
        return u"frame";
    case TRptShape::Picture:
        return u"picture";
    case TRptShape::Bars:
        return u"bars";
    case TRptShape::Check:
        return u"check";
    }
    // Reached only for a value outside the enum.
    return u"?";
}
} // namespace

QString TRptDocument::Dump() const
{
    QString out;
    for (int p = 0; p < Pages.size(); ++p) {
        const TRptDocPage &page = Pages[p];
        // Pages are numbered from 1.
        out += QStringLiteral("page %1 %2x%3\n").arg(p + 1).arg(mm(page.Width), mm(page.Height));
        for (const TRptShape &s : page.Shapes) {
            out += QStringLiteral("  ") + QString::fromUtf16(kindName(s.ShapeKind)) + u' ' + rect(s.Rect);
            switch (s.ShapeKind) {
            case TRptShape::Text:
                // Broken lines are joined with '|' so a whole text stays on one line of the
                // listing.
                out += QStringLiteral(" \"") + s.Lines.join(u'|') + u'"';
                break;
            case TRptShape::Bars:
                out += QStringLiteral(" %1 bars").arg(s.BarRects.size());
                break;
            case TRptShape::Picture:
                out += QStringLiteral(" %1x%2px").arg(s.Image.width()).arg(s.Image.height());
                break;
            case TRptShape::Check:
                out += s.Checked ? QStringLiteral(" on") : QStringLiteral(" off");
                break;
            default:
                break;
            }
            out += u'\n';
        }
    }
    return out;
}
