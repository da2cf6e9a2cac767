/*
 * Turns a report model and its data sets into a document of laid-out pages. TRptLayout first sorts
 * the bands into page bands, one-off bands and data sections (plan). Run then walks those steps in
 * band order, putting each band copy at a running vertical position and breaking the page when a
 * band does not fit. While bands render, the layout itself answers the expressions: fields come
 * from a per-data-set row cursor, names such as Page and Row# from page state, and aggregates from
 * accumulators kept per report, per page and per open group level. Render runs the whole layout
 * twice, so the second pass knows the page count for TotalPages.
 */
#include "reportengine/ReportLayout.h"
#include "data/DataSet.h"
#include "reportengine/ReportEngine.h"

namespace {
// Tolerance for position comparisons, so that rounding in band heights neither forces nor
// suppresses a page break.
constexpr double Epsilon = 0.01;
// The data set name "u", in any letter case, stands for report variables rather than a data set's
// fields.
bool isU(const QString &name) { return name.compare(QStringLiteral("u"), Qt::CaseInsensitive) == 0; }
} // namespace

// Null values are skipped, so they change neither Count nor Min/Max. Money is summed exactly in
// Cash, while Num holds a double sum of every value. A single non-money value clears AllMoney, so
// Result falls back to Num.
void TRptLayout::TAccumulator::Add(const TRptValue &v)
{
    if (v.Kind == TRptValue::Null)
        return;
    ++Count;
    if (v.Kind == TRptValue::Money)
        Cash += v.Cash;
    else
        AllMoney = false;
    Num += v.ToDouble();
    // The first non-null value seeds Min and Max; after that, TRptValue::Compare decides the
    // ordering.
    if (Min.Kind == TRptValue::Null || TRptValue::Compare(v, Min) < 0)
        Min = v;
    if (Max.Kind == TRptValue::Null || TRptValue::Compare(v, Max) > 0)
        Max = v;
}

// Function names arrive in lower case. Any name other than count, min, max or avg gives the sum.
// With no values, Min and Max stay Null, avg is Null and the sum is the number 0.
TRptValue TRptLayout::TAccumulator::Result(const QString &function) const
{
    if (function == u"count")
        return TRptValue::OfNumber(Count);
    if (function == u"min")
        return Min;
    if (function == u"max")
        return Max;
    // Exact money results are used only when at least one value was added and every added value
    // was money.
    const bool money = AllMoney && Count > 0;
    if (function == u"avg") {
        if (Count == 0)
            return {};
        // For example, three money values 1.00, 2.00 and 2.00 give Cash 5.00, which TMoney::Divide
        // splits by 3 using half-even rounding.
        return money ? TRptValue::OfMoney(Cash.Divide(Count, TRounding::UnitHalfEven)) : TRptValue::OfNumber(Num / Count);
    }
    return money ? TRptValue::OfMoney(Cash) : TRptValue::OfNumber(Num);
}

// The body region comes from the sheet size minus the margins. For example, a sheet height of 297
// with a bottom margin of 10 gives a body bottom of 287 before the reserves below.
TRptLayout::TRptLayout(const TRptReport &report, const TRptSources &sources, const QDateTime &now, int totalPages)
    : m_report(report), m_sources(sources), m_now(now), m_totalPages(totalPages)
{
    const TRptPage &page = m_report.Page;
    m_left = page.LeftMargin;
    m_bodyWidth = page.SheetWidth() - page.LeftMargin - page.RightMargin;
    m_bodyTop = page.TopMargin;
    m_bodyBottom = page.SheetHeight() - page.BottomMargin;
    // plan must run before the reserves are taken, because it is what finds the page footer and
    // carry-forward bands.
    plan();
    // The page footer's room, and the carried totals' under the last row, are
    // kept free on every page before anything is placed.
    if (m_pageFooter >= 0)
        m_bodyBottom -= m_report.Bands[m_pageFooter].Height;
    // This room is held on each page, including pages that end without carrying totals.
    if (m_carryForward >= 0)
        m_bodyBottom -= m_report.Bands[m_carryForward].Height;
}

// Sorts the bands into page bands, single bands and data sections, and finds the aggregates.
void TRptLayout::plan()
{
    // Data headers and group headers collect in pending until the next master band closes them
    // into its section, so they must come before their master band in band order. For page bands
    // and the title, a later band of the same kind replaces an earlier one.
    TSection pending;
    int lastSection = -1;
    for (int i = 0; i < m_report.Bands.size(); ++i) {
        const TRptBand &band = m_report.Bands[i];
        switch (band.Kind) {
        case TRptBandKind::PageHeader:
            m_pageHeader = i;
            break;
        case TRptBandKind::PageFooter:
            m_pageFooter = i;
            break;
        case TRptBandKind::Overlay:
            m_overlay = i;
            break;
        case TRptBandKind::CarryForward:
            m_carryForward = i;
            break;
        case TRptBandKind::BroughtForward:
            m_broughtForward = i;
            break;
        case TRptBandKind::ReportTitle:
            m_title = i;
            break;
        case TRptBandKind::DataHeader:
            pending.Headers.append(i);
            break;
        case TRptBandKind::GroupHeader:
            pending.GroupHeaders.append(i);
            break;
        // Each master band ends a section and adds a body step, so sections and summaries print in
        // band order.
        case TRptBandKind::MasterData:
            pending.Data = i;
            m_sections.append(pending);
            pending = TSection();
            lastSection = int(m_sections.size()) - 1;
            m_steps.append({-1, lastSection});
            break;
        case TRptBandKind::DetailData:
            // Only the first detail band after a master is attached to it; any further detail band
            // is ignored.
            if (lastSection >= 0 && m_sections[lastSection].Detail < 0) {
                m_sections[lastSection].Detail = i;
                // Column titles right above the detail band head its rows, not the next master's.
                m_sections[lastSection].DetailHeaders = pending.Headers;
                pending.Headers.clear();
            }
            break;
        case TRptBandKind::GroupFooter:
            // A section takes at most as many group footers as it has group headers; extra footers
            // are dropped.
            if (lastSection >= 0 && m_sections[lastSection].GroupFooters.size() < m_sections[lastSection].GroupHeaders.size())
                m_sections[lastSection].GroupFooters.append(i);
            break;
        case TRptBandKind::Summary:
            m_steps.append({i, -1});
            break;
        }
    }
    // Every item text of every band is scanned for aggregates. AggregateKey merges identical
    // aggregates written in several places into one accumulator.
    for (int i = 0; i < m_report.Bands.size(); ++i)
        for (const TRptItem &item : m_report.Bands[i].Items)
            for (const ReportExpression::TPart &part : ReportExpression::SplitText(item.Text)) {
                QList<TRptExprPtr> found;
                ReportExpression::CollectAggregates(part.Expr, found);
                for (const TRptExprPtr &e : found) {
                    m_aggregates.insert(ReportExpression::AggregateKey(*e), {e, {}, {}, {}});
                    // A group-scoped aggregate in the carry-forward band means a group's
                    // start-new-page break carries nothing (see printSection).
                    if (i == m_carryForward && e->Scope == u"group")
                        m_carryGroupScoped = true;
                }
            }
    // Indexed by band index in put; only header and title entries are ever set.
    m_dataHeaderSeen = QList<bool>(m_report.Bands.size(), false);
}

TRptDocument TRptLayout::Run()
{
    // The first page must exist before any band is placed. Passing true to finishPage marks the
    // final page, which skips the carry-forward band and honours PrintOnLastPage.
    startPage();
    for (const TBodyStep &step : m_steps) {
        if (step.Section >= 0)
            printSection(m_sections[step.Section]);
        else
            place(step.Band);
    }
    finishPage(true);
    return m_doc;
}

// startPage appends the page before asking, so PageCount is the current page's number. On the
// first pass m_totalPages is 0 and the last-page test is skipped. For example, with 3 total pages
// on page 3 and PrintOnLastPage false, the header does not print.
bool TRptLayout::pageHeaderPrints() const
{
    if (m_pageHeader < 0)
        return false;
    const TRptBand &b = m_report.Bands[m_pageHeader];
    const int page = m_doc.PageCount();
    return (page > 1 || b.PrintOnFirstPage) && (m_totalPages <= 0 || page < m_totalPages || b.PrintOnLastPage);
}

// Page furniture flows in a fixed order: the title on page 1 only, the page header, the repeated
// section and group headers, then the brought-forward band. Page accumulators reset first, so the
// page totals start from zero.
void TRptLayout::startPage()
{
    TRptDocPage page;
    page.Width = m_report.Page.SheetWidth();
    page.Height = m_report.Page.SheetHeight();
    m_doc.Pages.append(page);
    m_y = m_bodyTop;
    m_column = 0;
    m_rowHeight = 0;
    for (TAggregate &a : m_aggregates)
        a.Page = TAccumulator();
    if (m_doc.PageCount() == 1 && m_title >= 0)
        flow(m_title);
    if (pageHeaderPrints())
        flow(m_pageHeader);
    printRepeats();
    if (m_broughtForward >= 0 && m_carrying)
        flow(m_broughtForward);
    m_carrying = false;
    // Rows start here; place will not break a page whose body is still empty.
    m_pageBodyStart = m_y;
}

// On a continued page: the running section's data headers and the open groups' headers that reprint.
void TRptLayout::printRepeats()
{
    // Outside a running section, nothing repeats.
    if (!m_activeSection)
        return;
    for (int h : m_activeSection->Headers)
        flow(h);
    const int savedLevel = m_renderGroupLevel;
    // Only currently open levels are considered. The render level is set so that group aggregates
    // in a reprinted header read that level's accumulator, and it is restored afterwards.
    for (int level = 0; level < m_openGroups; ++level) {
        const int g = m_activeSection->GroupHeaders[level];
        if (m_report.Bands[g].ReprintOnNewPage) {
            m_renderGroupLevel = level;
            flow(g);
        }
    }
    m_renderGroupLevel = savedLevel;
}

void TRptLayout::breakPage(bool carry)
{
    // Set before finishPage, which reads it for the carry-forward band. startPage reads it for the
    // brought-forward band and then clears it.
    m_carrying = carry;
    finishPage(false);
    startPage();
}

void TRptLayout::finishPage(bool last)
{
    // A half-filled label row must be closed before the footer is drawn.
    endLabelRow();
    if (m_carryForward >= 0 && !last && m_carrying)
        flow(m_carryForward); // its room was kept free
    if (m_pageFooter >= 0) {
        const TRptBand &b = m_report.Bands[m_pageFooter];
        const int page = m_doc.PageCount();
        if ((page > 1 || b.PrintOnFirstPage) && (!last || b.PrintOnLastPage)) {
            // The footer is pinned above the bottom margin, not at the current position. For
            // example, a sheet height of 297, a bottom margin of 10 and a footer height of 15 put
            // it at 272.
            const double top = m_report.Page.SheetHeight() - m_report.Page.BottomMargin - b.Height;
            put(render(m_pageFooter), m_left, top, m_pageFooter);
        }
    }
    // The overlay is appended after everything else on the page, anchored at the body top.
    if (m_overlay >= 0)
        put(render(m_overlay), m_left, m_bodyTop, m_overlay);
}

TRptBandOut TRptLayout::render(int bandIndex)
{
    // Set only while rendering, so AggregateValue can choose a default scope. Outside a render it
    // is -1, which AggregateValue treats as Summary.
    m_renderBand = bandIndex;
    const TRptBand &band = m_report.Bands[bandIndex];
    TRptBandOut out = ReportBandRenderer::Render(band, *this);
    m_renderBand = -1;
    // Every second row is shaded behind its items, across the band's column.
    if (IsDataBand(band.Kind) && band.AlternateColor.isValid() && m_rowNumber % 2 == 0) {
        const int columns = band.Kind == TRptBandKind::MasterData ? qMax(1, m_report.Page.Columns) : 1;
        TRptShape shade;
        shade.Rect = QRectF(0, 0, m_bodyWidth / columns, out.Height);
        shade.Background = band.AlternateColor;
        out.Shapes.prepend(shade);
    }
    return out;
}

void TRptLayout::put(const TRptBandOut &out, double x, double y, int bandIndex)
{
    TRptDocPage &page = m_doc.Pages.last();
    // Shapes are copied and moved from band-relative to page coordinates, bar rectangles included.
    for (TRptShape s : out.Shapes) {
        s.Rect.translate(x, y);
        for (QRectF &r : s.BarRects)
            r.translate(x, y);
        page.Shapes.append(s);
    }
    // The spreadsheet export takes the report's title, the first copy of each
    // data header, the data rows and the summary (the 合计 row).
    const TRptBand &band = m_report.Bands[bandIndex];
    const bool once = band.Kind == TRptBandKind::DataHeader || band.Kind == TRptBandKind::ReportTitle;
    const bool first = once && !m_dataHeaderSeen[bandIndex];
    if (first)
        m_dataHeaderSeen[bandIndex] = true;
    if (first || IsDataBand(band.Kind) || band.Kind == TRptBandKind::Summary)
        m_doc.DataRows.append({band.Name, out.Cells, out.Lefts, band.Kind});
}

void TRptLayout::flow(int bandIndex)
{
    const TRptBandOut out = render(bandIndex);
    put(out, m_left, m_y, bandIndex);
    m_y += out.Height;
}

void TRptLayout::endLabelRow()
{
    if (m_column == 0)
        return;
    m_y += m_rowHeight;
    m_column = 0;
    m_rowHeight = 0;
}

void TRptLayout::place(int bandIndex, bool columnar, const std::function<void()> &beforePut)
{
    const int columns = columnar ? qMax(1, m_report.Page.Columns) : 1;
    if (columns == 1)
        endLabelRow();
    TRptBandOut out = render(bandIndex);
    // A break happens only at the start of a label row, and only when the band overflows the body
    // and something is already on the page. This way a band taller than the whole body is put
    // anyway instead of breaking endlessly.
    if (m_column == 0 && m_y + out.Height > m_bodyBottom + Epsilon && m_y > m_pageBodyStart + Epsilon) {
        breakPage(true);
        // The band is rendered again after the break because Page and the page totals have
        // changed. With beforePut, the render below covers this.
        if (!beforePut)
            out = render(bandIndex);
    }
    // A data row counts towards the sums of the page it lands on.
    if (beforePut) {
        // Runs after any break, so the row is added to the new page's accumulators. The
        // carry-forward band on the old page therefore excludes this row.
        beforePut();
        out = render(bandIndex);
    }
    if (columns == 1) {
        put(out, m_left, m_y, bandIndex);
        m_y += out.Height;
        return;
    }
    // Label sheets: copies side by side, a new row when the columns are full.
    put(out, m_left + m_column * m_bodyWidth / columns, m_y, bandIndex);
    m_rowHeight = qMax(m_rowHeight, out.Height);
    if (++m_column == columns)
        endLabelRow();
}

// Only aggregates over this data set are fed, with names compared case-insensitively. A non-empty
// Operator names the field read at this row, and a missing field gives Null, which Add ignores.
// Otherwise a non-empty Text means the first argument expression is evaluated. Otherwise each row
// counts as 1.
void TRptLayout::accumulate(const QString &dataSet, TDataSet *data, int row)
{
    for (TAggregate &a : m_aggregates) {
        const TRptExpr &e = *a.Expr;
        if (e.DataSet.compare(dataSet, Qt::CaseInsensitive) != 0)
            continue;
        TRptValue v = TRptValue::OfNumber(1); // Count(d): every row
        if (!e.Operator.isEmpty()) {
            const TField *f = data->FindField(e.Operator);
            v = f ? TRptValue::OfField(*f, row) : TRptValue();
        } else if (!e.Text.isEmpty()) {
            // It reads its fields through the cursor, which the callers have already moved to this
            // row.
            v = ReportExpression::Evaluate(*e.Args.first(), *this); // the row is the data set's current one
        }
        a.Report.Add(v);
        a.Page.Add(v);
        for (TAccumulator &g : a.Groups)
            g.Add(v);
    }
}

// Resets this level and every deeper one, so inner groups restart when an outer group changes.
// Outer levels keep accumulating.
void TRptLayout::openGroup(int level)
{
    for (TAggregate &a : m_aggregates) {
        if (a.Groups.size() <= level)
            a.Groups.resize(level + 1);
        for (int l = level; l < a.Groups.size(); ++l)
            a.Groups[l] = TAccumulator();
    }
}

void TRptLayout::printSection(const TSection &section)
{
    const TRptBand &band = m_report.Bands[section.Data];
    TDataSet *data = m_sources.DataSet(band.DataSet);
    // A missing or empty data set prints nothing, not even its headers.
    if (!data || data->RecordCount() == 0)
        return;
    // The key is lower case to match the lookup in FieldValue.
    const QString key = band.DataSet.toLower();
    for (int h : section.Headers)
        place(h);
    m_activeSection = &section;
    m_openGroups = 0;
    const int levels = int(section.GroupHeaders.size());
    QList<QString> current(levels);
    // Footers close from the innermost open level out to downTo. GroupFooters is stored innermost
    // first, so with 2 levels, level 1 uses footer 0 and level 0 uses footer 1.
    auto closeGroups = [&](int downTo) {
        for (int level = levels - 1; level >= downTo; --level) {
            m_renderGroupLevel = level;
            m_openGroups = level + 1;
            if (level < section.GroupFooters.size())
                place(section.GroupFooters[levels - 1 - level]);
        }
        m_openGroups = downTo;
    };
    for (int row = 0; row < data->RecordCount(); ++row) {
        m_cursor[key] = row;
        // A value of levels means no group changed on this row.
        int changed = levels;
        for (int level = 0; level < levels; ++level) {
            const QString condition = m_report.Bands[section.GroupHeaders[level]].Condition;
            // The surrounding brackets are removed, so a condition written as [d.Region] parses as
            // a plain expression.
            QString bare = condition.trimmed();
            if (bare.startsWith(u'[') && bare.endsWith(u']'))
                bare = bare.mid(1, bare.size() - 2);
            const QString value = ReportExpression::Evaluate(*ReportExpression::Parse(bare), *this).ToText();
            // The outermost level whose value differs becomes the change point; on row 0 every
            // level opens. For example, values (A,X) followed by (A,Y) give changed = 1.
            if (changed == levels && (row == 0 || value != current[level]))
                changed = level;
            current[level] = value;
        }
        if (row > 0 && changed < levels) {
            // The cursor steps back to the previous row so footers show that group's last row.
            m_cursor[key] = row - 1; // footers show the group's last row
            closeGroups(changed);
            m_cursor[key] = row;
        }
        // Every level from the change point inward reopens, with fresh group totals before its
        // header renders.
        for (int level = changed; level < levels; ++level) {
            const int g = section.GroupHeaders[level];
            // Only the outermost changed group may start a page, never on the first row, and only
            // when something is already on the page.
            if (m_report.Bands[g].StartNewPage && row > 0 && level == changed && m_y > m_pageBodyStart + Epsilon)
                breakPage(!m_carryGroupScoped); // a group's own totals end with it
            openGroup(level);
            m_renderGroupLevel = level;
            place(g);
            m_openGroups = level + 1;
        }
        printDataRow(section, data, row);
    }
    // The cursor points at the last row, so the final footers read the last group's values.
    m_cursor[key] = data->RecordCount() - 1;
    closeGroups(0);
    m_activeSection = nullptr;
    endLabelRow();
}

void TRptLayout::printDataRow(const TSection &section, TDataSet *data, int row)
{
    const TRptBand &band = m_report.Bands[section.Data];
    // Row# is 1-based within the section. The master band is the only columnar band.
    m_rowNumber = row + 1;
    place(section.Data, true, [&] { accumulate(band.DataSet, data, row); });
    if (section.Detail >= 0)
        printDetail(section, data, row);
}

// Detail rows match the master row by comparing key values. If either key is not set or not found,
// every detail row prints under each master row.
void TRptLayout::printDetail(const TSection &section, TDataSet *master, int masterRow)
{
    const TRptBand &band = m_report.Bands[section.Detail];
    TDataSet *detail = m_sources.DataSet(band.DataSet);
    if (!detail)
        return;
    const TField *masterKey = band.MasterKey.isEmpty() ? nullptr : master->FindField(band.MasterKey);
    const TField *detailKey = band.DetailKey.isEmpty() ? nullptr : detail->FindField(band.DetailKey);
    const QString key = band.DataSet.toLower();
    // Detail rows number from 1 for each master row. The master's row number is restored
    // afterwards, so shading and Row# stay right for the following bands.
    const int savedRowNumber = m_rowNumber;
    int number = 0;
    for (int row = 0; row < detail->RecordCount(); ++row) {
        if (masterKey && detailKey &&
            TRptValue::Compare(TRptValue::OfField(*masterKey, masterRow), TRptValue::OfField(*detailKey, row)) != 0)
            continue;
        m_cursor[key] = row;
        // Detail headers print only when a master row has at least one matching detail row, just
        // before the first one.
        if (number == 0)
            for (int h : section.DetailHeaders)
                place(h);
        m_rowNumber = ++number;
        place(section.Detail, false, [&] { accumulate(band.DataSet, detail, row); });
    }
    m_rowNumber = savedRowNumber;
}

TRptValue TRptLayout::FieldValue(const QString &dataSet, const QString &field)
{
    if (isU(dataSet)) {
        // A field of "u" that names no variable prints its own name.
        QString value;
        // For example, [u.Name] prints "Name" when no variable of that name exists.
        return TRptValue::OfText(m_sources.FindVariable(field, &value) ? value : field);
    }
    TDataSet *data = m_sources.DataSet(dataSet);
    if (!data || data->RecordCount() == 0)
        return {};
    const TField *f = data->FindField(field);
    if (!f)
        return {};
    // A data set not yet visited reads row 0. The clamp keeps a stale cursor inside the current
    // row count.
    const int row = qBound(0, m_cursor.value(dataSet.toLower(), 0), data->RecordCount() - 1);
    return TRptValue::OfField(*f, row);
}

TRptValue TRptLayout::NameValue(const QString &name)
{
    // Names are matched case-insensitively. Anything not listed here is looked up as a variable,
    // and an unknown name gives Null.
    const QString n = name.toLower();
    if (n == u"page")
        return TRptValue::OfNumber(m_doc.PageCount());
    if (n == u"totalpages")
        return TRptValue::OfNumber(m_totalPages > 0 ? m_totalPages : m_doc.PageCount());
    if (n == u"date") {
        TRptValue v;
        v.Kind = TRptValue::Date;
        // Date is today's date at midnight, taken from the now passed in, so both passes agree.
        v.When = QDateTime(m_now.date(), QTime(0, 0));
        return v;
    }
    if (n == u"time")
        return TRptValue::OfText(m_now.time().toString(QStringLiteral("hh:mm:ss")));
    if (n == u"row#" || n == u"line#")
        return TRptValue::OfNumber(m_rowNumber);
    QString value;
    if (m_sources.FindVariable(name, &value))
        return TRptValue::OfText(value);
    return {};
}

TRptValue TRptLayout::AggregateValue(const TRptExpr &aggregate)
{
    auto it = m_aggregates.find(ReportExpression::AggregateKey(aggregate));
    if (it == m_aggregates.end())
        return {};
    // Without an explicit scope, group bands read the open group, page header and footer read the
    // page, and every other band reads the whole report.
    QString scope = aggregate.Scope;
    const TRptBandKind kind = m_renderBand >= 0 ? m_report.Bands[m_renderBand].Kind : TRptBandKind::Summary;
    if (scope.isEmpty()) {
        if (kind == TRptBandKind::GroupHeader || kind == TRptBandKind::GroupFooter)
            scope = QStringLiteral("group");
        else if (kind == TRptBandKind::PageHeader || kind == TRptBandKind::PageFooter)
            scope = QStringLiteral("page");
        else
            scope = QStringLiteral("report");
    }
    TRptValue result = it->Report.Result(aggregate.Ident);
    if (scope == u"page")
        result = it->Page.Result(aggregate.Ident);
    else if (scope == u"group")
        result = m_renderGroupLevel >= 0 && m_renderGroupLevel < it->Groups.size() ? it->Groups[m_renderGroupLevel].Result(aggregate.Ident)
                                                                                   : TAccumulator().Result(aggregate.Ident);
    // A sum of no money is still money: 0.00, not 0.
    if (aggregate.Ident == u"sum" && result.Kind == TRptValue::Number && result.Num == 0) {
        // Only a sum over a Currency field is turned into a default TMoney.
        const TDataSet *data = m_sources.DataSet(aggregate.DataSet);
        const TField *f = data ? data->FindField(aggregate.Operator) : nullptr;
        if (f && f->Kind() == TFieldKind::Currency)
            result = TRptValue::OfMoney(TMoney());
    }
    return result;
}

namespace ReportEngine {
TRptDocument Render(const TRptReport &report, const TRptSources &sources, const QDateTime &now)
{
    // The first pass runs with 0 total pages and only counts the pages. The second pass uses that
    // count for TotalPages and for last-page decisions.
    const int pages = TRptLayout(report, sources, now, 0).Run().PageCount();
    return TRptLayout(report, sources, now, pages).Run();
}
} // namespace ReportEngine
