#include "ui/control/control_layout.h"

namespace vd {

namespace {

// A size is only taken when it is not negative, as the window system refuses one.
void setWidth(TwipsBox& b, int w)
{
    if (w >= 0)
        b.width = w;
}
void setHeight(TwipsBox& b, int h)
{
    if (h >= 0)
        b.height = h;
}
// A line's right end x; its length may come out negative, which a line accepts.
void setLineRight(TwipsBox& line, int x2)
{
    line.width = x2 - line.left;
}

} // namespace

ControlGeometry ControlGeometry::design()
{
    ControlGeometry g;
    g.header = { 0, 0, 14895, 615 };
    g.minimise = { 12855, 0, 615, 495 };
    g.maximise = { 13470, 0, 615, 495 };
    g.close = { 14085, 0, 615, 495 };
    g.institutionName = { 2880, 120, 10095, 375 };
    g.leftColumn = { 0, 615, 2640, 8485 };
    g.version = { 60, 8485 - 300 - 90, 2520, 300 };
    g.updateButton = { 60, g.version.top - 60 - 540, 2520, 540 };
    g.playerStrip = { 2760, 8390, 11890, 690 };
    g.statusBand = { 0, 9130, 15000, 615 };
    g.statusBandBackground = { 0, 0, 15000, 615 };
    for (TwipsBox& p : g.pages)
        p = { 2760, 720, 11890, 7570 };
    g.playerStatus = { 10200, 8540, 4400, 360 };

    // Status page ("Giriş")
    g.band1 = { 15, 300, 11880, 7270 };
    g.period = { 240, 2700, 11410, 900 };
    g.line3 = { 240, 2550, 11410, 0 };
    g.line8 = { 240, 4350, 11410, 0 };
    g.line4 = { 240, 6900, 11410, 0 };

    // Ceremony and music page
    g.musicBox = { 6240, 480, 5400, 6890 };
    g.musicHeader = { 6290, 530, 5300, 330 };
    g.musicList = { 6360, 960, 5160, 6210 };
    g.musicButton = { 4440, 6690, 1600, 480 };

    // Timetable page
    g.grid = { 240, 1080, 11410, 6035 };

    // General settings page
    g.institutionBox = { 1500, 420, 10190, 330 };
    g.displayBox = { 120, 900, 11570, 1560 };
    g.displayHeader = { 120, 900, 11570, 300 };
    g.boardBox = { 120, 2580, 11570, 4850 };
    g.boardHeader = { 120, 2580, 11570, 300 };
    g.line2 = { 120, 2880, 11570, 0 };
    return g;
}

ControlGeometry layoutControlWindow(int W, int H, ControlGeometry g)
{
    // 1-3 window buttons from the right edge
    g.close.left = W - g.close.width - 300;
    g.maximise.left = g.close.left - g.maximise.width;
    g.minimise.left = g.maximise.left - g.minimise.width;
    // 4-9 column, player strip, header band and status band
    setHeight(g.leftColumn, H - g.leftColumn.top - g.statusBand.height - 530);
    // "Yeni Sürüm varmı?" and the version text stay at the column's bottom, whatever its height.
    g.version.top = g.leftColumn.height - g.version.height - 90;
    g.updateButton.top = g.version.top - 60 - g.updateButton.height;
    g.playerStrip.top = H - g.playerStrip.height - g.statusBand.height - 550;
    setWidth(g.header, W - g.header.left);
    setWidth(g.statusBand, W - g.statusBand.left);
    g.statusBand.top = H - g.statusBand.height - 500;
    setWidth(g.statusBandBackground, g.statusBand.width);
    // 10-19 the five pages, heights first, then widths
    for (TwipsBox& p : g.pages)
        setHeight(p, g.playerStrip.top - p.top - 100);
    for (TwipsBox& p : g.pages)
        setWidth(p, W - g.pages[0].left - 350);
    const TwipsBox& statusPage = g.pages[0];
    // 20-23
    setWidth(g.playerStrip, statusPage.width);
    setWidth(g.institutionName, g.minimise.left - g.institutionName.left);
    g.playerStatus.top = g.playerStrip.top + 150;
    setWidth(g.playerStatus, W - g.playerStatus.left - 400);
    // 24-26 status page: the period line centred, the rules across the page
    setWidth(g.period, statusPage.width - 2 * g.period.left);
    setLineRight(g.line3, statusPage.width - g.line3.left);
    setLineRight(g.line8, g.line3.right());
    setLineRight(g.line4, g.line3.right());
    // 27-29 music list and its button
    setHeight(g.musicList, g.pages[1].height - g.musicList.top - 400);
    setWidth(g.musicHeader, g.musicBox.width - 100);
    g.musicButton.top = g.musicList.top + g.musicList.height - g.musicButton.height;
    // 30-32 institution box, timetable grid
    setWidth(g.institutionBox, g.pages[4].width - g.institutionBox.left - 200);
    setWidth(g.grid, statusPage.width - 2 * g.grid.left);
    setHeight(g.grid, statusPage.height - g.grid.top - 255 - 200);
    // 33-40
    setHeight(g.musicBox, statusPage.height - g.musicBox.top - 200);
    setWidth(g.displayBox, g.pages[4].width - g.displayBox.left - 200);
    setWidth(g.boardBox, g.displayBox.width);
    setHeight(g.band1, statusPage.height - 300);
    setWidth(g.band1, statusPage.width - 10);
    setWidth(g.boardHeader, g.boardBox.width);
    setWidth(g.displayHeader, g.displayBox.width);
    setLineRight(g.line2, g.boardBox.width + g.line2.left);
    return g;
}

} // namespace vd
