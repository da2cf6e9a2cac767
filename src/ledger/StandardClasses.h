#pragma once
#include <QString>

// The national standard classification of fixed assets (GB/T 14885-2010),
// shipped in the resources, as a starting class tree for a new ledger.
namespace StandardClasses {
// The resource file: one class a line, "code<TAB>level<TAB>name"; lines
// starting with # are comments.
QString FilePath();
// Adds the classification as the class tree, the standard's code in each
// class's description, in one transaction; returns the number of classes.
// Raises EZoError on a ledger that has classes already and when the file
// cannot be read or is malformed, with nothing written.
int Load();
} // namespace StandardClasses
