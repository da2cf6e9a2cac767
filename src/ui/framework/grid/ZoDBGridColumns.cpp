#include "data/DataSet.h"
#include "data/FieldFormats.h"
#include "data/RecordSetModel.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoGridParts.h"
#include <QRegularExpression>

// The grid's columns: which fields, how wide, in which order, saved as a
// layout; and the sort a click on a title sets.

namespace {
const int kDefaultWidth = 64;
} // namespace

void TzoDBGrid::DefaultColumns()
{
    m_columns.clear();
    m_hiddenByDefault.clear();
    const TDataSet *ds = DataSet();
    m_fieldCount = ds ? ds->FieldCount() : -1;
    if (ds)
        for (const TField *f : ds->Fields())
            if (f->Visible() && !FieldFormats::IsInternal(*f)) {
                m_columns.append({f->FieldName(), !f->HiddenByDefault(), defaultWidth(*f)});
                m_hiddenByDefault.insert(f->FieldName().toLower(), f->HiddenByDefault());
            }
    applyColumns();
}

// Wide enough for the title (each part of a two-level one) and, for
// amounts, for anything up to hundreds of millions.
int TzoDBGrid::defaultWidth(const TField &field) const
{
    int width = field.DisplayWidth() > 0 ? field.DisplayWidth() : kDefaultWidth;
    const QFontMetrics titles = m_header->fontMetrics();
    for (const QString &part : field.DisplayLabel().split(u'|'))
        width = qMax(width, titles.horizontalAdvance(part) + 20); // room for the sort marker
    if (FieldFormats::ShowsAmounts(field))
        width = qMax(width, fontMetrics().horizontalAdvance(QStringLiteral("-888,888,888.88")) + 12);
    return width;
}

// A custom field that was named (or had its name taken back) since the
// columns were made shows (or hides) its column, as it would have from the start.
void TzoDBGrid::followHiddenByDefault()
{
    const TDataSet *ds = DataSet();
    bool changed = false;
    for (RLayoutColumn &c : m_columns) {
        const TField *f = ds ? ds->FindField(c.FieldName) : nullptr;
        const QString key = c.FieldName.toLower();
        if (!f || !m_hiddenByDefault.contains(key))
            continue;
        if (m_hiddenByDefault.value(key) != f->HiddenByDefault()) {
            c.Visible = !f->HiddenByDefault();
            changed = true;
        }
        m_hiddenByDefault.insert(key, f->HiddenByDefault());
    }
    if (changed)
        applyColumns();
}

// Puts the header into the state of m_columns: order, widths, hidden sections.
void TzoDBGrid::applyColumns()
{
    const TDataSet *ds = DataSet();
    if (!ds)
        return;
    m_applying = true;
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_header->setSectionHidden(c, true);
    int visual = 0;
    for (const RLayoutColumn &col : std::as_const(m_columns)) {
        const int logical = m_model->ColumnOf(col.FieldName);
        if (logical < 0)
            continue;
        m_header->moveSection(m_header->visualIndex(logical), visual++);
        m_header->resizeSection(logical, col.Width);
        m_header->setSectionHidden(logical, !col.Visible);
    }
    m_applying = false;
    m_header->updateGeometry();
    updateGeometries();
    fitFooterColumns();
    m_footer->update();
}

// The user moved or resized a column: take the header's state over.
void TzoDBGrid::syncFromHeader()
{
    if (m_applying)
        return;
    RLayoutColumns ordered;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        const TField *f = m_model->FieldAt(logical);
        const int i = f ? columnIndexOf(f->FieldName()) : -1;
        if (i < 0)
            continue;
        RLayoutColumn c = m_columns[i];
        if (!m_header->isSectionHidden(logical))
            c.Width = m_header->sectionSize(logical);
        ordered.append(c);
    }
    m_columns = ordered;
    m_footer->update();
}

int TzoDBGrid::columnIndexOf(const QString &fieldName) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TField *TzoDBGrid::ColumnField(int column) const
{
    const TDataSet *ds = DataSet();
    return ds && column >= 0 && column < m_columns.size() ? ds->FindField(m_columns[column].FieldName) : nullptr;
}

bool TzoDBGrid::IsColumnVisible(const QString &fieldName) const
{
    const int i = columnIndexOf(fieldName);
    return i >= 0 && m_columns[i].Visible;
}

void TzoDBGrid::SetColumnVisible(const QString &fieldName, bool visible)
{
    const int i = columnIndexOf(fieldName);
    if (i < 0)
        return;
    m_columns[i].Visible = visible;
    applyColumns();
}

void TzoDBGrid::SetColumnWidth(const QString &fieldName, int width)
{
    const int i = columnIndexOf(fieldName);
    if (i < 0)
        return;
    m_columns[i].Width = width;
    applyColumns();
}

void TzoDBGrid::ApplyLayout(const QString &text)
{
    DefaultColumns();
    if (text.isEmpty())
        return;
    // Layouts saved while key columns were still columns name them too; their
    // lines would shift every later column's place, so they are left out.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    lines.removeIf([this](const QString &line) {
        const TField *f = DataSet() ? DataSet()->FindField(line.section(u'=', 0, 0).trimmed()) : nullptr;
        return f && FieldFormats::IsInternal(*f);
    });
    GridLayout::Apply(m_columns, lines.join(QStringLiteral("\r\n")), m_hideMissing);
    applyColumns();
}

void TzoDBGrid::SetLayoutId(int id)
{
    m_layoutId = id;
    LoadLayout(LayoutKey());
}

void TzoDBGrid::LoadLayout(int key) { ApplyLayout(GridLayout::Load(key)); }

bool TzoDBGrid::SaveLayout(int key) { return GridLayout::Save(key, LayoutText()); }

void TzoDBGrid::RefreshTitles() { m_header->viewport()->update(); }

int TzoDBGrid::FindColumn(const TField *field) const
{
    if (!field || columnIndexOf(field->FieldName()) < 0)
        return -1;
    return m_model->ColumnOf(field->FieldName());
}

QList<int> TzoDBGrid::visibleModelColumns() const
{
    QList<int> shown;
    for (int v = 0; v < m_header->count(); ++v) {
        const int logical = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(logical))
            shown.append(logical);
    }
    return shown;
}

// ---- sorting ----

QString TzoDBGrid::SortOrder() const { return SortText::FromTitleClicks(m_sortKeys); }

void TzoDBGrid::SetSortOrder(const QString &text)
{
    m_sortKeys.clear();
    TDataSet *ds = DataSet();
    for (const auto &[name, direction] : SortText::Parse(text))
        if (ds && ds->FindField(name))
            m_sortKeys.append({name, direction == QStringLiteral("DESC")});
    if (ds && ds->Active() && !m_sortKeys.isEmpty())
        ds->Sort(SortOrder());
    m_header->viewport()->update();
}

void TzoDBGrid::TitleClick(int modelColumn)
{
    TDataSet *ds = DataSet();
    const TField *f = m_model->FieldAt(modelColumn);
    if (!ds || !ds->Active() || !f || f->Calculated())
        return;
    // None, ascending, descending, none; the text keeps the order of marking.
    auto it = std::find_if(m_sortKeys.begin(), m_sortKeys.end(), [&](const RSortKey &k) { return k.FieldName == f->FieldName(); });
    if (it == m_sortKeys.end())
        m_sortKeys.append({f->FieldName(), false});
    else if (!it->Descending)
        it->Descending = true;
    else
        m_sortKeys.erase(it);
    ds->Sort(SortOrder());
    m_header->viewport()->update();
}
