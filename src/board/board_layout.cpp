#include "board/board_layout.h"

namespace vd {

namespace {
constexpr double ColumnWidth = 3255;
constexpr double Top = 720; // below the top band

// A size that came out negative (a very small window) is not applied.
void setWidth(QRectF& r, double w)
{
    if (w >= 0)
        r.setWidth(w);
}
void setHeight(QRectF& r, double h)
{
    if (h >= 0)
        r.setHeight(h);
}

// One side column's two list panels share the free height above its exam panel.
void layOutColumn(QRectF& upper, QRectF& lower, bool upperOn, bool lowerOn, bool examOn, double examReserve,
    double height, const BoardLayout& l)
{
    double free = height - l.picture.top() - l.message.height() - 200;
    if (examOn)
        free -= examReserve + 100;
    double hUpper = 0, hLower = 0;
    if (upperOn && lowerOn)
        hUpper = hLower = free / 2;
    else if (upperOn)
        hUpper = free;
    else if (lowerOn)
        hLower = free;
    upper.moveTop(Top);
    setHeight(upper, hUpper);
    lower.moveTop(Top + upper.height() + 50);
    setHeight(lower, hLower);
}
} // namespace

BoardLayout BoardLayout::designed()
{
    BoardLayout l;
    for (bool& b : l.shown.list)
        b = true;
    l.shown.exam1 = l.shown.exam2 = true;
    l.titleBand = QRectF(45, 45, 8775, 615);
    l.titleText = QRectF(120, 200, 8535, 375);
    l.clockBand = QRectF(9000, 45, 8055, 615);
    l.dateText = QRectF(9000, 195, 5295, 375);
    l.clockText = QRectF(14880, 200, 2175, 495);
    l.closeButton = QRectF(17160, 50, 495, 615);
    // Designed column: two lists of 3255 x 3990 above an exam panel, as the window was drawn.
    l.list[0] = QRectF(50, Top, ColumnWidth, 3990);
    l.list[1] = QRectF(50, Top + 3990 + 50, ColumnWidth, 3990);
    l.list[2] = QRectF(14385, Top, ColumnWidth, 3990);
    l.list[3] = QRectF(14385, Top + 3990 + 50, ColumnWidth, 3990);
    l.grid[0] = QRectF(0, 600, 3135, 3290);
    for (int i = 1; i < 4; ++i)
        l.grid[i] = QRectF(120, 600, 3015, 3290);
    l.exam2 = QRectF(50, 7880, ColumnWidth, 1455);
    l.exam1 = QRectF(14385, 7880, ColumnWidth, 1455);
    l.bellBox = QRectF(14385, 9335, ColumnWidth, 855);
    l.message = QRectF(50, 9335, 14235, 855);
    l.picture = QRectF(3360, Top, 10975, 8565);
    return l;
}

BoardLayout layOutBoard(const BoardLayout& previous, double W, double H, const BoardFlags& flags)
{
    BoardLayout l = previous;

    // Visibility: hidden by a flag that is off, never shown again by a later pass.
    for (int i = 0; i < 4; ++i)
        l.shown.list[i] = previous.shown.list[i] && flags.list[i];
    l.shown.exam1 = previous.shown.exam1 && flags.exam1;
    l.shown.exam2 = previous.shown.exam2 && flags.exam2;

    // Without the two left lists the centre area takes over the left column (and keeps it).
    if (!flags.list[0] && !flags.list[1])
        l.picture.moveLeft(50);

    // Top band.
    setWidth(l.titleBand, W / 2 - 100);
    const double clockWidth = W / 2 - 50;
    if (clockWidth >= 0) {
        l.clockBand.setWidth(clockWidth);
        l.clockBand.moveLeft(W - clockWidth - 50);
    }
    l.closeButton.moveLeft(W - 50);
    setWidth(l.titleText, l.titleBand.width() - 200);
    l.dateText.moveLeft(l.clockBand.left() + 200);
    l.clockText.moveLeft(W - l.closeButton.width() - l.clockText.width() - 100);

    // Right column.
    for (QRectF* r : { &l.list[2], &l.list[3], &l.exam1, &l.bellBox })
        r->moveLeft(W - r->width() - 50);

    // Bottom row.
    setWidth(l.message, W - l.message.left() - l.bellBox.width() - 100);
    l.message.moveTop(H - l.message.height() - 100);
    l.bellBox.moveTop(H - l.bellBox.height() - 100);

    // The picture ends 50 twips above the message.
    setHeight(l.picture, H - l.picture.top() - l.message.height() - 150);

    // Heights reserved for the exam panels.
    const double r1 = flags.exam1 ? l.exam1.height() - 100 : 0;
    const double r2 = flags.exam2 ? l.exam2.height() - 100 : 0;

    // 8, 9. The two columns.
    layOutColumn(l.list[0], l.list[1], flags.list[0], flags.list[1], flags.exam2, r2, H, l);
    layOutColumn(l.list[2], l.list[3], flags.list[2], flags.list[3], flags.exam1, r1, H, l);

    // Exam panels at the bottom of their columns.
    l.exam2.moveTop(H - l.message.height() - r2 - 200);
    l.exam1.moveTop(H - l.message.height() - r1 - 200);

    // Picture width, less the right column when a list is shown there.
    double pictureWidth = W - l.picture.left() - 80;
    if (flags.list[2] || flags.list[3])
        pictureWidth -= l.list[2].width() + 30;
    setWidth(l.picture, pictureWidth);

    // Grids fill their panels.
    for (int i = 0; i < 4; ++i)
        setHeight(l.grid[i], l.list[i].height() - l.grid[i].top() - 100);
    return l;
}

} // namespace vd
