#pragma once
#include <QString>

// Text cells written for a spreadsheet program. A text that begins with =,
// +, -, @, a tab or a carriage return would be run as a formula when the
// file is opened (=cmd|'/c calc'!A1); it is written after an apostrophe, the
// spreadsheet's own mark for "this is text". Numbers are never passed here.
namespace SpreadsheetText {
bool LooksLikeFormula(QStringView text);
// The text, after an apostrophe when it looks like a formula.
QString Defused(const QString &text);
} // namespace SpreadsheetText
