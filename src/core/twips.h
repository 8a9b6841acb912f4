#pragma once

#include <QRect>

namespace vd {

// Geometry is worked out in twips and converted once, here: 15 twips per device-independent pixel.
constexpr int TwipsPerPixel = 15;
constexpr int toPx(int twips)
{
    return twips / TwipsPerPixel;
}
constexpr int toTwips(int px)
{
    return px * TwipsPerPixel;
}
inline QRect toPx(const QRect& twips)
{
    return QRect(toPx(twips.x()), toPx(twips.y()), toPx(twips.width()), toPx(twips.height()));
}

} // namespace vd
