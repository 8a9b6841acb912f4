#pragma once

#include <QRect>
#include <QRectF>

namespace vd {

// Geometry is worked out in twips and converted once, here: 15 twips per device-independent pixel, to the
// nearest pixel (halves away from zero). Every window converts through these; a box keeps its own rounding per
// edge value (left, top, width, height), as the design gives them.
constexpr int TwipsPerPixel = 15;

constexpr int toPx(double twips)
{
    const double px = twips / TwipsPerPixel;
    return int(px >= 0 ? px + 0.5 : px - 0.5);
}
constexpr int toPx(int twips)
{
    return toPx(double(twips));
}
constexpr int toTwips(int px)
{
    return px * TwipsPerPixel;
}
inline QRect toPx(const QRectF& twips)
{
    return QRect(toPx(twips.x()), toPx(twips.y()), toPx(twips.width()), toPx(twips.height()));
}
inline QRect toPx(const QRect& twips)
{
    return toPx(QRectF(twips));
}
inline QRect toPx(double left, double top, double width, double height)
{
    return toPx(QRectF(left, top, width, height));
}

} // namespace vd
