#include "ui/framework/forms/ScreenFit.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

void Fit(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame (title bar, borders) takes its share of the screen too.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QRect room(available.topLeft(), available.size() - frame.expandedTo(QSize(0, 0)));
    // The size it would open with: its own, or what its layout needs at least.
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    const QSize wanted = window->size().expandedTo(least);
    const QSize fitted = wanted.boundedTo(room.size());
    if (fitted == wanted)
        return;
    window->setMinimumSize(least.boundedTo(fitted));
    window->resize(fitted);
}

} // namespace ScreenFit
