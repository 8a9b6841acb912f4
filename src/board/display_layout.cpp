/*
 * Computes the display screen's three stacked lines from the window size, then optionally squeezes
 * the stack to fit the height.
 */
#include "board/display_layout.h"

#include <cmath>

namespace vd {

namespace {
int twips(double v)
{
    return int(std::lround(v));
}
} // namespace

DisplayLayout layoutDisplayScreen(int W, int H, bool normalState, int screenWidth, int screenHeight, int buttonWidth)
{
    DisplayLayout l;
    // 100 twips from the right edge and 600 above the bottom, clear of a taskbar.
    if (normalState) {
        l.windowTop = screenHeight - DisplayDesignHeight - 600;
        l.windowLeft = screenWidth - DisplayDesignWidth - 100;
    }
    for (DisplayLayout::Line* line : { &l.heading, &l.time, &l.info }) {
        line->left = 0;
        line->width = W;
    }
    // For H = 1785 the heights are 811, 595 and 595. The heading ends at 1011, past the time's top
    // of 595, so the time moves to 1211. It then ends at 1806, past 1290, and the information line
    // moves to 2006.
    l.heading.height = twips(H / 2.2);
    l.time.height = twips(H / 3.0);
    l.info.height = twips(H / 3.0);
    l.heading.points = W / 200.0;
    l.time.points = W / 200.0;
    l.info.points = W / 250.0;
    l.heading.top = 200;
    l.time.top = twips(H / 3.0);
    l.info.top = l.time.top + l.time.height + 100;
    // Overlap pass: each line starts 200 below the one above when they would overlap.
    if (l.heading.top + l.heading.height > l.time.top)
        l.time.top = l.heading.top + l.heading.height + 200;
    // Must follow the time line's own move, since it uses its final top.
    if (l.time.top + l.time.height > l.info.top)
        l.info.top = l.time.top + l.time.height + 200;
    l.buttonLeft = W - buttonWidth - 50;
    return l;
}

DisplayLayout keepInside(DisplayLayout l, int H)
{
    const int bottom = l.info.top + l.info.height;
    if (H <= 0 || bottom <= H)
        return l;
    const double k = double(H) / bottom;
    for (DisplayLayout::Line* line : { &l.heading, &l.time, &l.info }) {
        // Rounding the end down keeps the last line within H. Font sizes are not scaled.
        const int end = int(std::floor((line->top + line->height) * k));
        line->top = twips(line->top * k);
        line->height = end - line->top;
    }
    return l;
}

} // namespace vd
