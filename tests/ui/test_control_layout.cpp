/*
 * Checks the arithmetic that places the control window's parts and the tracking that turns mouse
 * moves into window moves, both as plain calculations with no window shown. The layout tests pass
 * an outer size in twips and a starting geometry to layoutControlWindow and compare the geometry
 * it returns, either with figures from a table or with relations between its boxes. The starting
 * geometry matters, because a size that would come out negative is taken from it instead. The drag
 * test feeds a row of button states and positions to one WindowDrag and adds up the moves it
 * reports.
 */
#include "ui/common/window_drag.h"
#include "ui/control/control_layout.h"

#include <QtTest>

using namespace vd;

// Makes the type known to QVariant, so that it can be a column of the data table and be read back
// with QFETCH. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(vd::TwipsBox)

class TestControlLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data();
    void sizes();
    void tooSmallKeepsPreviousSizes();
    void pageChildrenFollowThePages();
    void drag_data();
    void drag();
};

// Outer size -> what the rules give. Values are twips.
void TestControlLayout::sizes_data()
{
    // Column names and types are matched at run time: each must agree exactly with the QTEST or
    // QFETCH that reads it, or the test fails rather than the build.
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("closeLeft");
    QTest::addColumn<int>("maximiseLeft");
    QTest::addColumn<int>("minimiseLeft");
    QTest::addColumn<int>("statusTop");
    QTest::addColumn<int>("institutionWidth");
    QTest::addColumn<TwipsBox>("page");
    QTest::addColumn<TwipsBox>("strip");
    QTest::addColumn<int>("columnHeight");
    QTest::addColumn<int>("statusLineWidth");

    // Even at the design size the rules recompute: the institution name gets 15000 - 5025 = 9975,
    // not the 10095 of the design geometry, which the too-small row below keeps.
    QTest::newRow("design 15000 x 10245")
        << 15000 << 10245 << 14085 << 13470 << 12855 << 9130 << 9975 << TwipsBox { 2760, 720, 11890, 7570 }
        << TwipsBox { 2760, 8390, 11890, 690 } << 8485 << 4400;
    // 1920 x 1080 pixels
    QTest::newRow("maximised 28800 x 16200")
        << 28800 << 16200 << 27885 << 27270 << 26655 << 15085 << 23775 << TwipsBox { 2760, 720, 25690, 13525 }
        << TwipsBox { 2760, 14345, 25690, 690 } << 14440 << 18200;
    // Too small: every negative size is refused and the design one stays; positions still follow.
    QTest::newRow("too small 3000 x 1500")
        << 3000 << 1500 << 2085 << 1470 << 855 << 385 << 10095 << TwipsBox { 2760, 720, 11890, 7570 }
        << TwipsBox { 2760, -355, 11890, 690 } << 8485 << 4400;
}

// Every row starts from the design geometry, so no row depends on the sizes an earlier one left.
void TestControlLayout::sizes()
{
    QFETCH(int, W);
    QFETCH(int, H);
    const ControlGeometry g = layoutControlWindow(W, H, ControlGeometry::design());
    QTEST(g.close.left, "closeLeft");
    QTEST(g.maximise.left, "maximiseLeft");
    QTEST(g.minimise.left, "minimiseLeft");
    QTEST(g.statusBand.top, "statusTop");
    QTEST(g.institutionName.width, "institutionWidth");
    // Fetched rather than compared with QTEST, since one expected box serves all the pages and the
    // checks further down derive from it.
    QFETCH(TwipsBox, page);
    QFETCH(TwipsBox, strip);
    for (const TwipsBox& p : g.pages)
        QCOMPARE(p, page);
    QCOMPARE(g.playerStrip, strip);
    QCOMPARE(g.header.width, W);
    QCOMPARE(g.statusBand.width, W);
    QCOMPARE(g.statusBandBackground.width, W);
    QTEST(g.leftColumn.height, "columnHeight");
    // The update button and the version text at the column's bottom.
    QCOMPARE(g.version.bottom(), g.leftColumn.height - 90);
    QCOMPARE(g.updateButton.bottom(), g.version.top - 60);
    QCOMPARE(g.playerStatus.top, strip.top + 150);
    QTEST(g.playerStatus.width, "statusLineWidth");
    // The status page's background fills the page below its caption bar.
    QCOMPARE(g.band1.height, page.height - 300);
    QCOMPARE(g.band1.width, page.width - 10);
    // The period line is centred, the rules end where Line3 does.
    QCOMPARE(g.period.left + g.period.width, page.width - g.period.left);
    QCOMPARE(g.line3.right(), page.width - g.line3.left);
    QCOMPARE(g.line8.right(), g.line3.right());
    QCOMPARE(g.line4.right(), g.line3.right());
}

void TestControlLayout::tooSmallKeepsPreviousSizes()
{
    // Laid out once first, so that the name's width is 9975 and not the design's 10095; a fallback
    // to the design values would then show up below.
    const ControlGeometry before = layoutControlWindow(15000, 10245, ControlGeometry::design());
    // Everything comes out negative in a window this small: each such step is skipped.
    const ControlGeometry g = layoutControlWindow(3000, 1500, before);
    QCOMPARE(g.close.left, 3000 - 615 - 300);
    QCOMPARE(g.minimise.left, 3000 - 300 - 3 * 615);
    QCOMPARE(g.leftColumn.height, before.leftColumn.height);
    QCOMPARE(g.playerStrip.top, 1500 - 690 - 615 - 550); // a position may be negative
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(g.pages[i].height, before.pages[i].height);
        QCOMPARE(g.pages[i].width, before.pages[i].width);
    }
    QCOMPARE(g.institutionName.width, before.institutionName.width);
    QCOMPARE(g.playerStatus.width, before.playerStatus.width);
    QCOMPARE(g.header.width, 3000); // not negative: taken

    // Only the negative one of two rules on the same element is skipped.
    const ControlGeometry narrow = layoutControlWindow(3000, 10245, before);
    // The height follows the window, 10245 - 2675 = 7570, while the width would be 3000 - 3110 =
    // -110 and is kept.
    QCOMPARE(narrow.pages[0].height, 7570);
    QCOMPARE(narrow.pages[0].width, before.pages[0].width);
}

void TestControlLayout::pageChildrenFollowThePages()
{
    const ControlGeometry g = layoutControlWindow(21000, 12000, ControlGeometry::design());
    const TwipsBox& page = g.pages[0];
    QCOMPARE(page.width, 21000 - 2760 - 350);
    QCOMPARE(g.musicList.height, g.pages[1].height - g.musicList.top - 400);
    QCOMPARE(g.musicButton.bottom(), g.musicList.bottom());
    QCOMPARE(g.musicHeader.width, g.musicBox.width - 100);
    QCOMPARE(g.musicBox.height, page.height - g.musicBox.top - 200);
    QCOMPARE(g.grid.width, page.width - 2 * g.grid.left);
    // The grid ends 455 twips above the page's bottom, wherever its top is.
    QCOMPARE(g.grid.height, page.height - g.grid.top - 255 - 200);
    QCOMPARE(g.institutionBox.right(), g.pages[4].width - 200);
    QCOMPARE(g.displayBox.right(), g.pages[4].width - 200);
    QCOMPARE(g.boardBox.width, g.displayBox.width);
    QCOMPARE(g.boardHeader.width, g.boardBox.width);
    QCOMPARE(g.displayHeader.width, g.displayBox.width);
    QCOMPARE(g.line2.right(), g.boardBox.width + g.line2.left);
}

void TestControlLayout::drag_data()
{
    // Moves as (buttons, x, y) in twips; the expected total movement of the window.
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QList<QPoint>>("positions");
    QTest::addColumn<QPoint>("moved");

    const int L = Qt::LeftButton, R = Qt::RightButton, N = Qt::NoButton;
    // Each move is measured from the grab point, not from the previous position, as the window
    // travels with the mouse: (150, 150) and then (300, 0) add up to (450, 150).
    QTest::newRow("left drags; the first move only grabs")
        << QList<int> { L, L, L } << QList<QPoint> { { 300, 150 }, { 450, 300 }, { 600, 150 } } << QPoint(450, 150);
    QTest::newRow("right never moves") << QList<int> { R, R, R }
                                       << QList<QPoint> { { 300, 150 }, { 900, 600 }, { 1500, 900 } } << QPoint();
    QTest::newRow("both buttons never move")
        << QList<int> { L | R, L | R } << QList<QPoint> { { 300, 150 }, { 900, 600 } } << QPoint();
    // The grab point outlives the held move: 450 - 300 = 150.
    QTest::newRow("right added mid-drag holds, left alone goes on")
        << QList<int> { L, L | R, L } << QList<QPoint> { { 300, 150 }, { 900, 900 }, { 450, 150 } } << QPoint(150, 0);
    // The release drops the old grab point, so the jump to 3000 counts for nothing: (30, 0) + (30,
    // 60) = (60, 60).
    QTest::newRow("release then a new press grabs afresh")
        << QList<int> { L, L, N, L, L }
        << QList<QPoint> { { 300, 150 }, { 330, 150 }, { 3000, 300 }, { 3000, 300 }, { 3030, 360 } } << QPoint(60, 60);
}

void TestControlLayout::drag()
{
    QFETCH(QList<int>, buttons);
    QFETCH(QList<QPoint>, positions);
    WindowDrag d;
    QPoint total;
    // A move that only grabs, or is held, yields no value and adds nothing.
    for (int i = 0; i < buttons.size(); ++i)
        if (const auto m = d.mouseMoved(Qt::MouseButtons(buttons[i]), positions[i]))
            total += *m;
    QTEST(total, "moved");
}

// No application object is created, which is enough for pure calculation; a test that builds a
// widget would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestControlLayout)
#include "test_control_layout.moc"
