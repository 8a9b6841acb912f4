#pragma once

class QColor;
class QLineEdit;

namespace vd::colour_sample {

// A colour-number box shows a small sample of its colour beside the number, redrawn as the number is
// typed: a text that is no colour number shows black, as the colour reads where it is used.
void attach(QLineEdit* box);

// The colour the sample of `box` shows now.
QColor shownColour(const QLineEdit* box);

inline constexpr const char* ActionName = "ColourSample";

} // namespace vd::colour_sample
