#pragma once

#include "core/bell_kind.h"

#include <QString>

#include <optional>

namespace vd {

// The scrolling message as opened: every carriage return becomes one blank, all else stays (line feeds too).
QString boardMessage(const QString& storedText);

// One step of the scrolling message: the first character moves to the end.
QString rotateMessage(const QString& text);

// The bell status box's caption before the next bell ("Derse Giriş Ziline Kalan Süre"); empty without one.
QString bellStatusCaption(const std::optional<BellKind>& next);

} // namespace vd
