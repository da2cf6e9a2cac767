/*
 * Turns the items of one band copy into positioned shapes. Render walks the items in order; text
 * items go through ItemText (expression parts cached by partsOf), highlighted and BreakLines, and
 * the other kinds are built from the item's box. While doing so it fills three lists in step: the
 * shapes, each shape's design rectangle and its growth. pushDown then uses those lists to move and
 * stretch shapes below grown ones, and the band height is derived from the result. Every text is
 * measured on the one device from measureDevice, so line breaks and line heights do not depend on
 * the output.
 */
#include "reportengine/ReportBandRenderer.h"
#include "reportengine/ReportBarcode.h"
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextLayout>
#include <algorithm>

namespace ReportBandRenderer {

namespace {
// Text is measured on one fixed high-resolution device so that every output
// breaks lines at the same places.
constexpr double MeasureDpi = 720;
// Built once on first use; only its resolution matters: 720 / 0.0254 rounds to 28346 dots per
// metre on both axes.
const QImage &measureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dpm = qRound(MeasureDpi / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}
// At 720 dpi, 720 px is one inch, 25.4 mm; mmToPx is the exact inverse.
double pxToMm(double px) { return px * 25.4 / MeasureDpi; }
double mmToPx(double mm) { return mm * MeasureDpi / 25.4; }

// A size of zero or less falls back to 10 points, so an unset size still measures.
QFont fontOf(const TRptItem &item)
{
    QFont f(item.FontFamily);
    f.setPointSizeF(item.FontSize > 0 ? item.FontSize : 10);
    f.setBold(item.Bold);
    f.setItalic(item.Italic);
    f.setUnderline(item.Underline);
    return f;
}

// One cache for the whole program, keyed by the item's raw text; entries are added and never
// removed.
const QHash<QString, QList<ReportExpression::TPart>> *partsCache()
{
    static QHash<QString, QList<ReportExpression::TPart>> cache;
    return &cache;
}

// Each distinct text is split and parsed once; later calls for the same text return the stored
// parts.
const QList<ReportExpression::TPart> &partsOf(const QString &text)
{
    auto *cache = const_cast<QHash<QString, QList<ReportExpression::TPart>> *>(partsCache());
    auto it = cache->constFind(text);
    if (it == cache->cend())
        it = cache->insert(text, ReportExpression::SplitText(text));
    return *it;
}

// Copies the styling of a text item and computes its line height from the font, so the shape draws
// with the same metrics it was laid out with.
TRptShape textShape(const TRptItem &item)
{
    TRptShape s;
    s.ShapeKind = TRptShape::Text;
    s.Rect = QRectF(item.X, item.Y, item.W, item.H);
    s.Color = item.Color;
    s.Background = item.Background;
    s.FontFamily = item.FontFamily;
    s.FontSize = item.FontSize;
    s.Bold = item.Bold;
    s.Italic = item.Italic;
    s.Underline = item.Underline;
    s.HAlign = item.HAlign;
    s.VAlign = item.VAlign;
    s.Borders = item.Borders;
    s.BorderColor = item.BorderColor;
    s.BorderWidth = item.BorderWidth;
    s.LineHeight = LineHeight(item);
    return s;
}

// The value of a property that holds one expression, with or without brackets.
TRptValue bareValue(const QString &text, TRptEvalContext &context)
{
    // Only one outer pair of brackets is removed: "[Goods.Price]" and "Goods.Price" give the same
    // value, and a blank or "[]" gives a null value.
    QString expr = text.trimmed();
    if (expr.startsWith(u'[') && expr.endsWith(u']'))
        expr = expr.mid(1, expr.size() - 2);
    if (expr.isEmpty())
        return {};
    // Parse never returns null (a bad expression comes back as constant text), so the dereference
    // always has a node.
    return ReportExpression::Evaluate(*ReportExpression::Parse(expr), context);
}

// The item as it prints: with its highlight's colours and weight while the highlight's condition holds.
TRptItem highlighted(const TRptItem &item, TRptEvalContext &context)
{
    // With no condition, or a false one, the item is returned unchanged; the condition is
    // evaluated anew for each band copy.
    if (item.Highlight.trimmed().isEmpty() || !bareValue(item.Highlight, context).ToBool())
        return item;
    TRptItem shown = item;
    // Highlight colours that are not valid leave the item's own colours; highlighting can add bold
    // but never remove it.
    if (item.HighlightColor.isValid())
        shown.Color = item.HighlightColor;
    if (item.HighlightBackground.isValid())
        shown.Background = item.HighlightBackground;
    shown.Bold = item.Bold || item.HighlightBold;
    return shown;
}

QImage pictureOf(const TRptItem &item, TRptEvalContext &context)
{
    const TRptValue v = bareValue(item.Text, context);
    // Bytes from the expression win; any other value, including the null from an empty text, falls
    // back to the picture stored in the item.
    return QImage::fromData(v.Kind == TRptValue::Bytes ? v.Data : item.Picture);
}

// Item `j` moves down by the largest growth of the items that end above it.
void pushDown(QList<TRptShape> &shapes, const QList<QRectF> &original, const QList<double> &growth)
{
    // Uses the design rectangles, not the moved ones, and the 0.01 mm tolerance lets an item that
    // starts exactly where another ends count as below it. The shift is the largest growth above,
    // not the sum: growths of 5 and 3 above an item move it by 5.
    for (int j = 0; j < shapes.size(); ++j) {
        double shift = 0;
        for (int i = 0; i < shapes.size(); ++i)
            if (i != j && growth[i] > 0 && original[i].bottom() <= original[j].top() + 0.01)
                shift = qMax(shift, growth[i]);
        shapes[j].Rect.translate(0, shift);
    }
    // Cells of a table row grow together: a framed or filled text that ended
    // where a grown item ended stretches to the new bottom.
    for (int i = 0; i < shapes.size(); ++i) {
        // Compares bottoms as designed but stretches to the grown shape's moved bottom; shapes
        // that grew themselves are left alone.
        if (growth[i] <= 0)
            continue;
        for (int j = 0; j < shapes.size(); ++j)
            if (j != i && growth[j] <= 0 && shapes[j].ShapeKind == TRptShape::Text &&
                (shapes[j].Borders || shapes[j].Background.isValid()) && qAbs(original[j].bottom() - original[i].bottom()) < 0.01)
                shapes[j].Rect.setBottom(qMax(shapes[j].Rect.bottom(), shapes[i].Rect.bottom()));
    }
}
} // namespace

// Line spacing in device pixels at 720 dpi, converted to millimetres.
double LineHeight(const TRptItem &item) { return pxToMm(QFontMetricsF(fontOf(item), &measureDevice()).lineSpacing()); }

// Literal parts are copied as they are; each expression part is evaluated and formatted with the
// item's Format.
QString ItemText(const TRptItem &item, TRptEvalContext &context)
{
    QString out;
    for (const ReportExpression::TPart &p : partsOf(item.Text))
        out += p.IsExpression ? ReportExpression::Evaluate(*p.Expr, context).ToText(item.Format) : p.Text;
    return out;
}

QString BarcodeText(const TRptItem &item, TRptEvalContext &context)
{
    const QString text = ItemText(item, context);
    // Whitespace-only text counts as empty here.
    if (!text.trimmed().isEmpty())
        return text;
    // A record without a bar code of its own prints its code as one, so a
    // label never shows an empty box: the Code field of the data set the item reads.
    static const QRegularExpression field(QStringLiteral("\\b([A-Za-z_]\\w*)\\.[A-Za-z_]\\w*"));
    // Takes the first "name.name" reference in the item's raw text and reads the Code field of
    // that data set: "[Goods.Barcode]" printing empty gives Goods.Code. With no such reference the
    // empty text is returned.
    const QRegularExpressionMatch m = field.match(item.Text);
    return m.hasMatch() ? context.FieldValue(m.captured(1), QStringLiteral("Code")).ToText() : text;
}

QStringList BreakLines(const QString &text, const TRptItem &item, double width)
{
    QStringList lines;
    const QFont font = fontOf(item);
    QString normalized = text;
    // Only CRLF pairs are joined; the text is then split on LF alone.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList paragraphs = normalized.split(u'\n');
    for (const QString &paragraph : paragraphs) {
        // Without word wrap, or for an empty paragraph, the paragraph is one line, however wide;
        // empty paragraphs keep blank lines in place.
        if (!item.WordWrap || paragraph.isEmpty()) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font, &measureDevice());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line's width must be set before its start and length are read; widths below 1
            // mm are raised to 1 mm (about 28.3 px here), so a zero or negative width still yields
            // lines.
            line.setLineWidth(mmToPx(qMax(1.0, width)));
            // A paragraph keeps its indent (a class tree is indented with
            // spaces); the blanks where a line was broken go.
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            // Only the paragraph's first line keeps its leading blanks; later lines lose blanks on
            // both sides.
            lines.append(line.textStart() == 0 ? part : part.trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

// The shapes, original and growth lists must stay index-aligned for pushDown: an item that is
// skipped appends to none of them, and an extra caption appends to all three.
TRptBandOut Render(const TRptBand &band, TRptEvalContext &context)
{
    TRptBandOut out;
    QList<QRectF> original;
    QList<double> growth;
    QList<QPair<double, QString>> cells;
    for (const TRptItem &item : band.Items) {
        TRptShape s;
        s.Rect = QRectF(item.X, item.Y, item.W, item.H);
        s.Color = item.Color;
        s.LineWidth = item.LineWidth;
        double grown = 0;
        switch (item.Kind) {
        case TRptItemKind::Text: {
            const QString text = ItemText(item, context);
            // Recorded before the hide test, so a hidden empty text still fills its column in the
            // spreadsheet export.
            cells.append({item.X, text});
            if (item.HideIfEmpty && text.trimmed().isEmpty())
                continue;
            const TRptItem shown = highlighted(item, context);
            s = textShape(shown);
            // The width leaves PadX on each side, 1 mm in all.
            s.Lines = BreakLines(text, shown, item.W - 2 * PadX); // bold text is measured bold
            // Three lines of 4.2 mm need 12.6 + 0.6 = 13.2 mm; in a 10 mm item that can grow, this
            // gives growth 3.2. Items never shrink below their designed height.
            const double needed = s.Lines.size() * s.LineHeight + 2 * PadY;
            if (item.CanGrow && needed > item.H) {
                grown = needed - item.H;
                s.Rect.setHeight(needed);
            }
            break;
        }
        case TRptItemKind::Line:
            s.ShapeKind = TRptShape::Line;
            break;
        case TRptItemKind::Rect:
            s.ShapeKind = TRptShape::Frame;
            s.Background = item.Background;
            break;
        case TRptItemKind::Image: {
            s.ShapeKind = TRptShape::Picture;
            s.Image = pictureOf(item, context);
            // An item whose picture cannot be decoded produces no shape at all.
            if (s.Image.isNull())
                continue;
            // Keep the picture's proportions inside the item's box.
            const QSizeF fitted = QSizeF(s.Image.size()).scaled(s.Rect.size(), Qt::KeepAspectRatio);
            // The fitted picture is centred in the item's box.
            s.Rect = QRectF(s.Rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            break;
        }
        case TRptItemKind::Barcode: {
            const QString content = BarcodeText(item, context);
            QRectF barsArea = s.Rect;
            // The caption is drawn as a text shape (the bars are made without text of their own),
            // takes one line height at the box's bottom, and the bars fill what remains above it.
            // QR codes get no caption.
            if (item.ShowText && ReportBarcode::IsLinear(item.BarcodeType)) {
                TRptShape caption = textShape(item);
                caption.HAlign = 1;
                caption.Lines = {content};
                caption.Rect = QRectF(item.X, item.Y + item.H - caption.LineHeight, item.W, caption.LineHeight);
                barsArea.setBottom(caption.Rect.top());
                // The caption never grows, so its growth is zero; it is added before the bars
                // shape.
                original.append(caption.Rect);
                growth.append(0);
                out.Shapes.append(caption);
            }
            s.ShapeKind = TRptShape::Bars;
            s.BarRects = ReportBarcode::Bars(item.BarcodeType, content, barsArea);
            s.Rect = barsArea;
            break;
        }
        case TRptItemKind::CheckBox: {
            s.ShapeKind = TRptShape::Check;
            // Ticked when the item's expression evaluates true.
            s.Checked = bareValue(item.Text, context).ToBool();
            break;
        }
        }
        original.append(QRectF(item.X, item.Y, item.W, item.H));
        growth.append(grown);
        out.Shapes.append(s);
    }
    // Shapes are moved before the height is taken, so grown items count with their moved bottoms.
    pushDown(out.Shapes, original, growth);
    // Lines do not extend the height; the band is at least its designed height.
    out.Height = band.Height;
    for (const TRptShape &s : out.Shapes)
        if (s.ShapeKind != TRptShape::Line)
            out.Height = qMax(out.Height, s.Rect.bottom());
    // A band only grows by what its items grew; items drawn past its edge by design do not stretch it.
    double maxGrowth = 0;
    for (double g : growth)
        maxGrowth = qMax(maxGrowth, g);
    // A band of 20 mm whose largest growth is 3 mm ends at 23 mm even if a frame reaches 30 mm.
    out.Height = qMin(out.Height, band.Height + maxGrowth);
    // Stable, so text items with the same left edge keep their item order.
    std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &c : cells) {
        out.Lefts.append(c.first);
        out.Cells.append(c.second);
    }
    return out;
}

} // namespace ReportBandRenderer
