#pragma once

#include <QString>

namespace vd {

// The leading number of a text, 0 when it has none ("84.5 %" -> 84.5, "abc" -> 0).
// Every volume, interval, colour and size typed into a box is read through this.
double numericValue(const QString& text);

// Nearest whole number, halves to even (84.5 -> 84, 85.5 -> 86, -2.5 -> -2).
long long roundHalfEven(double value);

// numericValue() taken to a whole number, halves to even, clamped to the int range.
int numericInt(const QString& text);

} // namespace vd
