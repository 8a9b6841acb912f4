#pragma once

#include <optional>

namespace vd {

// Where the display screen's parts go for a window of W x H twips, all in twips (font sizes in
// points). The three lines fill the width; their fonts follow the width alone.
struct DisplayLayout {
    struct Line {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        double points = 0;
    };
    std::optional<int> windowLeft; // set in the normal state only: the bottom-right corner
    std::optional<int> windowTop;
    Line heading; // Label1
    Line time; // Label2
    Line info; // Label3
    int buttonLeft = 0; // the full-screen toggle; its top stays 0
};

constexpr int DisplayDesignWidth = 3705;
constexpr int DisplayDesignHeight = 1785;
constexpr int DisplayButtonSize = 375;

DisplayLayout layoutDisplayScreen(
    int W, int H, bool normalState, int screenWidth, int screenHeight, int buttonWidth = DisplayButtonSize);

// The rules above stack the lines past the window's bottom edge (in the small window the information line
// starts below it; maximised on a wide screen it ends below it). This presses the stack together, tops and
// heights alike, so that it ends at the window's height H and every line shows; a layout that fits is kept.
DisplayLayout keepInside(DisplayLayout layout, int H);

} // namespace vd
