#pragma once

class TmainFrm;

// The data maintenance commands of the main window: the two Excel imports,
// backup and restore, the upgrade from an older version, and the automatic
// backup of the close step.
namespace MaintenanceCommands {
void Bind(TmainFrm &frm);
// Starts the program again and closes the main window (after a restore or an upgrade).
void Restart(TmainFrm &frm);
} // namespace MaintenanceCommands
