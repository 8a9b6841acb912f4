#pragma once

#include <QList>

class QApplication;
class QWidget;

namespace vd::keyboard {

// Makes every window of the program usable from the keyboard and through the accessibility bus:
// Enter presses the focused button as Space does, the focused control gets a clear focus mark, and a
// button's accessibility action (press or toggle) does exactly what a click does. Safe to call twice.
void install(QApplication* app);
bool installed();

// The controls of `root` that Tab can stop at, hidden or not, in reading order: top to bottom and,
// within a band, left to right; a group that stands beside another (a column) is read whole first.
QList<QWidget*> readingOrder(QWidget* root);
// Chains the Tab order of every control under `root` in reading order.
void applyReadingOrder(QWidget* root);
// The controls of `window` that Tab can reach now (shown and enabled), in reading order.
QList<QWidget*> tabStops(QWidget* window);
// The control that owns `focused` (the focus widget or the one it is the focus proxy of).
QWidget* controlOf(QWidget* focused);

} // namespace vd::keyboard
