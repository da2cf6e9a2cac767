/*
 * Fills the panes beside the page from the working template and the report's data sources, and
 * turns property-table edits into undoable commands. Each structure-tree node stores its position
 * as QPoint(band, item) under Qt::UserRole, with -1 for the page or a whole band. Each field or
 * variable leaf of the data tree stores its bracketed reference text, such as "[Orders.Qty]". The
 * property table shows the single selected item or band, the page when nothing is selected, and
 * nothing for several entries.
 */
#include "data/DataSet.h"
#include "reportengine/ReportProps.h"
#include "reports/Rep.h"
#include "ui/reportdesigner/ReportCanvas.h"
#include "ui/reportdesigner/ReportDesigner.h"
#include "ui/reportdesigner/ReportPropertyTable.h"
#include <QTreeWidget>
#include <QUndoStack>

// The panes beside the page: the template's structure, the data and
// variables to drag onto it, and the properties of the selection.

void TReportDesigner::refreshTree()
{
    // Rebuilt from scratch on each apply, so node positions match the current indices.
    m_structure->clear();
    auto *page = new QTreeWidgetItem(m_structure, {QStringLiteral("页面 %1").arg(m_report.Page.Paper)});
    page->setData(0, Qt::UserRole, QPoint(-1, -1));
    for (int b = 0; b < m_report.Bands.size(); ++b) {
        const TRptBand &band = m_report.Bands[b];
        auto *bandItem = new QTreeWidgetItem(page, {BandCaption(band)});
        bandItem->setData(0, Qt::UserRole, QPoint(b, -1));
        for (int i = 0; i < band.Items.size(); ++i) {
            const TRptItem &item = band.Items[i];
            // The item's text is cut to 30 characters after its name.
            auto *leaf = new QTreeWidgetItem(bandItem, {item.Name + QStringLiteral("  ") + item.Text.left(30)});
            leaf->setData(0, Qt::UserRole, QPoint(b, i));
        }
    }
    m_structure->expandAll();
}

void TReportDesigner::refreshProperties()
{
    const QList<TRptRef> sel = m_canvas->Selection();
    if (sel.size() == 1 && sel[0].Item >= 0) {
        const TRptItem &item = m_report.Bands[sel[0].Band].Items[sel[0].Item];
        m_props->Fill(item, ItemProps(item.Kind));
    } else if (sel.size() == 1) {
        const TRptBand &band = m_report.Bands[sel[0].Band];
        m_props->Fill(band, BandProps(band.Kind));
    } else if (sel.isEmpty()) {
        m_props->Fill(m_report.Page, PageProps());
    } else {
        m_props->Clear();
    }
}

void TReportDesigner::propertiesEdited(const QList<TReportPropertyTable::TChange> &changes)
{
    const QList<TRptRef> sel = m_canvas->Selection();
    // Edits go to the first selected entry. With no selection the table shows the page, and a
    // default TRptRef is used. The ref and changes are captured by value for the queued call.
    const TRptRef ref = sel.isEmpty() ? TRptRef{} : sel.first();
    // Applied after the editor's own signal has finished, since applying refills the table.
    QMetaObject::invokeMethod(
        this,
        [this, ref, changes] {
            // Several changes from one edit become one macro, so a single undo reverts them all.
            if (changes.size() > 1)
                m_undo->beginMacro(QStringLiteral("修改属性"));
            for (const auto &[name, value] : changes)
                SetProperty(ref, name, value);
            if (changes.size() > 1)
                m_undo->endMacro();
        },
        Qt::QueuedConnection);
}

void TReportDesigner::fillDataTree()
{
    m_data->clear();
    for (const QString &name : m_rep.Sources().DataSetNames()) {
        auto *set = new QTreeWidgetItem(m_data, {name});
        // Data set headers are only enabled, not selectable; only leaves carry a reference.
        set->setFlags(Qt::ItemIsEnabled);
        if (const TDataSet *d = m_rep.Sources().DataSet(name))
            for (const TField *f : d->Fields()) {
                // The display label is appended only when it differs from the field name.
                const QString label = f->DisplayLabel() == f->FieldName() ? QString() : QStringLiteral("  ") + f->DisplayLabel();
                auto *leaf = new QTreeWidgetItem(set, {f->FieldName() + label});
                leaf->setData(0, Qt::UserRole, QStringLiteral("[%1.%2]").arg(name, f->FieldName()));
            }
    }
    auto *vars = new QTreeWidgetItem(m_data, {QStringLiteral("变量")});
    vars->setFlags(Qt::ItemIsEnabled);
    const QStringList builtins{QStringLiteral("Page"), QStringLiteral("TotalPages"), QStringLiteral("Date"), QStringLiteral("Time"),
                               QStringLiteral("Row#")};
    // The built-in variables follow the report's own variables.
    for (const QString &v : m_rep.VariableNames() + builtins) {
        auto *leaf = new QTreeWidgetItem(vars, {v});
        leaf->setData(0, Qt::UserRole, u'[' + v + u']');
    }
    m_data->expandAll();
}
