#pragma once

class TmainFrm;

// The user's links of the Tools menu and their setup window, the tip of the
// day, the about box, feedback and error reports.
namespace ExtrasCommands {
void Bind(TmainFrm &frm);
// The Tools menu's first five items followed by one item per stored link.
void BuildToolsMenu(TmainFrm &frm);
// After a successful login: the tip of the day when the start-up switch is on.
void AfterLogin(TmainFrm &frm);
// Unexpected errors are shown with the offer to send them as an error report.
void InstallErrorReporter();
// Help pages open in the program's own help window.
void InstallHelpViewer();
} // namespace ExtrasCommands
