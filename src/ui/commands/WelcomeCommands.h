#pragma once

class TmainFrm;

// A new ledger's first steps: the welcome over the empty list, the national
// standard classification as the class tree, and the demonstration ledger,
// which opens in a file of its own with an obvious way back to the user's
// ledger (the bar above the list and the File menu).
namespace WelcomeCommands {
void Bind(TmainFrm &frm);
// Opens the demonstration ledger in the main window (made on first use).
void OpenDemoLedger(TmainFrm &frm);
// Back to the ledger the settings name.
void CloseDemoLedger(TmainFrm &frm);
// On the first run in a data home, asks whether to look at the demonstration.
void OfferDemoOnFirstRun(TmainFrm &frm);
} // namespace WelcomeCommands
