#pragma once

#include "theme/colour_number.h"

#include <QColor>
#include <functional>

class QObject;
class QWidget;

namespace vd {

// Puts a colour number on a widget through `apply`. A system colour (a negative number) is looked up in
// the desktop's current colours, and again each time the desktop's colours change, so the widget follows
// them without a restart; a plain colour is applied once. `role` names what is coloured ("text",
// "background"): a later call for the same widget and role replaces the earlier one.
void applyColourNumber(
    QWidget* widget, const char* role, ColourNumber colour, const std::function<void(const QColor&)>& apply);

// Runs `changed` (in `receiver`'s context, while it lives) each time the desktop's colours change.
void whenSystemColoursChange(QObject* receiver, const std::function<void()>& changed);

// The colour a colour number stands for now, system colours taken from the desktop's current colours.
QColor currentColour(ColourNumber colour);

} // namespace vd
