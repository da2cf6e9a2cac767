/*
 * Builds each designer edit as a pair of whole report templates: the constructor copies the
 * template, edits the copy, and the base class hands one copy or the other to the apply callback
 * on undo or redo. Anonymous-namespace helpers choose where a new band goes, clamp a group shift
 * so items stay inside their bands, and collect pointers to the selected items. Refs are band and
 * item indexes into the template passed in, so commands that take items out sort them last first
 * before removing. Nudge moves merge on the undo stack, so a run of arrow-key steps is undone in
 * one step.
 */
#include "ui/reportdesigner/ReportDesignCommands.h"
#include "reportengine/ReportProps.h"
#include <QRectF>
#include <algorithm>

// m_after starts as a copy of before and only derived constructors change it, so a command that
// skips its edit undoes and redoes to the same template.
TReportDesignCommand::TReportDesignCommand(const QString &text, const TRptReport &before, TApply apply)
    : QUndoCommand(text), m_before(before), m_after(before), m_apply(std::move(apply))
{
}

namespace {
bool isBodyEnd(TRptBandKind kind)
{
    // A data band, or a header, footer or detail band with no data band to attach to, is inserted
    // before the first band of one of these kinds.
    return kind == TRptBandKind::Summary || kind == TRptBandKind::PageFooter || kind == TRptBandKind::Overlay;
}

// The data band a new header, footer or detail band belongs to: the one at or after `near`, else the first.
int dataBandNear(const TRptReport &report, int near, TRptBandKind wanted)
{
    // A new detail band attaches only to a MasterData band; the other attached kinds accept any
    // data band.
    auto fits = [&](int b) {
        return wanted == TRptBandKind::DetailData ? report.Bands[b].Kind == TRptBandKind::MasterData : IsDataBand(report.Bands[b].Kind);
    };
    // Searches forward from `near`, with -1 clamped to 0 so the search starts at the first band,
    // then backward from the band just before `near`. Example: bands [Title, MasterData,
    // PageFooter, MasterData] with near 2 gives 3.
    for (int b = qMax(0, near); b < report.Bands.size(); ++b)
        if (fits(b))
            return b;
    for (int b = qMin(near, int(report.Bands.size())) - 1; b >= 0; --b)
        if (fits(b))
            return b;
    // No fitting data band; placeForBand then places the band by kind instead.
    return -1;
}

// Where a new band of `kind` goes so that it prints where the user expects: column titles and group
// headers right above their data band, footers and detail bands right below it, further data bands
// before the summary, the rest by the order of kinds.
int placeForBand(const TRptReport &report, TRptBandKind kind, int near)
{
    const int count = int(report.Bands.size());
    const bool attached = kind == TRptBandKind::DataHeader || kind == TRptBandKind::GroupHeader || kind == TRptBandKind::GroupFooter ||
                          kind == TRptBandKind::DetailData;
    const int data = attached ? dataBandNear(report, near, kind) : -1;
    // Inserting at the data band's own index pushes the data band down one place, so the header
    // lands right above it.
    if (data >= 0 && (kind == TRptBandKind::DataHeader || kind == TRptBandKind::GroupHeader))
        return data;
    if (data >= 0) { // below the data band and the detail bands under it
        // A group footer skips the detail bands under its data band, while a detail band goes
        // straight after the data band. Example: [DataHeader, MasterData, DetailData, Summary]
        // with a GroupFooter gives data 1, at 2, then 3, so it lands before Summary.
        int at = data + 1;
        while (at < count && report.Bands[at].Kind == TRptBandKind::DetailData && kind == TRptBandKind::GroupFooter)
            ++at;
        return at;
    }
    for (int i = 0; i < count; ++i) {
        const TRptBandKind k = report.Bands[i].Kind;
        // Reads as (data kind or attached) ? isBodyEnd(k) : k > kind. Other kinds go before the
        // first band whose kind is declared later in TRptBandKind, so the enum's order serves as
        // the print order.
        if (IsDataBand(kind) || attached ? isBodyEnd(k) : int(k) > int(kind))
            return i;
    }
    // No band qualifies, so the new band is appended.
    return count;
}
} // namespace

TAddBandCommand::TAddBandCommand(const TRptReport &before, TRptBandKind kind, int near, TApply apply)
    : TReportDesignCommand(QStringLiteral("添加") + BandKindCaption(kind), before, std::move(apply))
{
    TRptBand band;
    band.Kind = kind;
    band.Name = m_after.UniqueName(BandKindName(kind));
    if (IsDataBand(kind))
        band.DataSet = QStringLiteral("d");
    // m_at is the new band's index once inserted, and callers read it through At().
    m_at = placeForBand(m_after, kind, near);
    m_after.Bands.insert(m_at, band);
}

TAddItemsCommand::TAddItemsCommand(const QString &text, const TRptReport &before, int band, const QList<TRptItem> &items, TApply apply)
    : TReportDesignCommand(text, before, std::move(apply))
{
    // An out-of-range band leaves m_after equal to the template, so undo and redo change nothing.
    if (band < 0 || band >= m_after.Bands.size())
        return;
    for (TRptItem item : items) {
        // The item is a copy, so renaming leaves the caller's list alone, and each name is chosen
        // against m_after including the items appended earlier in this loop.
        item.Name = m_after.UniqueName(ItemKindName(item.Kind));
        m_after.Bands[band].Items.append(item);
    }
}

TDeleteCommand::TDeleteCommand(const TRptReport &before, const QList<TRptRef> &refs, TApply apply)
    : TReportDesignCommand(QStringLiteral("删除"), before, std::move(apply))
{
    // In the order used here a band's own ref (Item -1) sorts after its items, so those items are
    // removed before the band itself.
    QList<TRptRef> sorted = refs;
    // Last first, so that the earlier indexes stay valid.
    std::sort(sorted.begin(), sorted.end(),
              [](const TRptRef &a, const TRptRef &b) { return a.Band != b.Band ? a.Band > b.Band : a.Item > b.Item; });
    for (const TRptRef &r : sorted) {
        if (r.Band < 0 || r.Band >= m_after.Bands.size())
            continue;
        // Removing a band takes all its items with it.
        if (r.Item < 0)
            m_after.Bands.removeAt(r.Band);
        else if (r.Item < m_after.Bands[r.Band].Items.size())
            m_after.Bands[r.Band].Items.removeAt(r.Item);
    }
}

namespace {
// The box an item covers inside its band (a line may run up or left).
QRectF itemBox(const TRptItem &i) { return QRectF(i.X, i.Y, i.W, i.H).normalized(); }

// Bounds a shift of items so that every one stays inside its band; where an item is larger
// than its band its left or top edge stays in.
double boundShift(double shift, double lowest, double highest) { return qMax(qMin(shift, highest), lowest); }

// Finds one shift for the whole group, the tightest bound over all items, so the selection keeps
// its shape; band refs are skipped. Example: area width 190 and an item at X 170 with W 10 give
// hiX 10, so a dx of 15 becomes 10.
void shiftInside(TRptReport &report, const QList<TRptRef> &refs, double dx, double dy)
{
    const double width = ItemAreaWidth(report.Page);
    // With no item refs the bounds stay this wide, so the shift passes through unchanged and
    // touches nothing.
    double loX = -1e9, hiX = 1e9, loY = -1e9, hiY = 1e9;
    for (const TRptRef &r : refs) {
        if (r.Item < 0)
            continue;
        const QRectF box = itemBox(report.Bands[r.Band].Items[r.Item]);
        loX = qMax(loX, -box.left());
        hiX = qMin(hiX, width - box.right());
        loY = qMax(loY, -box.top());
        hiY = qMin(hiY, report.Bands[r.Band].Height - box.bottom());
    }
    dx = boundShift(dx, loX, hiX);
    dy = boundShift(dy, loY, hiY);
    for (const TRptRef &r : refs)
        if (r.Item >= 0) {
            TRptItem &i = report.Bands[r.Band].Items[r.Item];
            i.X += dx;
            i.Y += dy;
        }
}

} // namespace

double ItemAreaWidth(const TRptPage &page) { return page.SheetWidth() - page.LeftMargin - page.RightMargin; }

TMoveItemsCommand::TMoveItemsCommand(const TRptReport &before, const QList<TRptRef> &refs, double dx, double dy, double dw, double dh,
                                     TApply apply, bool nudge)
    : TReportDesignCommand(dw || dh ? QStringLiteral("改变大小") : QStringLiteral("移动"), before, std::move(apply)), m_refs(refs),
      m_nudge(nudge), m_resize(dw || dh)
{
    // Only moves are clamped into the band; resizes are not.
    if (!m_resize) {
        shiftInside(m_after, refs, dx, dy);
        return;
    }
    // A box grown past its band stays where it is, partly shown; only a move can lose an item.
    for (const TRptRef &r : refs) {
        TRptBand &band = m_after.Bands[r.Band];
        if (r.Item < 0) {
            // A band ref in a resize changes the band's height, never below 1 mm.
            band.Height = qMax(1.0, band.Height + dh);
            continue;
        }
        TRptItem &i = band.Items[r.Item];
        const bool line = i.Kind == TRptItemKind::Line;
        // Lines keep signed W and H so they can run up or left; other items stop at 1 mm. Example:
        // W 5 with dw -10 gives 1.
        i.W = line ? i.W + dw : qMax(1.0, i.W + dw);
        i.H = line ? i.H + dh : qMax(1.0, i.H + dh);
    }
}

bool TMoveItemsCommand::mergeWith(const QUndoCommand *other)
{
    // The stack only offers commands with the same id, and only nudges report id 1, so `other` is
    // a nudge TMoveItemsCommand. Merging keeps this command's m_before and takes the later
    // m_after, so one undo returns to the state before the first step.
    const auto *next = static_cast<const TMoveItemsCommand *>(other);
    if (!m_nudge || !next->m_nudge || next->m_refs != m_refs || next->m_resize != m_resize)
        return false;
    m_after = next->m_after;
    return true;
}

TMoveToBandCommand::TMoveToBandCommand(const TRptReport &before, const QList<TRptRef> &refs, int band, double dx, double dy, TApply apply)
    : TReportDesignCommand(QStringLiteral("移到") + BandKindCaption(before.Bands[band].Kind), before, std::move(apply))
{
    QList<TRptRef> sorted = refs;
    // Taking items last first keeps the indexes still to be read valid; prepend restores the
    // items' original order in `items`.
    std::sort(sorted.begin(), sorted.end(),
              [](const TRptRef &a, const TRptRef &b) { return a.Band != b.Band ? a.Band > b.Band : a.Item > b.Item; });
    QList<TRptItem> items;
    for (const TRptRef &r : sorted)
        if (r.Item >= 0)
            items.prepend(m_after.Bands[r.Band].Items.takeAt(r.Item));
    QList<TRptItem> &target = m_after.Bands[band].Items;
    for (const TRptItem &i : items) {
        // Records each item's new address at the end of the target band, read after the removals
        // so the target's own removed items are accounted for.
        m_moved.append({band, int(target.size())});
        target.append(i);
    }
    shiftInside(m_after, m_moved, dx, dy);
}

TOrderCommand::TOrderCommand(const TRptReport &before, const QList<TRptRef> &refs, bool toFront, TApply apply)
    : TReportDesignCommand(toFront ? QStringLiteral("置于顶层") : QStringLiteral("置于底层"), before, std::move(apply))
{
    // Items later in their band are drawn over the earlier ones.
    for (int b = 0; b < m_after.Bands.size(); ++b) {
        QList<TRptItem> chosen, rest;
        const QList<TRptItem> &items = m_after.Bands[b].Items;
        for (int k = 0; k < items.size(); ++k)
            (refs.contains(TRptRef{b, k}) ? chosen : rest).append(items[k]);
        if (chosen.isEmpty())
            continue;
        // Example: items A, B, C, D with B chosen and toFront give A, C, D, B, and m_moved holds
        // item 3.
        const int first = toFront ? int(rest.size()) : 0;
        for (int k = 0; k < chosen.size(); ++k)
            m_moved.append({b, first + k});
        m_after.Bands[b].Items = toFront ? rest + chosen : chosen + rest;
    }
}

TMoveBandCommand::TMoveBandCommand(const TRptReport &before, int band, int step, TApply apply)
    : TReportDesignCommand(step < 0 ? QStringLiteral("上移带区") : QStringLiteral("下移带区"), before, std::move(apply)),
      m_at(qBound(0, band + step, int(before.Bands.size()) - 1))
{
    if (band >= 0 && band < m_after.Bands.size())
        m_after.Bands.move(band, m_at);
}

TSetPropertyCommand::TSetPropertyCommand(const TRptReport &before, const TRptRef &ref, const QString &property, const QVariant &value,
                                         TApply apply)
    : TReportDesignCommand(QStringLiteral("修改") + property, before, std::move(apply))
{
    // Applies every property entry whose Name matches to the object in m_after; if none matches,
    // the template stays the same and the undo text keeps the raw property name.
    auto set = [&](auto &object, const auto &props) {
        for (const auto &p : props)
            if (p.Name == property) {
                p.Set(object, value);
                setText(QStringLiteral("修改") + p.Caption); // the user's word for it in the undo tip
            }
    };
    if (ref.Band < 0)
        set(m_after.Page, PageProps());
    else if (ref.Item < 0)
        set(m_after.Bands[ref.Band], BandProps(m_after.Bands[ref.Band].Kind));
    else
        set(m_after.Bands[ref.Band].Items[ref.Item], ItemProps(m_after.Bands[ref.Band].Items[ref.Item].Kind));
}

namespace {
// The pointers point into `report`'s item lists, which stay valid only while no item is added or
// removed; the align and distribute constructors change fields only.
QList<TRptItem *> selectedItems(TRptReport &report, const QList<TRptRef> &refs)
{
    QList<TRptItem *> items;
    for (const TRptRef &r : refs)
        if (r.Item >= 0)
            items.append(&report.Bands[r.Band].Items[r.Item]);
    return items;
}
} // namespace

TAlignCommand::TAlignCommand(const TRptReport &before, const QList<TRptRef> &refs, Mode mode, TApply apply)
    : TReportDesignCommand(QStringLiteral("对齐"), before, std::move(apply))
{
    const QList<TRptItem *> items = selectedItems(m_after, refs);
    if (items.size() < 2)
        return;
    // Copied by value, because the loop also moves the first item and later items must still line
    // up with its old place. Example: HCentre with first X 10, W 40 and an item of W 20 gives X
    // 20.
    const TRptItem first = *items.first();
    for (TRptItem *i : items) {
        switch (mode) {
        case Left:
            i->X = first.X;
            break;
        case HCentre:
            i->X = first.X + (first.W - i->W) / 2;
            break;
        case Right:
            i->X = first.X + first.W - i->W;
            break;
        case Top:
            i->Y = first.Y;
            break;
        case VCentre:
            i->Y = first.Y + (first.H - i->H) / 2;
            break;
        case Bottom:
            i->Y = first.Y + first.H - i->H;
            break;
        }
        // Only the left and top edges are held at 0; nothing limits the right or bottom edge.
        i->X = qMax(0.0, i->X);
        i->Y = qMax(0.0, i->Y);
    }
}

TDistributeCommand::TDistributeCommand(const TRptReport &before, const QList<TRptRef> &refs, Qt::Orientation orientation, TApply apply)
    : TReportDesignCommand(QStringLiteral("等距分布"), before, std::move(apply))
{
    QList<TRptItem *> items = selectedItems(m_after, refs);
    if (items.size() < 3)
        return;
    const bool h = orientation == Qt::Horizontal;
    auto start = [h](TRptItem *i) -> double & { return h ? i->X : i->Y; };
    auto size = [h](const TRptItem *i) { return h ? i->W : i->H; };
    // Stable, so items with equal starts keep their selection order. Example: starts 0, 30, 90
    // with width 10 each give span 100 - 30 = 70 and gap 35, so the starts become 0, 45, 90.
    std::stable_sort(items.begin(), items.end(), [&](TRptItem *a, TRptItem *b) { return start(a) < start(b); });
    double span = start(items.last()) + size(items.last()) - start(items.first());
    for (const TRptItem *i : items)
        span -= size(i);
    // Overlapping items get a negative gap and stay overlapped evenly.
    const double gap = span / (items.size() - 1);
    double at = start(items.first());
    for (TRptItem *i : items) {
        start(i) = at;
        at += size(i) + gap;
    }
}

TResizeBandCommand::TResizeBandCommand(const TRptReport &before, int band, double height, TApply apply)
    : TReportDesignCommand(QStringLiteral("改变带区高度"), before, std::move(apply))
{
    if (band >= 0 && band < m_after.Bands.size())
        m_after.Bands[band].Height = qMax(1.0, height);
}
