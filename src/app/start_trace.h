#pragma once

#include <QString>

class QWidget;

namespace vd::start_trace {

// With VD_START_TRACE set, each step of the start is printed to stderr as "start-trace: <ms> <step> rss <kB>",
// the time on the monotonic clock (ms since the machine started, so a program that started this one can take
// the difference) and the resident memory at that step. Without it nothing is printed and nothing is measured.
bool enabled();
void mark(const char* step);
// Marks "window mapped" once the window is first exposed on the screen.
void markWhenMapped(QWidget* window);

} // namespace vd::start_trace
