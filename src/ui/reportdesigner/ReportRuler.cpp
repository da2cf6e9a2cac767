/*
 * Draws a millimetre ruler along the top or left of the designer canvas, following the canvas's
 * scale and position. The ruler repaints when the canvas moves or resizes, as it does when
 * scrolled, and when the canvas signals layoutChanged. paintEvent maps the canvas origin into
 * ruler coordinates. It hands each stretch to paintScale, which places ticks at start plus
 * millimetres times the canvas's pixels per millimetre.
 */
#include "ui/reportdesigner/ReportRuler.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include <QEvent>
#include <QPainter>

TReportRuler::TReportRuler(Qt::Orientation orientation, TReportCanvas *canvas, QWidget *parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulerTop") : QStringLiteral("rulerLeft"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
    // Scrolling moves the canvas inside its viewport; the scale follows it.
    canvas->installEventFilter(this);
    connect(canvas, &TReportCanvas::layoutChanged, this, qOverload<>(&QWidget::update));
}

bool TReportRuler::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves and resizes of the canvas trigger a repaint. Every event is still passed on
    // unchanged.
    if (watched == m_canvas && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        update();
    return QWidget::eventFilter(watched, event);
}

void TReportRuler::paintScale(QPainter &p, double start, double lengthMm) const
{
    const bool h = m_orientation == Qt::Horizontal;
    const double scale = m_canvas->Scale();
    // Labels every 10 mm, or coarser when they would crowd.
    int labelEvery = 10;
    // Doubles until labels lie at least 28 px apart. At 2 px per mm, 10 mm is only 20 px, so
    // labels fall every 20 mm.
    while (labelEvery * scale < 28)
        labelEvery *= 2;
    const double extent = h ? width() : height();
    for (int mm = 0; mm <= int(lengthMm); ++mm) {
        const double at = start + mm * scale;
        // Ticks more than 20 px past either end of the ruler are skipped.
        if (at < -20 || at > extent + 20)
            continue;
        const bool labelled = mm % labelEvery == 0;
        // At 3 px per mm, only every fifth millimetre gets a tick; from 4 px per mm on, every
        // millimetre does.
        if (!labelled && mm % 5 != 0 && scale < 4)
            continue; // single millimetres only when they are far enough apart
        const double tick = labelled ? Thickness * 0.6 : (mm % 5 == 0 ? Thickness * 0.4 : Thickness * 0.2);
        if (h)
            p.drawLine(QPointF(at, Thickness - tick), QPointF(at, Thickness));
        else
            p.drawLine(QPointF(Thickness - tick, at), QPointF(Thickness, at));
        // Zero gets a tick but no label.
        if (labelled && mm > 0) {
            const QString text = QString::number(mm);
            if (h) {
                p.drawText(QPointF(at + 2, 10), text);
            } else {
                p.save();
                p.translate(10, at - 2);
                // Vertical labels are turned to read upward along the ruler.
                p.rotate(-90);
                p.drawText(QPointF(0, 0), text);
                p.restore();
            }
        }
    }
}

void TReportRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
    p.setPen(QColor(0xa0, 0xa0, 0xa0));
    if (m_orientation == Qt::Horizontal)
        p.drawLine(0, height() - 1, width(), height() - 1);
    else
        p.drawLine(width() - 1, 0, width() - 1, height());
    const TRptReport *report = m_canvas->Report();
    // Without a report, only the background and the edge line are drawn.
    if (!report)
        return;
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(QColor(0x50, 0x50, 0x50));
    // This is where the canvas's top-left corner lies in ruler coordinates, and it changes as the
    // canvas scrolls.
    const QPoint offset = mapFromGlobal(m_canvas->mapToGlobal(QPoint(0, 0)));
    if (m_orientation == Qt::Horizontal) {
        paintScale(p, offset.x() + m_canvas->BandOrigin(0).x(), m_canvas->BandWidth());
        return;
    }
    for (int b = 0; b < report->Bands.size(); ++b) {
        const double top = offset.y() + m_canvas->BandOrigin(b).y();
        // The caption strip has no scale of its own.
        p.fillRect(QRectF(0, top - TReportCanvas::CaptionHeight, width(), TReportCanvas::CaptionHeight), QColor(0xdc, 0xdc, 0xe4));
        // Each band's scale restarts at 0 at the band's top and runs for the band's height.
        paintScale(p, top, report->Bands[b].Height);
    }
}
