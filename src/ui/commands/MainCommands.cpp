#include "ui/commands/AnalysisCommands.h"
#include "ui/commands/AssetCommands.h"
#include "ui/commands/AssetLifeCommands.h"
#include "ui/commands/ExtrasCommands.h"
#include "ui/commands/HelpCommands.h"
#include "ui/commands/ListCommands.h"
#include "ui/commands/MaintenanceCommands.h"
#include "ui/commands/OutputCommands.h"
#include "ui/commands/TreeCommands.h"
#include "ui/windows/main/MainFrm.h"

// The menu commands of every main window, bound while it is made (before its
// class tree selects its first node). The file commands and the report menus
// are bound by the start-up sequence, once a ledger is open.
namespace {

void bindMenuCommands(TmainFrm &frm)
{
    AnalysisCommands::Bind(frm);
    AssetCommands::Bind(frm);
    AssetLifeCommands::Bind(frm);
    ListCommands::Bind(frm);
    ExtrasCommands::Bind(frm); // its close step comes before the backup
    MaintenanceCommands::Bind(frm);
    OutputCommands::Bind(frm);
    HelpCommands::Bind(frm);
    TreeCommands::Bind(frm);
}

// Runs when the program (or a test linking the commands) starts.
[[maybe_unused]] const bool g_installed = (TmainFrm::SetCommandBinder(&bindMenuCommands), true);

} // namespace
