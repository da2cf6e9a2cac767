/*
 * Draws the parts of the grid that plain Qt views do not: titles with sort arrows and two-level
 * group bands, the row-number column, the footer of sums, and cell backgrounds. Each part holds
 * the grid and asks it for state only while painting: sort markers, the current record, footer
 * texts and the drawing hook. A repaint therefore always shows the grid as it is now. Footer cells
 * are placed from the horizontal header's section positions, so they follow scrolling, resizing
 * and moving.
 */
#include "ui/framework/grid/ZoGridParts.h"
#include "data/DataSet.h"
#include "data/RecordSetModel.h"
#include "ui/framework/editors/ZoColors.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

// ---- titles ----

TzoGridHeader::TzoGridHeader(TzoDBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

// With no model there is no title, and the empty text paints as a one-level cell.
QString TzoGridHeader::title(int logical) const { return model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString(); }

bool TzoGridHeader::HasTwoLevels() const
{
    // Hidden columns do not count, so hiding the only two-level column brings the header back to
    // one line.
    for (int c = 0; c < count(); ++c)
        if (!isSectionHidden(c) && title(c).contains(u'|'))
            return true;
    return false;
}

QSize TzoGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // One line is the font height plus 6, at least 20: a 17-pixel font gives 23, and a two-level
    // header 46.
    const int line = qMax(20, fontMetrics().height() + 6);
    s.setHeight(HasTwoLevels() ? 2 * line : line);
    return s;
}

// The span of the visible neighbours whose titles start with the same top part.
QRect TzoGridHeader::groupRect(int logical, const QString &top, const QRect &rect) const
{
    // A neighbour joins the group only while visible, with a "|" in its title and the same text
    // before it.
    auto sameTop = [&](int l) { return !isSectionHidden(l) && title(l).section(u'|', 0, 0) == top && title(l).contains(u'|'); };
    int left = rect.left(), right = rect.right();
    // The walk goes left, then right, in visual order, skipping hidden sections and stopping at
    // the first visible outsider; three adjacent 80-pixel columns A|x, A|y, A|z each get a
    // 240-wide band.
    for (int v = visualIndex(logical) - 1; v >= 0; --v) {
        const int l = logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (!sameTop(l))
            break;
        left -= sectionSize(l);
    }
    for (int v = visualIndex(logical) + 1; v < count(); ++v) {
        const int l = logicalIndex(v);
        if (isSectionHidden(l))
            continue;
        if (!sameTop(l))
            break;
        right += sectionSize(l);
    }
    // The band is the upper half: a 46-pixel section gives a band 23 pixels high.
    return QRect(QPoint(left, rect.top()), QPoint(right, rect.top() + rect.height() / 2 - 1));
}

void TzoGridHeader::paintCell(QPainter *painter, const QRect &rect, const QString &text, int logical, bool marker) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    // Only the bottom cell carries the arrow; it points down for a descending key on this column's
    // field.
    if (marker) {
        const TField *f = m_grid->RecordModel()->FieldAt(logical);
        for (const RSortKey &k : m_grid->SortMarkers())
            if (f && k.FieldName == f->FieldName())
                opt.sortIndicator = k.Descending ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    }
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
}

void TzoGridHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString text = title(logical);
    // A one-level title fills the whole section height.
    if (!text.contains(u'|')) {
        paintCell(painter, rect, text, logical, true);
        return;
    }
    const QString top = text.section(u'|', 0, 0);
    const QRect band = groupRect(logical, top, rect);
    painter->save();
    // Each section paints the whole group band but is clipped to its own width, so neighbours
    // together show one band with one centred top caption.
    painter->setClipRect(QRect(rect.left(), band.top(), rect.width(), band.height()));
    paintCell(painter, band, top, logical, false);
    painter->restore();
    // Everything after the first "|" goes into the lower half, with the sort arrow.
    paintCell(painter, QRect(QPoint(rect.left(), band.bottom() + 1), rect.bottomRight()), text.section(u'|', 1), logical, true);
}

// ---- indicator column ----

TzoGridIndicator::TzoGridIndicator(TzoDBGrid *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
{
    // 30 is also the least width fitIndicator will set.
    setFixedWidth(30);
    setDefaultAlignment(Qt::AlignCenter);
}

void TzoGridIndicator::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const TDataSet *ds = m_grid->DataSet();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logical;
    // The text is the row's position plus one.
    opt.text = QString::number(logical + 1);
    opt.textAlignment = Qt::AlignCenter;
    painter->save();
    QFont f = font();
    // Only the row whose record is the data set's current one is bold; a negative RecNo means none
    // is.
    f.setBold(ds && ds->RecNo() >= 0 && ds->RecNo() == m_grid->RecordOfRow(logical));
    painter->setFont(f);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

// ---- footer ----

TzoGridFooter::TzoGridFooter(TzoDBGrid *grid) : QWidget(grid), m_grid(grid) {}

// The footer cells of the visible columns, in the order and at the places
// they stand now (scrolled, resized or moved), in footer coordinates.
QList<TzoGridFooter::RCell> TzoGridFooter::cells() const
{
    QList<RCell> out;
    const QHeaderView *header = m_grid->horizontalHeader();
    // The footer starts at the grid's x 0, so the viewport's left edge plus the section's viewport
    // position, negative once scrolled, gives the cell's x in footer coordinates.
    const int offset = m_grid->viewport()->geometry().left();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        out.append({QRect(offset + header->sectionViewportPosition(logical), 1, header->sectionSize(logical), height() - 1),
                    m_grid->FooterText(logical)});
    }
    return out;
}

QFont TzoGridFooter::boldFont() const
{
    QFont bold = font();
    bold.setBold(true);
    return bold;
}

void TzoGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    painter.setFont(boldFont());
    const QRect data = m_grid->viewport()->geometry();
    // The caption fills the part of the footer left of the viewport, under the indicator column.
    const QRect caption(0, 1, data.left(), height() - 1);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(caption, Qt::AlignCenter, TzoDBGrid::FooterCaption());
    // Cells scrolled out of sight never paint over the caption.
    painter.setClipRect(QRect(data.left(), 0, data.width(), height()));
    const QFontMetrics metrics(painter.font());
    for (const RCell &cell : cells()) {
        painter.setPen(palette().color(QPalette::Midlight));
        // Each cell gets a light line at its right edge, like a grid line.
        painter.drawLine(cell.Rect.topRight(), cell.Rect.bottomRight());
        painter.setPen(palette().color(QPalette::Text));
        // A sum too long for its column keeps its leading digits; the tip shows it whole.
        const QRect text = cell.Rect.adjusted(2, 0, -4, 0);
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, metrics.elidedText(cell.Text, Qt::ElideRight, text.width()));
    }
}

bool TzoGridFooter::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint pos = static_cast<QHelpEvent *>(event)->pos();
    QString tip;
    // Left of the data area the tip is the caption; elsewhere it is the text of the cell under the
    // cursor, and an empty tip hides any tip already shown.
    if (pos.x() < m_grid->viewport()->geometry().left())
        tip = TzoDBGrid::FooterCaption();
    else
        for (const RCell &cell : cells())
            if (cell.Rect.contains(pos))
                tip = cell.Text;
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tip, this);
    // The tip event is reported handled in every case, so the base class never shows a tip of its
    // own.
    return true;
}

QString TzoGridFooter::TextAt(const QPoint &pos) const
{
    for (const RCell &cell : cells())
        if (cell.Rect.contains(pos))
            return cell.Text;
    return QString();
}

// ---- cells ----

TzoGridDelegate::TzoGridDelegate(TzoDBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void TzoGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Rows 0, 2, 4, the first, third and fifth, get cream, except while selected, so the selection
    // colour still shows.
    if (index.row() % 2 == 0 && !(option->state & QStyle::State_Selected))
        option->backgroundBrush = ZoColors::Cream();
}

void TzoGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The hook draws first and the standard cell paint follows on top of it; the hook gets the
    // cell's rect, column, state and field.
    if (m_grid->OnDrawColumnCell)
        m_grid->OnDrawColumnCell(painter, option.rect, index.column(), option.state, m_grid->RecordModel()->FieldAt(index.column()));
    QStyledItemDelegate::paint(painter, option, index);
}
