#pragma once
class QWidget;

// What the operator made of a window's shape: its geometry, its splitters and
// the column widths dragged in its grids. Kept per operator in windows.ini in
// the data home, so that a window opens as it was left. Dragged widths last
// until somebody saves the grid's layout explicitly; that layout wins then.
namespace WindowMemory {
// Whether the window can be resized by the user at all.
bool IsResizable(const QWidget *window);
// Restores the geometry (position, size, maximised) saved for `window`;
// false when there is none.
bool RestoreGeometry(QWidget *window);
// Restores only the saved size; the window places itself. False when there is none.
bool RestoreSize(QWidget *window);
// Restores the splitters and the grids' dragged column widths of `window`.
void RestoreParts(QWidget *window);
// Saves the geometry, the splitters and the grids' column widths of `window`.
void Save(const QWidget *window);
// From now on every resizable window of the program (not Qt's own dialogs)
// opens with its last size, splitters and widths and saves them when it
// hides. The main window restores its whole geometry itself. Once per process.
void Watch();
} // namespace WindowMemory
