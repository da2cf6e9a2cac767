#pragma once
#include <QString>

// Fills an empty ledger with a realistic demonstration: class and department
// trees three levels deep, the seven pick lists, the company record and
// assets whose names, models, makers, units, lives and prices belong to
// their class, kept by the staff of their department; some disposed, some
// with changes and repairs. The same seed gives the same ledger.
namespace DemoLedger {
// Throws EZoError when the ledger already holds assets or classes.
void Fill(int assetCount, quint32 seed = 20261101);

// The demonstration ledger lives in a file of its own in the data home, so
// the user's real ledger stays as it is.
QString FilePath();
// True while the demonstration file is the open ledger.
bool IsOpen();
// Connects to the demonstration file, making and filling it first when it
// does not exist yet (or holds no assets).
void Open(int assetCount = 1000);
// Connects to the ledger the settings name (the user's own) again.
void Close();

// The demonstration is offered once, on the first run in a data home.
bool OfferDue();
void MarkOffered();
} // namespace DemoLedger
