#include "ui/framework/grid/ZoDBGrid.h"
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Exceptions.h"
#include <QDebug>
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/FieldFormats.h"
#include "data/RecordSetModel.h"
#include "reports/ExportFolder.h"
#include "reports/ExportWriters.h"
#include "ui/framework/grid/BatchUpdateFrm.h"
#include "ui/framework/export/DataExporterFrm.h"
#include "ui/framework/grid/FltrDlgFrm.h"
#include "ui/framework/grid/SortFrm.h"
#include "ui/framework/grid/VisibleFrm.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/grid/ZoGridParts.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleOptionHeader>
#include <QKeyEvent>

namespace {
const int kDefaultWidth = 64;
} // namespace

TzoDBGrid::TzoDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new TRecordSetModel(nullptr, this)), m_view(new TRecordFilterModel(m_model, this)),
      m_menu(new TzoPopupMenu(this)),
      m_header(new TzoGridHeader(this)), m_footer(new TzoGridFooter(this))
{
    setHorizontalHeader(m_header);
    setVerticalHeader(new TzoGridIndicator(this));
    setModel(m_view);
    setItemDelegate(new TzoGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_header->setSectionsClickable(true);
    m_header->setSectionsMovable(true);
    m_header->setHighlightSections(false);
    m_header->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setDefaultSectionSize(qMax(16, fontMetrics().height() + 4));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_footer->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(viewport()->mapToGlobal(pos)); });
    createActions();

    // The corner above the indicator column reads "NO".
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    connect(m_header, &QHeaderView::sectionClicked, this, &TzoDBGrid::TitleClick);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { syncFromHeader(); });
    connect(m_header, &QHeaderView::sectionResized, this, [this] { syncFromHeader(); });
    connect(m_view, &QAbstractItemModel::modelReset, this, [this] {
        const TDataSet *ds = DataSet();
        if (ds && ds->FieldCount() != m_fieldCount)
            DefaultColumns();
        else
            applyColumns();
        keepCurrentShown();
        footerChanged();
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_view, signal, this, &TzoDBGrid::footerChanged);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_view, signal, this, &TzoDBGrid::fitIndicator);
    connect(m_view, &QAbstractItemModel::modelReset, this, &TzoDBGrid::fitIndicator);
    connect(m_view, &QAbstractItemModel::layoutChanged, this, &TzoDBGrid::fitIndicator);
    connect(m_view, &QAbstractItemModel::dataChanged, this, &TzoDBGrid::footerChanged);
    // The footer's cells stand under their columns wherever the grid is scrolled.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (OnCellClick)
            OnCellClick(m_model->FieldAt(index.column()));
    });
}

TzoDBGrid::~TzoDBGrid() = default;

void TzoDBGrid::createActions()
{
    auto make = [this](const QString &caption, void (TzoDBGrid::*command)()) {
        auto *action = new QAction(caption, this);
        Boundary::Connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
        return action;
    };
    ActionExport = make(QStringLiteral("导出"), &TzoDBGrid::ExportClick);
    ActionExport2Excel = make(QStringLiteral("导出到Excel文档"), &TzoDBGrid::SaveToExcelClick);
    ActionExport2Html = make(QStringLiteral("导出到Html网页文件"), &TzoDBGrid::SaveToHtmlClick);
    ActionColVisible = make(QStringLiteral("列选择"), &TzoDBGrid::PickColumnsClick);
    ActionTableStyleSave = make(QStringLiteral("保存表格样式"), &TzoDBGrid::SaveLayoutClick);
    ActionSort = make(QStringLiteral("排序"), &TzoDBGrid::SortClick);
    m_menu->AddActionItem(ActionSort);
    m_menu->AddSeparator();
    m_menu->AddActionItem(ActionColVisible);
    m_menu->AddActionItem(ActionTableStyleSave);
    m_menu->AddSeparator();
    m_menu->AddActionItem(ActionExport2Excel);
    m_menu->AddActionItem(ActionExport2Html);
}

// ---- data set and cursor ----

void TzoDBGrid::SetDataSet(TDataSet *dataSet)
{
    if (TDataSet *old = DataSet())
        disconnect(old, nullptr, this, nullptr);
    m_sortKeys.clear();
    m_fieldCount = -1;
    m_model->SetDataSet(dataSet);
    if (dataSet) {
        connect(dataSet, &TDataSet::currentChanged, this, &TzoDBGrid::followDataSetCursor);
        // A row that leaves or joins the list changes the sums (whatever the view reports).
        for (auto rowMoved : {&TDataSet::rowRemoved, &TDataSet::rowInserted})
            connect(dataSet, rowMoved, this, &TzoDBGrid::footerChanged);
        // Rows read anew (a search, a refresh) come unsorted: the marked order
        // is applied again, so the markers never claim an order the rows lack.
        connect(dataSet, &TDataSet::reset, this, [this] {
            TDataSet *ds = DataSet();
            if (ds && ds->Active() && !m_sortKeys.isEmpty() && ds->SortText().isEmpty())
                ds->Sort(SortOrder());
        });
        connect(dataSet, &TDataSet::fieldsChanged, this, [this] {
            m_header->viewport()->update();
            followHiddenByDefault();
        });
    }
    if (m_fieldCount < 0)
        DefaultColumns();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        TDataSet *ds = DataSet();
        const int record = current.isValid() ? m_view->RecordOf(current.row()) : -1;
        if (!ds || m_syncingCursor || record < 0 || record == ds->RecNo())
            return;
        m_syncingCursor = true;
        ds->SetRecNo(record);
        m_syncingCursor = false;
        verticalHeader()->viewport()->update();
    });
    followDataSetCursor(dataSet ? dataSet->RecNo() : -1);
}

TDataSet *TzoDBGrid::DataSet() const
{
    return m_model->DataSet();
}

void TzoDBGrid::followDataSetCursor(int row)
{
    verticalHeader()->viewport()->update();
    const int shown = m_view->ShownRowOf(row);
    if (m_syncingCursor || shown < 0)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        const QList<int> shown = visibleModelColumns();
        column = shown.isEmpty() ? 0 : shown.first();
    }
    m_syncingCursor = true;
    selectionModel()->setCurrentIndex(m_view->index(shown, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncingCursor = false;
}

QList<int> TzoDBGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(m_view->RecordOf(i.row()));
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TzoDBGrid::ShownRows() const
{
    return m_view->ShownRows();
}

int TzoDBGrid::RecordOfRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < m_view->rowCount() ? m_view->RecordOf(viewRow) : -1;
}

// ---- columns and layouts ----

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

void TzoDBGrid::LoadLayout(int key)
{
    ApplyLayout(GridLayout::Load(key));
}

bool TzoDBGrid::SaveLayout(int key)
{
    return GridLayout::Save(key, LayoutText());
}

void TzoDBGrid::RefreshTitles()
{
    m_header->viewport()->update();
}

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

// ---- footer ----

QString TzoDBGrid::FooterCaption()
{
    return QStringLiteral("合计");
}

void TzoDBGrid::SetFooterVisible(bool visible)
{
    m_footerVisible = visible;
    m_footer->setVisible(visible);
    fitIndicator();
    updateGeometries();
    footerChanged();
}

void TzoDBGrid::fitIndicator()
{
    // The current row's number is bold: measured bold, with the widest digit.
    QFont bold = verticalHeader()->font();
    bold.setBold(true);
    const int digits = int(QString::number(qMax(1, m_view->rowCount())).size());
    int needed = qMax(30, QFontMetrics(bold).horizontalAdvance(QString(digits, u'0')) + 12);
    if (m_footerVisible) {
        QFont caption = m_footer->font();
        caption.setBold(true);
        needed = qMax(needed, QFontMetrics(caption).horizontalAdvance(FooterCaption()) + 8);
    }
    if (verticalHeader()->width() != needed) {
        verticalHeader()->setFixedWidth(needed);
        updateGeometries();
    }
}

void TzoDBGrid::SetFooterSum(TField *field)
{
    if (field) {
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
    if (!m_footerVisible || m_applying || m_footerFormats.isEmpty() || !DataSet())
        return;
    QFont bold = m_footer->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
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
    if (f->Kind() == TFieldKind::Float)
        return format.isEmpty() ? f->FormatValue(real) : FormatFloat(format, real);
    if (format.isEmpty())
        return f->FormatValue(whole);
    if (f->Kind() == TFieldKind::Currency)
        return Money::Format(whole, format);
    return FormatFloat(format, double(whole));
}

void TzoDBGrid::updateGeometries()
{
    const int footerHeight = m_footerVisible ? verticalHeader()->defaultSectionSize() + 4 : 0;
    setViewportMargins(verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
                       m_header->isVisible() ? m_header->height() : 0, 0, footerHeight);
    QTableView::updateGeometries();
    if (m_footerVisible) {
        const QRect vp = viewport()->geometry();
        m_footer->setGeometry(0, vp.bottom() + 1, vp.right() + 1, footerHeight);
    }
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
    auto it = std::find_if(m_sortKeys.begin(), m_sortKeys.end(),
                           [&](const RSortKey &k) { return k.FieldName == f->FieldName(); });
    if (it == m_sortKeys.end())
        m_sortKeys.append({f->FieldName(), false});
    else if (!it->Descending)
        it->Descending = true;
    else
        m_sortKeys.erase(it);
    ds->Sort(SortOrder());
    m_header->viewport()->update();
}

// ---- keyboard ----

void TzoDBGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *ds = DataSet();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const QList<int> shown = visibleModelColumns();
        const int at = int(shown.indexOf(currentIndex().column()));
        const int to = at + (event->key() == Qt::Key_Left ? -1 : 1);
        if (at >= 0 && to >= 0 && to < shown.size())
            selectionModel()->setCurrentIndex(m_view->index(currentIndex().row(), shown[to]), QItemSelectionModel::NoUpdate);
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The view moves over the shown records only (Shift extends the
        // selection); the data set follows the current row. Home and End go to
        // the first and last shown column, with Ctrl to the first and last row;
        // only the rows that come into sight are read.
        if (ds)
            QTableView::keyPressEvent(event);
        break;
    default:
        break;
    }
    Q_EMIT KeyDown(event->key(), event->modifiers());
    event->accept();
}

bool TzoDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *corner = qobject_cast<QAbstractButton *>(watched);
    if (corner && event->type() == QEvent::Paint) {
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.text = QStringLiteral("NO");
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// ---- commands ----

bool TzoDBGrid::DataCheck() const
{
    const TDataSet *ds = DataSet();
    if (!ds) {
        ShowInfo(QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"));
        return false;
    }
    if (!ds->Active()) {
        ShowInfo(QStringLiteral("系统提示: 请先打开数据再操作!"));
        return false;
    }
    return true;
}

void TzoDBGrid::SortClick()
{
    if (!DataCheck())
        return;
    TSortFrm dlg(DataSet(), this);
    if (dlg.exec() == QDialog::Accepted) {
        m_sortKeys.clear();
        DataSet()->Sort(dlg.SortText());
        m_header->viewport()->update();
    }
}

void TzoDBGrid::FilterClick()
{
    if (!DataCheck())
        return;
    TFltrDlgFrm dlg(DataSet(), this);
    if (dlg.exec() == QDialog::Accepted)
        SetQuickFilter(dlg.FieldName(), dlg.Keyword());
}

void TzoDBGrid::SetQuickFilter(const QString &fieldName, const QString &keyword)
{
    m_filterField = fieldName;
    m_filterKeyword = keyword;
    QString quoted = keyword;
    quoted.replace(u'\'', QStringLiteral("''"));
    m_filterText = keyword.isEmpty() ? QString() : QStringLiteral("%1 like '%%2%'").arg(fieldName, quoted);
    applyFilter();
}

void TzoDBGrid::applyFilter()
{
    m_view->SetKeyword(m_filterField, m_filterKeyword);
    keepCurrentShown();
    footerChanged();
}

// The data set's current record is one the grid shows: the first shown one
// when the filter hides it, none when the filter hides every record.
void TzoDBGrid::keepCurrentShown()
{
    TDataSet *ds = DataSet();
    if (!ds)
        return;
    if (ds->RecNo() >= 0 && m_view->ShownRowOf(ds->RecNo()) >= 0) {
        followDataSetCursor(ds->RecNo());
        return;
    }
    selectionModel()->clear();
    if (m_view->rowCount() > 0)
        ds->SetRecNo(m_view->RecordOf(0));
    else if (ds->RecNo() >= 0)
        ds->ClearCurrent();
}

void TzoDBGrid::PickColumnsClick()
{
    Rights::Require(TRight::PickColumns);
    if (!DataCheck())
        return;
    RColItems items;
    for (int i = 0; i < m_columns.size(); ++i) {
        const TField *f = ColumnField(i);
        items.append({i, f ? f->DisplayLabel() : m_columns[i].FieldName, m_columns[i].Visible});
    }
    TxVisibleFrm dlg(items, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    for (const RColItem &item : dlg.Items())
        if (item.Index >= 0 && item.Index < m_columns.size())
            m_columns[item.Index].Visible = item.Visible;
    applyColumns();
}

void TzoDBGrid::SaveLayoutClick()
{
    Rights::Require(TRight::SaveColumnStyle);
    SaveLayout(LayoutKey());
    ShowInfo(QStringLiteral("列样式保存成功."));
}

void TzoDBGrid::SaveToExcelClick()
{
    Rights::Require(TRight::Export);
    ExportToExcel();
}

void TzoDBGrid::SaveToHtmlClick()
{
    Rights::Require(TRight::Export);
    ExportToHtml();
}

void TzoDBGrid::ExportClick()
{
    Rights::Require(TRight::Export);
    if (DataSet() && DataSet()->Active()) {
        TDataExporterFrm wizard(DataSet(), this);
        if (m_view->Filtering())
            wizard.SetRows(ShownRows());
        wizard.exec();
    }
}

void TzoDBGrid::BatchUpdateClick()
{
    if (!DataSet()) {
        ShowInfo(QStringLiteral("没有指定数据集DataSet, 操作被取消."));
        return;
    }
    if (!BatchProc) {
        ShowInfo(QStringLiteral("没有指定更新过程BatchProc, 操作被取消."));
        return;
    }
    QList<TField *> fields;
    for (int i = 0; i < m_columns.size(); ++i)
        if (TField *f = ColumnField(i); f && f->Visible() && !f->Calculated())
            fields.append(f);
    TBatchUpdateFrm dlg(fields, this);
    if (dlg.exec() == QDialog::Accepted)
        BatchUpdate::Apply(*DataSet(), dlg.Field(), dlg.Value(), SelectedRows(), BatchProc);
}

void TzoDBGrid::PopupButtonClick(QWidget *control)
{
    if (control)
        m_menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

// The visible columns and the shown records; the columns with a footer sum are summed.
static TExportTable exportTable(const TzoDBGrid &grid)
{
    RExportColumns columns;
    for (int i = 0; i < grid.ColumnCountShown(); ++i)
        if (grid.Columns()[i].Visible)
            if (const TField *f = grid.ColumnField(i)) {
                const bool summed = grid.FooterVisible() && !grid.FooterText(grid.FindColumn(f)).isEmpty();
                columns.append({f->DisplayLabel(), f->Index(), summed});
            }
    TExportTable table(grid.DataSet(), columns, grid.ShownRows());
    table.SetCaption(grid.window()->windowTitle());
    return table;
}

QString TzoDBGrid::ExportToExcel()
{
    const TExportTable table = exportTable(*this);
    const QString name = ExportFolder::FileNameOf(table.Caption()) + QStringLiteral(".xlsx");
    QString path = Prompter().FileName(true, QStringLiteral("导出到Excel文档"), QStringLiteral("Excel工作簿(*.xlsx)"),
                                       ExportFolder::SuggestedPath(name));
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    ExportWriters::WriteXlsx(table, path);
    ExportFolder::RememberChosen(path);
    if (Prompter().OkCancel(TPrompter::Icon::Question, QStringLiteral("\r\n导出成功,是否现在就打开?    ")))
        Launcher::OpenFile(path);
    return path;
}

void TzoDBGrid::ExportToHtml()
{
    QString path = Prompter().FileName(true, QStringLiteral("导出到Html网页文件"),
                                       QStringLiteral("网页文件(*.htm *.html)"), QString());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    ExportWriters::WriteHtml(exportTable(*this), path);
    if (Prompter().OkCancel(TPrompter::Icon::Question, QStringLiteral("\r\n导出成功,是否现在就打开?    ")))
        Launcher::OpenFile(path);
}
