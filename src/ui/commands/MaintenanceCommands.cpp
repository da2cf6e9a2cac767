/*
 * Binds the maintenance commands: importing assets and repairs through the import wizard with
 * their template workbooks, backup and restore, and the database upgrade. A restore or a
 * successful upgrade restarts the program. A close step also runs the automatic backup with
 * today's date.
 */
#include "ui/commands/MaintenanceCommands.h"
#include "app/Launcher.h"
#include "app/Operator.h"
#include "app/Paths.h"
#include "app/Prompter.h"
#include "app/Rights.h"
#include "data/Exceptions.h"
#include "maintenance/AssetImporter.h"
#include "maintenance/Backup.h"
#include "maintenance/RepairImporter.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/maintenance/Backup.h"
#include "ui/windows/maintenance/DataImport.h"
#include "ui/windows/maintenance/Upgrade.h"
#include <QCoreApplication>
#include <QDate>

using namespace Qt::StringLiterals;

namespace MaintenanceCommands {

void Restart(TmainFrm &frm)
{
    Launcher::StartProgram(QCoreApplication::applicationFilePath());
    frm.close();
}

void Bind(TmainFrm &frm)
{
    frm.Bind(u"N_ImportAssets"_s, [&frm] {
        Rights::Require(TRight::AssetAdd);
        TAssetImporter importer;
        TDataImportFrm wizard(importer, ZoPaths::Resource(u"import/assets.xlsx"_s), &frm);
        if (wizard.exec() == QDialog::Accepted)
            frm.ShowAll(); // the list's query again, with the new assets
    });
    frm.Bind(u"N_ImportRepairs"_s, [&frm] {
        Rights::Require(TRight::RepairManage);
        TRepairImporter importer;
        TDataImportFrm wizard(importer, ZoPaths::Resource(u"import/repairs.xlsx"_s), &frm);
        // A repairs import leaves the main window's list as it is.
        wizard.exec();
    });
    frm.Bind(u"N_Backup"_s, [&frm] {
        Rights::Require(TRight::BackupSettings);
        TFrmBackup dialog(&frm);
        dialog.exec();
        if (dialog.Restored()) {
            // The windows still show the replaced ledger: the program starts again on the restored one.
            ShowInfo(u"程序将重新启动: 恢复的数据在重新登录后才能使用."_s);
            Restart(frm);
        }
    });
    frm.Bind(u"N_Upgrade"_s, [&frm] {
        // Only sa may upgrade, and a successful upgrade restarts the program.
        CurrentOperator().RequireSa();
        if (TDBUpgradeFrm::ShowUpgrade(&frm))
            Restart(frm);
    });
    // Runs after the feedback prompt and before the database is disconnected.
    frm.AddCloseStep([] {
        // An error here is shown rather than passed on, so a failed backup does not stop the
        // window from closing.
        try {
            Backup::AutoBackup(QDate::currentDate());
        } catch (const EZoError &e) {
            ShowInfo(e.Message());
        }
    });
}

} // namespace MaintenanceCommands
