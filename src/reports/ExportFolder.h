#pragma once
#include <QDateTime>
#include <QString>

// Workbooks written only to be opened in the spreadsheet program live in one
// folder of the data home; what is older than a day is cleared at start.
namespace ExportFolder {
// The folder, created (owner only) when missing.
QString Path();
// A new file in the folder ending in `suffix` (without the dot), created empty.
QString NewFile(const QString &suffix);
// Removes the folder's files last changed before `cutoff`; returns how many went.
int ClearOlderThan(const QDateTime &cutoff);
// The start-up clearing: files older than one day.
int ClearStale();

// Files the user keeps are saved where the user chooses. The name offered
// for `fileName`: in the folder chosen last (kept in cfg.ini), else the
// documents folder, else the home folder.
QString SuggestedPath(const QString &fileName);
// Remembers the folder of a file the user chose.
void RememberChosen(const QString &path);
// `name` without the characters a file name may not hold.
QString FileNameOf(const QString &name);
} // namespace ExportFolder
