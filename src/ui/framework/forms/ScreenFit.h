#pragma once
class QWidget;

// No window opens larger than the screen it opens on.
namespace ScreenFit {
// Shrinks a window that is larger than the available part of its screen;
// its minimum size gives way when it would not fit either.
void Fit(QWidget *window);
} // namespace ScreenFit
