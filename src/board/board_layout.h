#pragma once

#include <QRectF>

namespace vd {

// Which panels the settings ask for: MENU1..MENU4, SINAV (exam panel 1), SINAV2 (exam panel 2).
struct BoardFlags {
    bool list[4] = { false, false, false, false };
    bool exam1 = false;
    bool exam2 = false;
};

// Where everything of the board is, in twips (fractions allowed: the columns share their height by halves).
// Positions of a panel's inner parts are relative to the panel.
struct BoardLayout {
    BoardFlags shown; // a panel hidden once stays hidden until the window is made anew
    QRectF titleBand, titleText, clockBand, dateText, clockText, closeButton;
    QRectF list[4], grid[4];
    QRectF exam1, exam2;
    QRectF bellBox;
    QRectF message;
    QRectF picture; // the video player and the web view take the same rectangle

    // The window as designed (17700 x 10290 twips), every panel shown.
    static BoardLayout designed();
};

// One layout pass for a window of inner size width x height (twips) and the flags as they stand now.
// `previous` is the layout in place: its visibility only ever shrinks, and a rule whose result would be
// negative keeps the previous value of what it would have set.
BoardLayout layOutBoard(const BoardLayout& previous, double width, double height, const BoardFlags& flags);

} // namespace vd
