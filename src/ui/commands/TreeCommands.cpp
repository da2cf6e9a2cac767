/*
 * Opens the catalog and department dialogs from the main window; only closing the catalog dialog
 * emits classesChanged.
 */
#include "ui/commands/TreeCommands.h"
#include "app/AppEvents.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/settings/Catalog.h"
#include "ui/windows/settings/Department.h"

using namespace Qt::StringLiterals;

namespace TreeCommands {

void Bind(TmainFrm &frm)
{
    frm.Bind(u"N_Catalog"_s, [&frm] {
        {
            // The dialog lives in its own block, so it is destroyed before classesChanged is
            // emitted.
            TCatalogFrm dlg(&frm);
            dlg.exec();
        }
        Q_EMIT TAppEvents::Instance().classesChanged(); // the main tree follows the edits
    });
    frm.Bind(u"N_Department"_s, [&frm] {
        TDepartmentFrm dlg(&frm);
        dlg.exec();
    });
}

} // namespace TreeCommands
