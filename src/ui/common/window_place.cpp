/*
 * Enlarges a window to its minimum size hint if needed and centres it in the screen's available
 * area.
 */
#include "ui/common/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vd::window_place {

void centreOnScreen(QWidget* window)
{
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect placed(QPoint(), window->size());
    placed.moveCenter(room.center());
    // On a screen 800 wide, a window 1000 wide would start near -100; qMax brings it to 0.
    window->move(qMax(placed.left(), room.left()), qMax(placed.top(), room.top()));
}

} // namespace vd::window_place
