#pragma once

class QAbstractButton;
class QFont;
class QLabel;
class QWidget;

namespace vd::text_fit {

// A caption that does not fit its control at the control's own font (the design's size, or the theme's) is
// drawn smaller, a quarter point at a time, until it fits; it is never clipped where a smaller size still
// fits, and never drawn smaller than it has to be. The fit follows the caption, the control's size and its
// font from then on: a font set from outside (a theme) becomes the new size to start from.

// Labels (single line or word-wrapped), push buttons, menu buttons, check boxes and radio buttons.
void attach(QWidget* control);
// Every such control in the windows of this program, now and when they are created later: the controls of
// each window whose name starts with "Frm", as they are first shown.
void watchApplication();

// Whether the caption of `control` fits it when drawn in `font` (true for a control without a caption).
bool fits(const QWidget* control, const QFont& font);

} // namespace vd::text_fit
