/*
 * Draws a report layout as bands stacked from top to bottom, each a caption strip above a white
 * area holding its items, and turns mouse, wheel, key and drop input into edit requests. The
 * report is held through a const pointer and never changed here; changes leave as signals such as
 * moveRequested, bandResizeRequested, moveToBandRequested, nudgeRequested, textEdited and
 * fieldDropped. Report positions are millimetres, and BandOrigin and BandPoint turn them into
 * pixels with Scale. A press picks a drag mode through hit, mouse moves keep a grid-snapped
 * millimetre offset, and the release emits the request. The selection is a list of band/item
 * references, where item -1 stands for the band itself.
 */
#include "ui/reportdesigner/ReportCanvas.h"
#include "reportengine/ReportBandRenderer.h"
#include "reportengine/ReportBarcode.h"
#include "reportengine/ReportPainter.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <cmath>
#include <utility>

namespace {
constexpr double Margin = 10;   // px around the page
constexpr double EdgeGrip = 3;  // px either side of a band's lower edge
constexpr double DragStart = 3; // px the mouse travels before a marquee counts
const QColor SelectionColor(0x20, 0x60, 0xd0);

// What a bar code shows while its content is still an expression: a code of its kind.
QString sampleContent(const TRptItem &item)
{
    // Text without '[' is used as it is. With one, EAN13 gets a fixed sample code, and any other
    // kind keeps the expression text, which may fail to encode and then draws as a placeholder.
    if (!item.Text.contains(u'['))
        return item.Text;
    return item.BarcodeType == QStringLiteral("EAN13") ? QStringLiteral("6901234567892") : item.Text;
}
} // namespace

TReportCanvas::TReportCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportCanvas"));
    // Strong focus lets a click give the canvas the keyboard for arrow nudges.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setMouseTracking(true); // cursor shapes over edges and handles
}

void TReportCanvas::SetReport(const TRptReport *report)
{
    // The editor is dropped without emitting textEdited, because its indexes refer to the old
    // report.
    if (m_editor) { // the item under the editor may be gone
        QLineEdit *editor = std::exchange(m_editor, nullptr);
        editor->removeEventFilter(this);
        editor->deleteLater();
    }
    m_report = report;
    QList<TRptRef> kept;
    // References beyond the new report are dropped. With two bands, {2,0} goes and a band
    // reference {1,-1} stays.
    for (const TRptRef &r : m_selection)
        if (r.Band < report->Bands.size() && (r.Item < 0 || r.Item < report->Bands[r.Band].Items.size()))
            kept.append(r);
    m_selection = kept;
    // The canvas size follows the band heights, so it is recomputed.
    resize(sizeHint());
    update();
    Q_EMIT layoutChanged();
}

void TReportCanvas::SetSelection(const QList<TRptRef> &selection)
{
    m_selection = selection;
    update();
    Q_EMIT selectionChanged();
}

void TReportCanvas::SetZoom(double zoom)
{
    // The zoom is clamped, and a zoom equal to the current one emits nothing.
    zoom = qBound(MinZoom, zoom, MaxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    resize(sizeHint());
    update();
    Q_EMIT zoomChanged(m_zoom);
    Q_EMIT layoutChanged();
}

double TReportCanvas::BandWidth() const
{
    const TRptPage &p = m_report->Page;
    // Printable width in millimetres: the sheet width less both side margins.
    return p.SheetWidth() - p.LeftMargin - p.RightMargin;
}

QPointF TReportCanvas::BandOrigin(int band) const
{
    // Walks down from the top margin, adding each earlier band's caption and scaled height, and
    // stops below this band's own caption. Band 1, for example, gets Margin + CaptionHeight +
    // Bands[0].Height*Scale() + CaptionHeight.
    double y = Margin;
    for (int i = 0; i < band; ++i)
        y += CaptionHeight + m_report->Bands[i].Height * Scale();
    return QPointF(Margin, y + CaptionHeight);
}

QPointF TReportCanvas::BandPoint(int band, double x, double y) const { return BandOrigin(band) + QPointF(x, y) * Scale(); }

QSize TReportCanvas::sizeHint() const
{
    if (!m_report)
        return QSize(800, 600);
    // The origin of a band one past the last marks the end. Its caption height is taken back off
    // and a bottom margin is added.
    const QPointF end = BandOrigin(int(m_report->Bands.size()));
    return QSize(int(BandWidth() * Scale() + 2 * Margin), int(end.y() - CaptionHeight + Margin));
}

QRectF TReportCanvas::itemRect(int band, const TRptItem &item) const
{
    // normalized keeps the rectangle positive for items with a negative width or height.
    return QRectF(BandPoint(band, item.X, item.Y), QSizeF(item.W, item.H) * Scale()).normalized();
}

// With a 2.5 grid, 6.4 becomes qRound(2.56) = 3 steps, which is 7.5. A grid of 0 or less leaves
// the value unchanged.
double TReportCanvas::snap(double mm) const { return m_grid > 0 ? qRound(mm / m_grid) * m_grid : mm; }

void TReportCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Grey fill behind the page. Nothing else is drawn without a report.
    p.fillRect(rect(), QColor(0xd0, 0xd0, 0xd0));
    if (!m_report)
        return;
    for (int b = 0; b < m_report->Bands.size(); ++b)
        paintBand(p, b);
    // Ghosts are drawn last so that they lie over every band.
    paintDrag(p);
}

void TReportCanvas::paintBand(QPainter &p, int b) const
{
    const TRptBand &band = m_report->Bands[b];
    const QPointF o = BandOrigin(b);
    const double width = BandWidth() * Scale();
    const QRectF caption(o.x(), o.y() - CaptionHeight, width, CaptionHeight);
    // A selected band shows a blue caption.
    p.fillRect(caption, m_selection.contains(TRptRef{b, -1}) ? QColor(0x99, 0xbb, 0xee) : QColor(0xe4, 0xe4, 0xf0));
    // Captions keep one small widget font whatever the zoom; items set their own fonts.
    QFont small = font();
    small.setPixelSize(12);
    small.setBold(false);
    small.setItalic(false);
    p.setFont(small);
    p.setPen(QColor(0x40, 0x40, 0x50));
    QString title = BandCaption(band);
    if (!band.DataSet.isEmpty())
        title += QStringLiteral(" [") + band.DataSet + u']';
    if (!band.Condition.isEmpty())
        title += u' ' + band.Condition;
    const QRectF textRect = caption.adjusted(4, 0, -4, 0);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(title, Qt::ElideRight, int(textRect.width())));
    const QRectF area(o.x(), o.y(), width, band.Height * Scale());
    p.fillRect(area, Qt::white);
    // Grid dots at a multiple of the grid that stays at least 8 px apart.
    const double grid = m_grid > 0 ? m_grid : 5;
    // With a 5 mm grid at scale 1, ceil(1.6) = 2 gives a 10 mm step and dots 10 px apart. At scale
    // 4, ceil(0.4) = 1 gives a 5 mm step, 20 px apart. A grid of 0 or less uses 5.
    const double step = grid * std::ceil(8 / (grid * Scale()));
    p.setPen(QColor(0xc8, 0xc8, 0xc8));
    for (double x = 0; x < BandWidth(); x += step)
        for (double y = 0; y < band.Height; y += step)
            p.drawPoint(BandPoint(b, x, y));
    p.save();
    // Items are clipped to the band area plus one pixel, so nothing spills into the next caption.
    p.setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const TRptItem &item : band.Items)
        paintItem(p, b, item);
    p.restore();
    // Outlines and the 6-pixel resize handle are drawn after the clip is removed, so they show
    // even at the band's edge.
    for (int i = 0; i < band.Items.size(); ++i)
        if (m_selection.contains(TRptRef{b, i})) {
            const QRectF r = itemRect(b, band.Items[i]);
            p.setPen(QPen(SelectionColor, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(-1, -1, 1, 1));
            p.fillRect(QRectF(r.bottomRight() - QPointF(3, 3), QSizeF(6, 6)), SelectionColor);
        }
}

void TReportCanvas::paintPlaceholder(QPainter &p, const QRectF &r, const TRptItem &item) const
{
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawRect(r);
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);
    p.drawText(r, Qt::AlignCenter, ItemKindCaption(item.Kind) + u'\n' + item.Text);
}

void TReportCanvas::paintItem(QPainter &p, int b, const TRptItem &item) const
{
    const QRectF r = itemRect(b, item);
    p.setPen(QPen(item.Color, 1));
    p.setBrush(Qt::NoBrush);
    switch (item.Kind) {
    case TRptItemKind::Line:
        // Lines use the raw end points rather than the normalized rectangle, so their direction is
        // kept.
        p.drawLine(BandPoint(b, item.X, item.Y), BandPoint(b, item.X + item.W, item.Y + item.H));
        break;
    case TRptItemKind::Text: {
        if (item.Background.isValid())
            p.fillRect(r, item.Background);
        // Without borders, a dotted grey outline still marks the text box on screen.
        p.setPen(QPen(item.Borders ? Qt::black : QColor(0xaa, 0xaa, 0xaa), 1, item.Borders ? Qt::SolidLine : Qt::DotLine));
        p.drawRect(r);
        QFont f(item.FontFamily);
        // Converts points to millimetres (25.4/72) and then to pixels: 10 pt at scale 3 is 3.53
        // mm, or 10.58 px, so 11 px. The size never goes below 4 px.
        f.setPixelSize(qMax(4, qRound(item.FontSize * 25.4 / 72 * Scale())));
        f.setBold(item.Bold);
        f.setItalic(item.Italic);
        f.setUnderline(item.Underline);
        p.setFont(f);
        p.setPen(item.Color);
        // Alignment codes: 1 means centre, 2 means right or bottom, and anything else means left
        // or top.
        const int h = item.HAlign == 1 ? Qt::AlignHCenter : (item.HAlign == 2 ? Qt::AlignRight : Qt::AlignLeft);
        const int v = item.VAlign == 1 ? Qt::AlignVCenter : (item.VAlign == 2 ? Qt::AlignBottom : Qt::AlignTop);
        p.drawText(r.adjusted(2, 0, -2, 0), h | v | (item.WordWrap ? Qt::TextWordWrap : 0), item.Text);
        break;
    }
    case TRptItemKind::Image:
    case TRptItemKind::Barcode:
        paintAsPrinted(p, b, item);
        break;
    default:
        paintPlaceholder(p, r, item);
        break;
    }
}

// Pictures and bar codes go through the printer's own drawing, so the page looks as it will print.
// A picture still to come from a field, or content that cannot be encoded, shows as a labelled box.
void TReportCanvas::paintAsPrinted(QPainter &p, int b, const TRptItem &item) const
{
    TRptDocPage page;
    TRptShape s;
    s.Rect = QRectF(item.X, item.Y, item.W, item.H);
    s.Color = item.Color;
    if (item.Kind == TRptItemKind::Image) {
        s.ShapeKind = TRptShape::Picture;
        s.Image = QImage::fromData(item.Picture);
        // The picture is scaled to fit the item with its aspect kept, then centred. An undecodable
        // picture stays null and ends up as the placeholder below.
        const QSizeF fitted = QSizeF(s.Image.size()).scaled(s.Rect.size(), Qt::KeepAspectRatio);
        s.Rect = QRectF(s.Rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    } else {
        const QString content = sampleContent(item);
        s.ShapeKind = TRptShape::Bars;
        // A linear code with ShowText gives up one text line at the bottom for a caption showing
        // the item text itself, and the bars go above it.
        if (item.ShowText && ReportBarcode::IsLinear(item.BarcodeType)) {
            TRptShape caption;
            caption.FontFamily = item.FontFamily;
            caption.FontSize = item.FontSize;
            caption.Color = item.Color;
            caption.HAlign = 1;
            caption.LineHeight = ReportBandRenderer::LineHeight(item);
            caption.Lines = {item.Text};
            caption.Rect = QRectF(item.X, item.Y + item.H - caption.LineHeight, item.W, caption.LineHeight);
            s.Rect.setBottom(caption.Rect.top());
            page.Shapes.append(caption);
        }
        s.BarRects = ReportBarcode::Bars(item.BarcodeType, content, s.Rect);
    }
    // Nothing to draw: no picture and no bars, for example content that the bar code kind cannot
    // encode.
    if (s.Image.isNull() && s.BarRects.isEmpty()) {
        paintPlaceholder(p, itemRect(b, item), item);
        return;
    }
    // Prepended so the picture or bars come before any caption in the page.
    page.Shapes.prepend(s);
    p.save();
    // The page is laid out in band millimetres, so the painter starts at the band origin.
    p.translate(BandOrigin(b));
    ReportPainter::PaintPage(p, page, Scale() * 25.4);
    p.restore();
}

void TReportCanvas::paintDrag(QPainter &p) const
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(SelectionColor, 1, Qt::DashLine));
    switch (m_drag) {
    case TDrag::Move:
    case TDrag::Resize:
        for (const TRptRef &r : m_selection) {
            // Band references have no ghost.
            if (r.Item < 0)
                continue;
            // A copy, moved or grown by the drag offset. The report itself stays as it is until
            // the release.
            TRptItem ghost = m_report->Bands[r.Band].Items[r.Item];
            if (m_drag == TDrag::Move)
                ghost.X += m_dragMm.x(), ghost.Y += m_dragMm.y();
            else
                ghost.W += m_dragMm.x(), ghost.H += m_dragMm.y();
            p.drawRect(itemRect(r.Band, ghost));
        }
        break;
    case TDrag::BandEdge: {
        const QPointF edge = BandPoint(m_anchor.Band, 0, m_bandHeight);
        p.drawLine(edge, edge + QPointF(BandWidth() * Scale(), 0));
        break;
    }
    case TDrag::Marquee:
        // Drawn only past DragStart, matching the point where finishMarquee treats the gesture as
        // a marquee rather than a click.
        if ((m_mousePos - m_pressPos).manhattanLength() >= DragStart) {
            p.setBrush(QColor(0x20, 0x60, 0xd0, 0x20));
            p.drawRect(QRectF(m_pressPos, m_mousePos).normalized());
        }
        break;
    case TDrag::None:
        break;
    }
}

int TReportCanvas::bandAt(const QPointF &pos) const
{
    for (int b = 0; b < m_report->Bands.size(); ++b) {
        const QPointF o = BandOrigin(b);
        // A band's range starts at its caption, so a press on the caption finds the band. Within
        // that range, a point left or right of the page gives -1 without checking later bands.
        if (pos.y() >= o.y() - CaptionHeight && pos.y() < o.y() + m_report->Bands[b].Height * Scale())
            return pos.x() >= o.x() && pos.x() <= o.x() + BandWidth() * Scale() ? b : -1;
    }
    return -1;
}

TReportCanvas::THit TReportCanvas::hit(const QPointF &pos) const
{
    if (!m_report)
        return {};
    const int b = bandAt(pos);
    // Handles first, then the band's lower edge, then item bodies: an item
    // flush with the edge must not hide the edge.
    for (int bb = 0; bb < m_report->Bands.size(); ++bb) {
        const TRptBand &band = m_report->Bands[bb];
        // Scans from last to first, so the item drawn on top wins.
        for (int i = int(band.Items.size()) - 1; i >= 0; --i) {
            const QRectF r = itemRect(bb, band.Items[i]);
            // The handle box covers 8 pixels around the bottom-right corner and works only for
            // selected items.
            if (QRectF(r.bottomRight() - QPointF(4, 4), QSizeF(8, 8)).contains(pos) && m_selection.contains(TRptRef{bb, i}))
                return {{bb, i}, TDrag::Resize};
        }
        const double edge = BandOrigin(bb).y() + band.Height * Scale();
        // Matches within EdgeGrip pixels above or below the lower edge, across the page width.
        if (qAbs(pos.y() - edge) <= EdgeGrip && pos.x() >= Margin && pos.x() <= Margin + BandWidth() * Scale())
            return {{bb, -1}, TDrag::BandEdge};
    }
    if (b < 0)
        return {};
    const TRptBand &band = m_report->Bands[b];
    // Bodies get 2 pixels of slack so thin items such as lines can be grabbed.
    for (int i = int(band.Items.size()) - 1; i >= 0; --i)
        if (itemRect(b, band.Items[i]).adjusted(-2, -2, 2, 2).contains(pos))
            return {{b, i}, TDrag::Move};
    // Empty band space starts a marquee, with the band as the reference.
    return {{b, -1}, TDrag::Marquee};
}

void TReportCanvas::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken first, for any button, so arrow keys reach the canvas afterwards.
    setFocus();
    if (event->button() != Qt::LeftButton || !m_report)
        return;
    const THit h = hit(event->position());
    const bool adding = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    m_pressPos = m_mousePos = event->position();
    m_pressModifiers = event->modifiers();
    m_dragMm = QPointF();
    m_anchor = h.Ref;
    m_drag = h.Drag;
    // Ctrl or Shift on an item toggles it in the selection and starts no drag.
    if (h.Drag == TDrag::Move && adding) {
        QList<TRptRef> s = m_selection;
        if (!s.removeOne(h.Ref))
            s.append(h.Ref);
        SetSelection(s);
        m_drag = TDrag::None;
    } else if (h.Drag == TDrag::Move && !m_selection.contains(h.Ref)) {
        // Pressing an unselected item selects only that item. Pressing a selected one keeps the
        // whole selection so the group moves together. A marquee changes nothing until the
        // release.
        SetSelection({h.Ref});
    } else if (h.Drag == TDrag::BandEdge) {
        // The current height is the starting value that updateDrag changes.
        m_bandHeight = m_report->Bands[h.Ref.Band].Height;
        SetSelection({h.Ref});
    }
}

void TReportCanvas::updateDrag(const QPointF &pos)
{
    m_mousePos = pos;
    // Mouse travel since the press, in millimetres.
    const QPointF raw = (pos - m_pressPos) / Scale();
    if (m_drag == TDrag::BandEdge) {
        // Height 20 with grid 5, dragged 7 mm down, gives snap(27) = 25. The height never goes
        // below 1.
        m_bandHeight = qMax(1.0, snap(m_report->Bands[m_anchor.Band].Height + raw.y()));
    } else if (m_drag == TDrag::Move || m_drag == TDrag::Resize) {
        // The anchor item's corner lands on the grid; the rest of the selection keeps its offsets.
        const TRptItem &a = m_report->Bands[m_anchor.Band].Items[m_anchor.Item];
        const QPointF corner = m_drag == TDrag::Move ? QPointF(a.X, a.Y) : QPointF(a.X + a.W, a.Y + a.H);
        // Anchor X 12 with grid 5, dragged 4 mm right: snap(16) = 15, so the offset is 3 and every
        // selected item moves 3.
        m_dragMm = QPointF(snap(corner.x() + raw.x()) - corner.x(), snap(corner.y() + raw.y()) - corner.y());
    }
    update();
}

void TReportCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Applies only while the left button stays down; otherwise the cursor follows what hit finds.
    if (m_drag != TDrag::None && (event->buttons() & Qt::LeftButton)) {
        updateDrag(event->position());
        return;
    }
    const TDrag over = m_report ? hit(event->position()).Drag : TDrag::None;
    setCursor(over == TDrag::BandEdge ? Qt::SizeVerCursor : over == TDrag::Resize ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void TReportCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_drag == TDrag::None || event->button() != Qt::LeftButton)
        return;
    // The release point counts as the last move.
    updateDrag(event->position());
    const TDrag drag = m_drag;
    // Cleared before any signal goes out, so handlers see no drag in progress and the ghosts
    // vanish on repaint.
    m_drag = TDrag::None;
    update();
    switch (drag) {
    case TDrag::Move:
        finishMove(event->position());
        break;
    case TDrag::Resize:
        // The position deltas are zero; the offset goes to width and height.
        if (!m_dragMm.isNull())
            Q_EMIT moveRequested(0, 0, m_dragMm.x(), m_dragMm.y());
        break;
    case TDrag::BandEdge:
        // Emitted only when the height really changed.
        if (m_bandHeight != m_report->Bands[m_anchor.Band].Height)
            Q_EMIT bandResizeRequested(m_anchor.Band, m_bandHeight);
        break;
    case TDrag::Marquee:
        finishMarquee(m_pressModifiers & (Qt::ControlModifier | Qt::ShiftModifier));
        break;
    case TDrag::None:
        break;
    }
}

void TReportCanvas::finishMarquee(bool adding)
{
    QList<TRptRef> s = adding ? m_selection : QList<TRptRef>{};
    if ((m_mousePos - m_pressPos).manhattanLength() < DragStart) {
        // A plain click: the band under the pointer, or nothing.
        if (m_anchor.Band >= 0 && !(adding && s.removeOne(m_anchor)))
            s.append(m_anchor);
        // With Ctrl or Shift, a band already selected is toggled off and any other is added.
        // Without them the list started empty, so only the band ends up selected.
        SetSelection(s);
        return;
    }
    const QRectF area = QRectF(m_pressPos, m_mousePos).normalized();
    // Every item whose rectangle touches the area is added once. With modifiers the earlier
    // selection stays, and items already in it are not toggled off.
    for (int b = 0; b < m_report->Bands.size(); ++b)
        for (int i = 0; i < m_report->Bands[b].Items.size(); ++i)
            if (area.intersects(itemRect(b, m_report->Bands[b].Items[i])) && !s.contains(TRptRef{b, i}))
                s.append({b, i});
    SetSelection(s);
}

void TReportCanvas::wheelEvent(QWheelEvent *event)
{
    // A plain wheel turn, or one with no vertical part, is left to the parent.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        event->ignore(); // the scroll area scrolls
        return;
    }
    // 1.25 and 0.8 are inverses, so one step in and one step out return to the same zoom.
    SetZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

void TReportCanvas::keyPressEvent(QKeyEvent *event)
{
    // Ctrl gives a 0.1 mm step. Otherwise the step is the grid, but at least 0.1 when the grid is
    // 0.
    const double step = (event->modifiers() & Qt::ControlModifier) ? 0.1 : qMax(0.1, m_grid);
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Arrow keys with nothing selected do nothing.
    if (m_selection.isEmpty())
        return;
    // Shift with an arrow changes the size instead of the place.
    if (event->modifiers() & Qt::ShiftModifier)
        Q_EMIT nudgeRequested(0, 0, dx, dy);
    else
        Q_EMIT nudgeRequested(dx, dy, 0, 0);
}

// Dropped over another band, the selection moves into it, the grabbed item's top under the pointer;
// anywhere else it moves inside its own band.
void TReportCanvas::finishMove(const QPointF &pos)
{
    const int target = bandAt(pos);
    // Outside any band, or inside the anchor's own band, this is a plain move, and nothing is
    // emitted when the offset is zero.
    if (target < 0 || target == m_anchor.Band) {
        if (!m_dragMm.isNull())
            Q_EMIT moveRequested(m_dragMm.x(), m_dragMm.y(), 0, 0);
        return;
    }
    const TRptItem &a = m_report->Bands[m_anchor.Band].Items[m_anchor.Item];
    // The anchor's top in pixels after the drag: its old pixel top plus the vertical mouse travel.
    const double top = BandPoint(m_anchor.Band, a.X, a.Y).y() + pos.y() - m_pressPos.y();
    // Converted into the target band and snapped. With grid 1, a top 12.3 mm into the target gives
    // 12, and for a.Y 5 the vertical offset is 7. The horizontal offset stays the snapped drag
    // offset.
    const double y = snap((top - BandOrigin(target).y()) / Scale());
    Q_EMIT moveToBandRequested(target, m_dragMm.x(), y - a.Y);
}

void TReportCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_report)
        return;
    const THit h = hit(event->position());
    // Only text items are edited in place.
    if (h.Drag == TDrag::Move && m_report->Bands[h.Ref.Band].Items[h.Ref.Item].Kind == TRptItemKind::Text)
        BeginEdit(h.Ref);
}

void TReportCanvas::BeginEdit(const TRptRef &ref)
{
    // Any editor already open is committed first.
    endEdit(true);
    // The double click's press started a move. Clearing it keeps the release from moving anything.
    m_drag = TDrag::None;
    SetSelection({ref});
    const TRptItem &item = m_report->Bands[ref.Band].Items[ref.Item];
    m_edited = ref;
    m_editor = new QLineEdit(item.Text, this);
    m_editor->setObjectName(QStringLiteral("edInPlace"));
    QFont f(item.FontFamily);
    // Uses the same point-to-pixel conversion as painting, but never below 8 px.
    f.setPixelSize(qMax(8, qRound(item.FontSize * 25.4 / 72 * Scale())));
    m_editor->setFont(f);
    const QRectF r = itemRect(ref.Band, item);
    // The editor is at least its own preferred height and grows downward when the item is shorter.
    m_editor->setGeometry(r.toRect().adjusted(0, 0, 0, qMax(0, m_editor->sizeHint().height() - int(r.height()))));
    // The filter catches Return, Enter, Escape and focus loss.
    m_editor->installEventFilter(this);
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus();
}

void TReportCanvas::endEdit(bool keep)
{
    if (!m_editor)
        return;
    // Taking the pointer first makes any nested call return at once.
    QLineEdit *editor = std::exchange(m_editor, nullptr);
    editor->removeEventFilter(this);
    editor->hide();
    // deleteLater keeps the editor alive until control returns to the event loop, so its text can
    // still be read below.
    editor->deleteLater();
    setFocus();
    // m_edited must still index an item in the current report.
    const TRptItem &item = m_report->Bands[m_edited.Band].Items[m_edited.Item];
    // A text is emitted only when it is kept and has changed.
    if (keep && editor->text() != item.Text)
        Q_EMIT textEdited(m_edited, editor->text());
}

bool TReportCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape discards; Return and Enter keep the text.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            endEdit(key != Qt::Key_Escape);
            return true; // not the dialog's: Esc must not close the designer
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Clicking elsewhere keeps the text.
        endEdit(true);
    }
    // Other keys go on to the editor.
    return false;
}

void TReportCanvas::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_report)
        return;
    const THit h = hit(event->pos());
    if (h.Ref.Band >= 0 && !m_selection.contains(h.Ref)) // the menu acts on what was clicked
        SetSelection({h.Ref});
    // The canvas builds no menu itself; it only reports where one should appear.
    Q_EMIT contextMenuRequested(event->globalPos());
}

void TReportCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    // Only text drops are accepted here; the band is checked while the drag moves.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TReportCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_report && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TReportCanvas::dropEvent(QDropEvent *event)
{
    const int band = m_report ? bandAt(event->position()) : -1;
    if (band < 0)
        return;
    // Drop point in band millimetres. A point over the caption gives a negative y, which is
    // clamped to 0, and both values are snapped.
    const QPointF mm = (event->position() - BandOrigin(band)) / Scale();
    Q_EMIT fieldDropped(band, snap(qMax(0.0, mm.x())), snap(qMax(0.0, mm.y())), event->mimeData()->text());
    event->acceptProposedAction();
}
