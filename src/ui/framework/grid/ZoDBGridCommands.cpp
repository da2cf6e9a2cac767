/*
 * Carries out the grid's popup-menu commands using the grid's column list, its data set and its
 * row view. Sort, filter and column choices first pass DataCheck, which needs a data set that is
 * open. Each then runs a dialog and applies the answer: a dialog sort replaces the title-click
 * keys, a quick filter hands field and keyword to the row view and moves the current record onto a
 * shown row, and column picks write into m_columns and reapply the header. Both exports build one
 * table from the visible columns and the shown rows, then write it to a file the user names.
 */
#include "app/Launcher.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/BatchUpdate.h"
#include "data/DataSet.h"
#include "data/RecordSetModel.h"
#include "reports/ExportFolder.h"
#include "reports/ExportWriters.h"
#include "ui/framework/export/DataExporterFrm.h"
#include "ui/framework/grid/BatchUpdateFrm.h"
#include "ui/framework/grid/FltrDlgFrm.h"
#include "ui/framework/grid/SortFrm.h"
#include "ui/framework/grid/VisibleFrm.h"
#include "ui/framework/grid/ZoDBGrid.h"
#include "ui/framework/grid/ZoGridParts.h"
#include "ui/framework/grid/ZoPopupMenu.h"
#include <QFileInfo>

// The commands of the grid's popup menu: sort, filter, columns, layout,
// exports and the batch update.

bool TzoDBGrid::DataCheck() const
{
    const TDataSet *ds = DataSet();
    // The null check comes first because the open check needs a data set; either failure shows a
    // message and returns false, so callers simply stop.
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
        // The dialog's sort text replaces any title-click sort, so the keys are dropped and the
        // repaint removes their arrows from the titles.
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
    // Quotes are doubled so the keyword cannot close the literal: field Name with keyword O'Neil
    // gives Name like '%O''Neil%'; an empty keyword leaves the text empty.
    QString quoted = keyword;
    quoted.replace(u'\'', QStringLiteral("''"));
    m_filterText = keyword.isEmpty() ? QString() : QStringLiteral("%1 like '%%2%'").arg(fieldName, quoted);
    applyFilter();
}

void TzoDBGrid::applyFilter()
{
    // The row view filters on the field and keyword itself; the footer cache is then dropped so
    // the sums are counted again.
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
    // The current record is still shown, so the grid's current row only has to follow it.
    if (ds->RecNo() >= 0 && m_view->ShownRowOf(ds->RecNo()) >= 0) {
        followDataSetCursor(ds->RecNo());
        return;
    }
    // The selection may point at rows the filter hid, so it is cleared; then the first shown row's
    // record becomes current, or the data set loses its current record when no row is shown.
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
    // Each item carries its index in m_columns, so the dialog's answers map back by position; a
    // column whose field is gone is listed by its field name.
    for (int i = 0; i < m_columns.size(); ++i) {
        const TField *f = ColumnField(i);
        items.append({i, f ? f->DisplayLabel() : m_columns[i].FieldName, m_columns[i].Visible});
    }
    TxVisibleFrm dlg(items, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Indexes outside m_columns are skipped, so an answer can never write past the list.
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
        wizard.SetCaption(ExportCaption());
        // The shown rows are passed only while the view filters; otherwise no row list is set on
        // the wizard.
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
    // Only fields that are visible and not calculated are offered, in column order; the update
    // then runs over the selected rows through BatchProc.
    for (int i = 0; i < m_columns.size(); ++i)
        if (TField *f = ColumnField(i); f && f->Visible() && !f->Calculated())
            fields.append(f);
    TBatchUpdateFrm dlg(fields, this);
    if (dlg.exec() == QDialog::Accepted)
        BatchUpdate::Apply(*DataSet(), dlg.Field(), dlg.Value(), SelectedRows(), BatchProc);
}

void TzoDBGrid::PopupButtonClick(QWidget *control)
{
    // The menu opens at the control's bottom-left corner, mapped to screen coordinates.
    if (control)
        m_menu->popup(control->mapToGlobal(QPoint(0, control->height())));
}

// The visible columns and the shown records; the columns with a footer sum are summed.
static TExportTable exportTable(const TzoDBGrid &grid)
{
    RExportColumns columns;
    // Columns go in m_columns order, skipping hidden ones and those whose field is gone; a column
    // counts as summed only while the footer is shown and has a non-empty sum for it.
    for (int i = 0; i < grid.ColumnCountShown(); ++i)
        if (grid.Columns()[i].Visible)
            if (const TField *f = grid.ColumnField(i)) {
                const bool summed = grid.FooterVisible() && !grid.FooterText(grid.FindColumn(f)).isEmpty();
                columns.append({f->DisplayLabel(), f->Index(), summed});
            }
    // The rows are the shown ones, so an active filter also limits the export.
    TExportTable table(grid.DataSet(), columns, grid.ShownRows());
    table.SetCaption(grid.ExportCaption());
    return table;
}

QString TzoDBGrid::ExportCaption() const
{
    const QString title = window()->windowTitle();
    // A set condition follows the title after two spaces, e.g. a window titled Orders with
    // condition 2024 gives "Orders  2024".
    return m_condition.isEmpty() ? title : title + QStringLiteral("  ") + m_condition;
}

QString TzoDBGrid::ExportToExcel()
{
    const TExportTable table = exportTable(*this);
    const QString name = ExportFolder::FileNameOf(table.Caption()) + QStringLiteral(".xlsx");
    QString path = Prompter().FileName(true, QStringLiteral("导出到Excel文档"), QStringLiteral("Excel工作簿(*.xlsx)"),
                                       ExportFolder::SuggestedPath(name));
    if (path.isEmpty())
        return path;
    // A name typed without an extension gets .xlsx, which is the format the writer produces.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xlsx");
    ExportWriters::WriteXlsx(table, path);
    ExportFolder::RememberChosen(path);
    if (Prompter().OkCancel(TPrompter::Icon::Question, QStringLiteral("\r\n导出成功,是否现在就打开?    ")))
        Launcher::OpenFile(path);
    // The written path, or an empty string when the file dialog was cancelled.
    return path;
}

void TzoDBGrid::ExportToHtml()
{
    // Unlike the Excel export, no file name is suggested here.
    QString path = Prompter().FileName(true, QStringLiteral("导出到Html网页文件"), QStringLiteral("网页文件(*.htm *.html)"), QString());
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".html");
    ExportWriters::WriteHtml(exportTable(*this), path);
    if (Prompter().OkCancel(TPrompter::Icon::Question, QStringLiteral("\r\n导出成功,是否现在就打开?    ")))
        Launcher::OpenFile(path);
}
