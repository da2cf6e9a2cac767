/*
 * Wires up the main window's export, report-design and print commands, and builds the report
 * entries of the Output menu and of PopupMenu2. Every report is given the asset list's data set
 * under the name "d". Templates made in the designer therefore read the same rows that printing
 * passes. When the designer closes, BuildReportMenus runs again so that both menus match the
 * templates stored for ListReportGroup.
 */
#include "ui/commands/OutputCommands.h"
#include "app/KeyValue.h"
#include "app/Rights.h"
#include "ledger/Asset.h"
#include "reports/PrintMenu.h"
#include "reports/Rep.h"
#include "reports/RepSet.h"
#include "ui/framework/application/Boundary.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/framework/export/DataExporterFrm.h"
#include "ui/framework/grid/KamoDBGrid.h"
#include "ui/windows/analysis/RepDesigner.h"
#include "ui/windows/main/MainFrm.h"
#include <QAction>
#include <QMenu>

namespace OutputCommands {

namespace {

// The wizard starts with the columns chosen last time and remembers the new choice.
void exportList(TmainFrm &frm)
{
    Rights::Require(TRight::Export);
    TDataExporterFrm wizard(frm.Assets().DataSet(), &frm);
    wizard.SetCaption(frm.Grid()->ExportCaption());
    wizard.SetSelectedFields(TKeyValue2::ReadStr(kExportColumns, QString()));
    wizard.exec();
    TKeyValue2::WriteValues(kExportColumns, wizard.SelectedFields(), false, 0, 0);
}

void designReports(TmainFrm &frm)
{
    Rights::Require(TRight::PrintDesign);
    TRepDesignerFrm manager(&frm);
    manager.Rep().AddDataSet(QStringLiteral("d"), frm.Assets().DataSet());
    manager.SetGroupId(ListReportGroup);
    manager.exec();
    // The menus are rebuilt here because adding, renaming or deleting templates in the designer
    // changes their entries.
    BuildReportMenus(frm);
}

// Ctrl+P: the print menu of the list's templates over the rows shown.
void printList(TmainFrm &frm)
{
    TKamoRep rep;
    rep.AddDataSet(QStringLiteral("d"), frm.Assets().DataSet());
    ShowPrintMenu(rep, ListReportGroup);
}

void printReport(TmainFrm &frm, int id)
{
    TKamoRep rep;
    rep.AddDataSet(QStringLiteral("d"), frm.Assets().DataSet());
    rep.Preview(id);
}

} // namespace

void Bind(TmainFrm &frm)
{
    // The menu item and the toolbar button run the same export.
    frm.Bind(QStringLiteral("N_Export"), [&frm] { exportList(frm); });
    frm.Bind(QStringLiteral("btnExport1"), [&frm] { exportList(frm); });
    frm.Bind(QStringLiteral("N_ReportDesign"), [&frm] { designReports(frm); });
    frm.Bind(QStringLiteral("N_PrintList"), [&frm] { printList(frm); });
    // The tool button only drops its menu down.
    if (QAction *print = frm.Action(QStringLiteral("ToolButton1")))
        print->setEnabled(true);
}

void BuildReportMenus(TmainFrm &frm)
{
    QMenu *output = frm.Menu(QStringLiteral("N_Output"));
    QMenu *popup = frm.Menu(QStringLiteral("PopupMenu2"));
    popup->clear();
    const QList<QAction *> items = output->actions();
    // The first three entries of the Output menu stay. Every entry from index 3 on was appended by
    // an earlier run of this function and is removed. deleteLater defers each deletion until
    // control returns to the event loop.
    for (int i = 3; i < items.size(); ++i) {
        output->removeAction(items[i]);
        items[i]->deleteLater();
    }
    TRepSet reports;
    reports.OpenGroup(ListReportGroup);
    TDataSet *ds = reports.DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const int id = ds->ValueAt(r, reports.IdField->Index()).toInt();
        const QString title = ds->ValueAt(r, reports.TitleField->Index()).toString();
        // Each report gets one action in each of the two menus. The id is captured by value, so
        // every action previews its own template.
        for (QMenu *menu : {output, popup}) {
            QAction *a = menu->addAction(title);
            a->setData(id);
            Boundary::Connect(a, &QAction::triggered, &frm, [&frm, id] { printReport(frm, id); });
        }
    }
}

} // namespace OutputCommands
