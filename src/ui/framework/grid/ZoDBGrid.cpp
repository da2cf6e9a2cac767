/*
 * Builds the grid view over two models: a record-set model over the whole data set, and a filter
 * model on top of it that the view shows. View rows map to data set records through RecordOf and
 * ShownRowOf. The current row is kept in step with the data set's cursor in both directions, and a
 * guard flag stops each side from echoing the other. Model resets rebuild or reapply the columns
 * and refresh the footer and the indicator width.
 */
#include "ui/framework/grid/ZoDBGrid.h"
#include "data/DataSet.h"
#include "data/RecordSetModel.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/grid/ZoGridParts.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QAbstractButton>
#include <QAction>
#include <QScrollBar>

TzoDBGrid::TzoDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new TRecordSetModel(nullptr, this)), m_view(new TRecordFilterModel(m_model, this)),
      m_menu(new TzoPopupMenu(this)), m_header(new TzoGridHeader(this)), m_footer(new TzoGridFooter(this))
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
    // Row height is the font height plus 4, never below 16 pixels; for example, a 13-pixel font
    // gives 17.
    verticalHeader()->setDefaultSectionSize(qMax(16, fontMetrics().height() + 4));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_footer->hide();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { m_menu->popup(viewport()->mapToGlobal(pos)); });
    createActions();

    // The corner above the indicator column reads "NO".
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);

    connect(m_header, &QHeaderView::sectionClicked, this, &TzoDBGrid::TitleClick);
    connect(m_header, &QHeaderView::sectionMoved, this, [this] { syncFromHeader(); });
    connect(m_header, &QHeaderView::sectionResized, this, [this] { syncFromHeader(); });
    // If the field count differs from the one the columns were made for, default columns are
    // built; otherwise the current layout is reapplied to the new rows.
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
    // Each action calls a member command through a pointer to member, so a subclass's overrides of
    // the virtual commands are the ones that run.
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
    // Every link from the old data set to this grid is cut first, so its cursor and reset signals
    // no longer reach a grid that shows another set.
    if (TDataSet *old = DataSet())
        disconnect(old, nullptr, this, nullptr);
    m_sortKeys.clear();
    // -1 makes the next model reset, or the check below, build default columns for the new data
    // set.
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
            // Only when title clicks chose keys and the data set has no sort text of its own, so
            // an order already set on the data set is kept.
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
    // From view to data set: a current-row change moves the cursor to the record shown there,
    // unless the change came from followDataSetCursor or that record is already current.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        TDataSet *ds = DataSet();
        const int record = current.isValid() ? m_view->RecordOf(current.row()) : -1;
        if (!ds || m_syncingCursor || record < 0 || record == ds->RecNo())
            return;
        // The flag makes followDataSetCursor ignore a currentChanged raised by this move, so the
        // selection is not set back.
        m_syncingCursor = true;
        ds->SetRecNo(record);
        m_syncingCursor = false;
        verticalHeader()->viewport()->update();
    });
    // Puts the selection on the data set's current record at once, or passes -1 when there is no
    // data set.
    followDataSetCursor(dataSet ? dataSet->RecNo() : -1);
}

TDataSet *TzoDBGrid::DataSet() const { return m_model->DataSet(); }

void TzoDBGrid::followDataSetCursor(int row)
{
    verticalHeader()->viewport()->update();
    // A record hidden by the quick filter has no shown row (negative), so the selection stays
    // where it is.
    const int shown = m_view->ShownRowOf(row);
    if (m_syncingCursor || shown < 0)
        return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // If no column is current, or the current one is hidden, the first visible column is used, or
    // 0 when none is visible.
    if (column < 0 || isColumnHidden(column)) {
        const QList<int> shown = visibleModelColumns();
        column = shown.isEmpty() ? 0 : shown.first();
    }
    m_syncingCursor = true;
    // The whole row is selected and made current under the guard, so the currentRowChanged handler
    // does not write the cursor back.
    selectionModel()->setCurrentIndex(m_view->index(shown, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncingCursor = false;
}

QList<int> TzoDBGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.append(m_view->RecordOf(i.row()));
    // The result is ascending by record whatever order the rows were selected in.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TzoDBGrid::ShownRows() const { return m_view->ShownRows(); }

int TzoDBGrid::RecordOfRow(int viewRow) const { return viewRow >= 0 && viewRow < m_view->rowCount() ? m_view->RecordOf(viewRow) : -1; }
