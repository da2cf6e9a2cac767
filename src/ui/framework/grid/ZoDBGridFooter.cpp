/*
 * Keeps the footer row's sums and makes room for them. Columns ask for a sum through SetFooterSum
 * or AddFooterSum, which store a format under the lower-case field name and register the field
 * with its data set. FooterText counts a column's sum through the row view once and caches it by
 * model column until footerChanged clears the cache. fitIndicator and fitFooterColumns widen the
 * indicator column and any data column too narrow for its text. updateGeometries reserves the
 * footer's height below the viewport and places the footer there.
 */
#include "data/DataSet.h"
#include "data/Exceptions.h"
#include "data/RecordSetModel.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoGridParts.h"

// The footer under the rows: its caption, the sums of the chosen columns,
// and the room the indicator column and the footer take.

QString TzoDBGrid::FooterCaption() { return QStringLiteral("合计"); }

void TzoDBGrid::SetFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    // The indicator may have to fit the caption, and the margins change with the footer's height,
    // so both are redone before the sums.
    fitIndicator();
    updateGeometries();
    footerChanged();
}

void TzoDBGrid::fitIndicator()
{
    // The current row's number is bold: measured bold, with the widest digit.
    QFont bold = verticalHeader()->font();
    bold.setBold(true);
    // An empty view counts as one digit; with 1234 rows the bold width of "0000" plus 12 is taken,
    // never less than 30.
    const int digits = int(QString::number(qMax(1, m_view->rowCount())).size());
    int needed = qMax(30, QFontMetrics(bold).horizontalAdvance(QString(digits, u'0')) + 12);
    if (m_footerVisible) {
        QFont caption = m_footer->font();
        caption.setBold(true);
        // The caption is drawn in the indicator column, so a shown footer also needs room for it
        // in bold.
        needed = qMax(needed, QFontMetrics(caption).horizontalAdvance(FooterCaption()) + 8);
    }
    // The width is set, and the layout redone, only on a real change.
    if (verticalHeader()->width() != needed) {
        verticalHeader()->setFixedWidth(needed);
        updateGeometries();
    }
}

void TzoDBGrid::SetFooterSum(TField *field)
{
    if (field) {
        // An empty format makes sumText fall back on the field's own FormatValue.
        m_footerFormats.insert(field->FieldName().toLower(), QString());
        field->DataSet()->AddSummedField(field);
    }
    footerChanged();
}

// The rows or their values changed: the sums are recounted when next shown,
// and a column too narrow for its new sum is widened.
void TzoDBGrid::footerChanged()
{
    m_footerTexts.clear();
    fitFooterColumns();
    m_footer->update();
}

void TzoDBGrid::fitFooterColumns()
{
    // This is skipped while applyColumns sets the widths, because it calls this itself once they
    // are all in place.
    if (!m_footerVisible || m_applying || m_footerFormats.isEmpty() || !DataSet())
        return;
    QFont bold = m_footer->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // Columns only grow here: a 60-pixel column whose bold sum needs 84 pixels plus 8 of padding
    // becomes 92 wide.
    for (const int logical : visibleModelColumns()) {
        const QString text = FooterText(logical);
        const int needed = metrics.horizontalAdvance(text) + 8;
        if (!text.isEmpty() && m_header->sectionSize(logical) < needed)
            m_header->resizeSection(logical, needed);
    }
}

void TzoDBGrid::AddFooterSum(TField *field)
{
    if (!field)
        return;
    // Integers are formatted with 0 and other kinds with 0.##, i.e. up to two decimals; the footer
    // is then shown.
    m_footerFormats.insert(field->FieldName().toLower(),
                           field->Kind() == TFieldKind::Integer ? QStringLiteral("0") : QStringLiteral("0.##"));
    field->DataSet()->AddSummedField(field);
    SetFooterVisible(true);
}

QString TzoDBGrid::FooterText(int modelColumn) const
{
    const TField *f = m_model->FieldAt(modelColumn);
    if (!f || !m_footerFormats.contains(f->FieldName().toLower()) || !DataSet())
        return QString();
    // Painting asks again on every repaint, so each column's sum is counted once and kept until
    // footerChanged clears the cache.
    const auto known = m_footerTexts.constFind(modelColumn);
    if (known != m_footerTexts.constEnd())
        return *known;
    return m_footerTexts[modelColumn] = sumText(*f, modelColumn);
}

QString TzoDBGrid::sumText(const TField &field, int modelColumn) const
{
    const TField *f = &field;
    const QString format = m_footerFormats.value(f->FieldName().toLower());
    QVariant total;
    try {
        total = m_view->Sum(*f);
    } catch (const EDatabaseError &e) {
        // Asked while painting: the footer stays empty rather than interrupting.
        qWarning().noquote() << "footer sum not read:" << e.Message();
        return QString();
    }
    const qint64 whole = total.toLongLong();
    const double real = total.toDouble();
    // Floats keep their fractions; any other kind is formatted from the whole-number reading of
    // the total.
    if (f->Kind() == TFieldKind::Float)
        return format.isEmpty() ? f->FormatValue(real) : FormatFloat(format, real);
    if (format.isEmpty())
        return f->FormatValue(whole);
    // Currency goes through Money::Format; other whole-number kinds go through FormatFloat as a
    // double.
    if (f->Kind() == TFieldKind::Currency)
        return Money::Format(whole, format);
    return FormatFloat(format, double(whole));
}

void TzoDBGrid::updateGeometries()
{
    // The footer takes one default row height plus 4, reserved as the viewport's bottom margin.
    const int footerHeight = m_footerVisible ? verticalHeader()->defaultSectionSize() + 4 : 0;
    setViewportMargins(verticalHeader()->isVisible() ? verticalHeader()->width() : 0, m_header->isVisible() ? m_header->height() : 0, 0,
                       footerHeight);
    // The base class lays out within these margins first, so the viewport geometry read next is
    // current.
    QTableView::updateGeometries();
    if (m_footerVisible) {
        const QRect vp = viewport()->geometry();
        // The footer starts at x 0, under the indicator column as well, and reaches the viewport's
        // right edge.
        m_footer->setGeometry(0, vp.bottom() + 1, vp.right() + 1, footerHeight);
    }
}
