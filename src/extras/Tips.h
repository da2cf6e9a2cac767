#pragma once
#include <QStringList>

// The tips of the day shipped with the program.
namespace Tips {
// resources/tips.txt, one tip a line, blank lines skipped; empty when the file is missing.
QStringList Load();
// "\r\n\r\n" and a tip drawn uniformly at random (a tip may come again); empty for no tips.
QString Pick(const QStringList &tips);
} // namespace Tips
