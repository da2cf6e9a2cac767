/*
 * Starts the desktop program. Run shows a splash screen and connects the ledger database through
 * ConnectDatabase. It installs the rights, report windows, error reporter and help viewer, then
 * creates the main window and binds the file commands. It asks for a login before it builds the
 * report menus and enters the event loop. A failed connection or login ends Run with 0 before the
 * event loop starts.
 */
#include "ui/Entry.h"
#include "app/Configer.h"
#include "app/Identity.h"
#include "app/Operator.h"
#include "app/Prompter.h"
#include "app/Startup.h"
#include "data/DatabaseErrors.h"
#include "data/RecordSet.h"
#include "maintenance/LedgerCatchUp.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/commands/FileCommands.h"
#include "ui/commands/OutputCommands.h"
#include "ui/commands/WelcomeCommands.h"
#include "ui/framework/application/ZoApplication.h"
#include "ui/windows/analysis/Reporter.h"
#include "ui/windows/main/MainFrm.h"
#include "ui/windows/main/Splash.h"
#include "ui/windows/settings/DBConfig.h"
#include <QPointer>

namespace ZoEntry {

bool ConnectDatabase(QWidget *dialogParent)
{
    TDBConfigFrm dialog(dialogParent);
    // The stored connection is tried first. After a failure the error is shown and the
    // configuration dialog opens, and the loop repeats until a connection succeeds or the dialog
    // is cancelled.
    for (;;) {
        try {
            ZoStartup::EnsureDefaultDatabase(dialog.Configer());
            AppDatabase().Connect(dialog.Configer().ConnectionString());
            LedgerCatchUp::AfterConnect(AppDatabase());
            break;
        } catch (const EZoError &e) {
            // An error with an empty message still opens the dialog, only without a prompt.
            if (!e.Message().isEmpty())
                ShowInfo(DatabaseErrors::UserMessage(e));
        }
        if (dialog.exec() != QDialog::Accepted)
            break;
        QApplication::processEvents();
    }
    // The result is read from the database itself, so a cancel after a failed attempt returns
    // false.
    return AppDatabase().Connected();
}

namespace {
// The main window reads the ledger while it closes and when it is freed, so it
// is gone before Run() returns and the application context is torn down.
class TMainWindowScope {
public:
    TmainFrm *Create()
    {
        m_window = new TmainFrm;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        return m_window;
    }
    ~TMainWindowScope()
    {
        // Pending deferred deletions run first. If the window already freed itself through
        // WA_DeleteOnClose, the QPointer is null and the delete below does nothing; otherwise the
        // window is freed here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_window.data();
    }

private:
    QPointer<TmainFrm> m_window;
};
} // namespace

int Run()
{
    QApplication::processEvents();
    auto splash = std::make_unique<TSplashFrm>();
    splash->show();
    splash->ShowStep(QStringLiteral("正在连接数据库,请稍候..."));
    if (!ConnectDatabase())
        return 0;
    splash->ShowStep(QStringLiteral("正在创建程序,请稍候..."));
    ZoStartup::LoadStartupSettings();

    InstallOperatorRights();
    InstallReportWindows();
    ExtrasCommands::InstallErrorReporter();
    ExtrasCommands::InstallHelpViewer();
    TMainWindowScope mainWindow;
    TmainFrm *mainFrm = mainWindow.Create();
    FileCommands::Bind(*mainFrm);
    // The splash screen is closed before the login dialog appears.
    splash.reset();
    if (!FileCommands::Login(*mainFrm)) {
        mainFrm->close(); // the close step runs as after any other exit
        return 0;
    }
    OutputCommands::BuildReportMenus(*mainFrm);
    mainFrm->ShowAsLastTime();
    WelcomeCommands::OfferDemoOnFirstRun(*mainFrm);
    FileCommands::OfferCompanyDialog(*mainFrm);
    ExtrasCommands::AfterLogin(*mainFrm);
    return QApplication::exec();
}

} // namespace ZoEntry
