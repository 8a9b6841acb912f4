#pragma once

class QWidget;

namespace vd::window_place {

// A window of its own (the calendar, the bell log) opens in the middle of the screen at least as large as
// its parts need, not where the window system puts a new window (its top left corner); on a screen smaller
// than the window its top left corner, with the title bar, stays on the screen.
void centreOnScreen(QWidget* window);

} // namespace vd::window_place
