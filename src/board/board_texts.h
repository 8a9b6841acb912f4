#pragma once

#include <QString>

namespace vd {

// The scrolling message as opened: every carriage return becomes one blank, all else stays (line feeds too).
QString boardMessage(const QString& storedText);

// One step of the scrolling message: the first character moves to the end.
QString rotateMessage(const QString& text);

// The bell status box's caption for the control window's next-bell text.
QString bellStatusCaption(const QString& nextBellText);

} // namespace vd
