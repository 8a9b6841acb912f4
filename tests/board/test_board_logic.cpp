// The board's rules without a window: layout pass, exam countdowns, message, bell caption, slide effects.
#include "board/board_layout.h"
#include "board/board_texts.h"
#include "board/exam_countdown.h"
#include "board/slide_show.h"

#include <QtTest>

using namespace vd;

// Lets BoardFlags be the type of a test data column. It stands at global scope, outside the
// namespaces, and ahead of the first use in addColumn() and QFETCH.
Q_DECLARE_METATYPE(vd::BoardFlags)

namespace {
// The arguments are plain booleans told apart by position alone: MENU1 to MENU4 go to list[0] to
// list[3], then come the two exam panels.
BoardFlags flags(bool m1, bool m2, bool m3, bool m4, bool exam1, bool exam2)
{
    BoardFlags f;
    f.list[0] = m1;
    f.list[1] = m2;
    f.list[2] = m3;
    f.list[3] = m4;
    f.exam1 = exam1;
    f.exam2 = exam2;
    return f;
}
// Sizes are in twips, 15 to a pixel here: 1920 * 15 = 28800 and 1080 * 15 = 16200.
constexpr double W = 28800, H = 16200; // 1920 x 1080 pixels
} // namespace

// The tests keep no state between them; those with a _data slot run once for each row it adds.
class TestBoardLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void layoutTopBandAndBottomRow();
    void layoutKeepsHiddenPanelsHidden();
    void layoutSkipsNegativeSizes();
    void examCountdown_data();
    void examCountdown();
    void message();
    void bellCaption_data();
    void bellCaption();
    void effectPath_data();
    void effectPath();
    void slideMode_data();
    void slideMode();
    void slideOrder();
};

// Hidden panels get a rectangle too: a hidden list has height 0, and the lower list starts 50
// below the end of the upper one, so under a hidden upper list it starts at 720 + 0 + 50 = 770.
// The grid of list 1 is 700 lower than the list, 6485 - 700 = 5785. With list 1 hidden that would
// be negative, and the grid keeps 3290.
void TestBoardLogic::layout_data()
{
    QTest::addColumn<BoardFlags>("in");
    QTest::addColumn<QRectF>("list1");
    QTest::addColumn<QRectF>("list2");
    QTest::addColumn<QRectF>("list3");
    QTest::addColumn<QRectF>("list4");
    QTest::addColumn<QRectF>("exam1");
    QTest::addColumn<QRectF>("exam2");
    QTest::addColumn<QRectF>("picture");
    QTest::addColumn<double>("grid1Height");

    // Both columns: F = 16200 - 720 - 855 - 200 - 1455 = 12970, two halves of 6485; exams at H - 2410.
    QTest::newRow("all shown") << flags(true, true, true, true, true, true) << QRectF(50, 720, 3255, 6485)
                               << QRectF(50, 7255, 3255, 6485) << QRectF(25495, 720, 3255, 6485)
                               << QRectF(25495, 7255, 3255, 6485) << QRectF(25495, 13790, 3255, 1455)
                               << QRectF(50, 13790, 3255, 1455) << QRectF(3360, 720, 22075, 14475) << 5785.0;
    // List 1 alone fills its column down to 100 twips above the message (15245 - 100).
    QTest::newRow("MENU1 alone") << flags(true, false, false, false, false, false) << QRectF(50, 720, 3255, 14425)
                                 << QRectF(50, 15195, 3255, 0) << QRectF(25495, 720, 3255, 0)
                                 << QRectF(25495, 770, 3255, 0) << QRectF(25495, 15145, 3255, 1455)
                                 << QRectF(50, 15145, 3255, 1455) << QRectF(3360, 720, 25360, 14475) << 13725.0;
    // List 2 alone runs from 770 to 50 twips above the message.
    QTest::newRow("MENU2 alone") << flags(false, true, false, false, false, false) << QRectF(50, 720, 3255, 0)
                                 << QRectF(50, 770, 3255, 14425) << QRectF(25495, 720, 3255, 0)
                                 << QRectF(25495, 770, 3255, 0) << QRectF(25495, 15145, 3255, 1455)
                                 << QRectF(50, 15145, 3255, 1455) << QRectF(3360, 720, 25360, 14475) << 3290.0;
    // Without lists 1 and 2 the centre area starts at 50; exam panel 2 stays at the bottom of the left column.
    // The right column halves 14425: 7212.5 each, not rounded.
    QTest::newRow("lists 1 and 2 off, SINAV2")
        << flags(false, false, true, true, false, true) << QRectF(50, 720, 3255, 0) << QRectF(50, 770, 3255, 0)
        << QRectF(25495, 720, 3255, 7212.5) << QRectF(25495, 7982.5, 3255, 7212.5) << QRectF(25495, 15145, 3255, 1455)
        << QRectF(50, 13790, 3255, 1455) << QRectF(50, 720, 25385, 14475) << 3290.0;
    // One right-hand list alone fills its column; the centre area stops 30 twips before the column
    // (28800 - 50 - 80 - 3255 - 30 = 25385 wide from 50), so the list is never under the picture or video.
    QTest::newRow("MENU3 alone") << flags(false, false, true, false, false, false) << QRectF(50, 720, 3255, 0)
                                 << QRectF(50, 770, 3255, 0) << QRectF(25495, 720, 3255, 14425)
                                 << QRectF(25495, 15195, 3255, 0) << QRectF(25495, 15145, 3255, 1455)
                                 << QRectF(50, 15145, 3255, 1455) << QRectF(50, 720, 25385, 14475) << 3290.0;
    // List 3 has height 0, so list 4 starts at 770 and, 14425 high, ends at 15195, which is 50
    // above the message at 15245.
    QTest::newRow("MENU4 alone") << flags(false, false, false, true, false, false) << QRectF(50, 720, 3255, 0)
                                 << QRectF(50, 770, 3255, 0) << QRectF(25495, 720, 3255, 0)
                                 << QRectF(25495, 770, 3255, 14425) << QRectF(25495, 15145, 3255, 1455)
                                 << QRectF(50, 15145, 3255, 1455) << QRectF(50, 720, 25385, 14475) << 3290.0;
    // Each column has one list above one exam panel, so neither is halved. List 1 ends at 720 +
    // 12970 = 13690 and list 4 at 770 + 12970 = 13740, both above the panels at 13790. The grid is
    // 12970 - 700 = 12270 high.
    QTest::newRow("MENU1 and MENU4, both exams")
        << flags(true, false, false, true, true, true) << QRectF(50, 720, 3255, 12970) << QRectF(50, 13740, 3255, 0)
        << QRectF(25495, 720, 3255, 0) << QRectF(25495, 770, 3255, 12970) << QRectF(25495, 13790, 3255, 1455)
        << QRectF(50, 13790, 3255, 1455) << QRectF(3360, 720, 22075, 14475) << 12270.0;
    // Without lists 3 and 4 the centre area reaches 80 twips from the right edge.
    QTest::newRow("lists 3 and 4 off") << flags(true, true, false, false, true, true) << QRectF(50, 720, 3255, 6485)
                                       << QRectF(50, 7255, 3255, 6485) << QRectF(25495, 720, 3255, 0)
                                       << QRectF(25495, 770, 3255, 0) << QRectF(25495, 13790, 3255, 1455)
                                       << QRectF(50, 13790, 3255, 1455) << QRectF(3360, 720, 25360, 14475) << 5785.0;
}

// Each row starts from the designed layout, not from the result of the row before, because
// layOutBoard() carries parts of the layout it is given into the new one.
void TestBoardLogic::layout()
{
    QFETCH(BoardFlags, in);
    const BoardLayout l = layOutBoard(BoardLayout::designed(), W, H, in);
    QFETCH(QRectF, list1);
    QFETCH(QRectF, list2);
    QFETCH(QRectF, list3);
    QFETCH(QRectF, list4);
    QFETCH(QRectF, exam1);
    QFETCH(QRectF, exam2);
    QFETCH(QRectF, picture);
    QFETCH(double, grid1Height);
    QCOMPARE(l.list[0], list1);
    QCOMPARE(l.list[1], list2);
    QCOMPARE(l.list[2], list3);
    QCOMPARE(l.list[3], list4);
    QCOMPARE(l.exam1, exam1);
    QCOMPARE(l.exam2, exam2);
    QCOMPARE(l.picture, picture);
    QCOMPARE(l.grid[0].height(), grid1Height);
    // Starting from the designed layout, the panels shown are exactly those the flags ask for;
    // layoutKeepsHiddenPanelsHidden() covers a start from an earlier result.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(l.shown.list[i], in.list[i]);
    QCOMPARE(l.shown.exam1, in.exam1);
    QCOMPARE(l.shown.exam2, in.exam2);
    // The video player and the web view take the picture's rectangle: nothing in the layout may differ.
    QCOMPARE(l.bellBox, QRectF(25495, 15245, 3255, 855));
    // The bottom row is the same for every row of data. The message ends at 50 + 25395 = 25445, 50
    // before the bell box, and both end 100 above the lower edge: 15245 + 855 = 16100.
    QCOMPARE(l.message, QRectF(50, 15245, 25395, 855));
}

void TestBoardLogic::layoutTopBandAndBottomRow()
{
    const BoardLayout l = layOutBoard(BoardLayout::designed(), W, H, flags(true, true, true, true, true, true));
    // The title band takes half the width less 100: 28800 / 2 - 100 = 14300. The same rule gives
    // the 650 expected for a width of 1500 in layoutSkipsNegativeSizes().
    QCOMPARE(l.titleBand, QRectF(45, 45, 14300, 615));
    QCOMPARE(l.titleText, QRectF(120, 200, 14100, 375));
    // Starts at half the width and ends at 14400 + 14350 = 28750, 50 before the right edge.
    QCOMPARE(l.clockBand, QRectF(14400, 45, 14350, 615));
    QCOMPARE(l.dateText.left(), 14600.0);
    QCOMPARE(l.clockText.left(), W - 2770);
    QCOMPARE(l.closeButton.left(), W - 50);
    // The position is relative to list 2, which itself stands at 7255. The width leaves 120 on
    // either side, 3255 - 240 = 3015, and the height is again the list's less 700.
    QCOMPARE(l.grid[1], QRectF(120, 600, 3015, 5785));
}

// Feeds one layout into the next, as happens when a window is resized. A panel hidden in the
// layout passed in stays hidden whatever the new flags say.
void TestBoardLogic::layoutKeepsHiddenPanelsHidden()
{
    // Opened with list 1 and exam 2 off; the flags are set afterwards and the window changes size.
    const BoardLayout first = layOutBoard(BoardLayout::designed(), W, H, flags(false, true, true, true, true, false));
    QVERIFY(!first.shown.list[0]);
    // List 2 is still on, and one left-hand list is enough to keep the picture to the right of the
    // column.
    QCOMPARE(first.picture.left(), 3360.0);
    const BoardLayout second = layOutBoard(first, W, H, flags(true, true, true, true, true, true));
    QVERIFY(!second.shown.list[0]);
    QVERIFY(!second.shown.exam2);
    QVERIFY(second.shown.list[1]);
    // It is sized by the current flags all the same.
    QCOMPARE(second.list[0].height(), 6485.0);

    // The picture's left moved to 50 once stays there when a left list comes back on.
    const BoardLayout noLeft
        = layOutBoard(BoardLayout::designed(), W, H, flags(false, false, true, true, false, false));
    // The inner layout had both left lists off and so moved the picture to 50; the outer one gets
    // both lists back and leaves it there.
    QCOMPARE(layOutBoard(noLeft, W, H, flags(true, true, true, true, false, false)).picture.left(), 50.0);
}

void TestBoardLogic::layoutSkipsNegativeSizes()
{
    // 1500 x 1200 twips: widths and heights would come out negative; those steps keep what was there.
    const BoardLayout designed = BoardLayout::designed();
    // A step that would give a negative size is skipped by itself and does not stop the steps
    // after it.
    const BoardLayout l = layOutBoard(designed, 1500, 1200, flags(true, true, true, true, true, true));
    // At the full size the message is 28800 - 25395 = 3405 narrower than the window; here that
    // would be 1500 - 3405 = -1905.
    QCOMPARE(l.message.width(), designed.message.width());
    // The picture is 16200 - 14475 = 1725 lower than the window, which would give 1200 - 1725 =
    // -525.
    QCOMPARE(l.picture.height(), designed.picture.height());
    // The column would have 1200 - 720 - 855 - 200 - 1455 = -2030 to share out.
    QCOMPARE(l.list[0].height(), designed.list[0].height());
    // Steps that do not fail still run.
    QCOMPARE(l.titleBand.width(), 650.0);
    QCOMPARE(l.message.top(), 1200 - 855 - 100.0);
}

// The difference is split into whole days, rounded down, and a remainder from 00:00:00 up to
// 23:59:59 that is not negative. Past times therefore show a negative day with a positive clock.
// Input that is switched off, blank or does not parse gives two empty texts.
void TestBoardLogic::examCountdown_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("left");
    const QDateTime ten(QDate(2026, 12, 30), QTime(10, 0, 0));
    QTest::newRow("today, before the time") << true << "30.12.2026"
                                            << "12:30" << ten << "0"
                                            << "02:30:00";
    // The exam began 45 minutes ago. Rounded down that is day -1, and 24:00 - 00:45 leaves
    // 23:15:00.
    QTest::newRow("today, after the time") << true << "30.12.2026"
                                           << "09:15" << ten << "-1"
                                           << "23:15:00";
    // The next calendar day, but less than 24 hours away, so the day count is still 0.
    QTest::newRow("tomorrow 09:00 at 10:00") << true << "31.12.2026"
                                             << "09:00" << ten << "0"
                                             << "23:00:00";
    // Exactly six days: the remainder is zero and the count is not lowered to 5.
    QTest::newRow("the same second") << true << "05.01.2027"
                                     << "10:00:00" << ten << "6"
                                     << "00:00:00";
    // Only 1.1 seconds are left, yet 2 are expected: the fraction of the current second does not
    // count, so 10:00:00 - 09:59:58 = 2.
    QTest::newRow("seconds count") << true << "30.12.2026"
                                   << "10:00" << QDateTime(QDate(2026, 12, 30), QTime(9, 59, 58, 900)) << "0"
                                   << "00:00:02";
    // Ten days and one hour ago: rounded down to -11 days, with 24 - 1 = 23 hours left over.
    QTest::newRow("long past") << true << "20.12.2026"
                               << "09:00" << ten << "-11"
                               << "23:00:00";
    // Year-first dates are accepted as well, and blanks around date and time are ignored.
    QTest::newRow("ISO date, blanks around") << true << " 2027-06-20 "
                                             << " 10:15 " << ten << "172"
                                             << "00:15:00";
    // A two-digit year is this century's: "15.06.27" is 15 June 2027, 167 days ahead, not 1927.
    QTest::newRow("two-digit year") << true << "15.06.27"
                                    << "09:30" << ten << "166"
                                    << "23:30:00";
    // The day comes first with slashes too: 2 January is 3 days ahead, whereas 1 February would be
    // 33.
    QTest::newRow("two-digit year, slashes") << true << "02/01/27"
                                             << "10:00" << ten << "3"
                                             << "00:00:00";
    // The year 00 is 2000. The time of day equals the current one, so the result is a whole number
    // of days.
    QTest::newRow("two-digit year 00") << true << "1.1.00"
                                       << "10:00" << ten << "-9860"
                                       << "00:00:00";
    // Two days less 55 minutes, hence 1 day and 23:05:00.
    QTest::newRow("one-digit parts") << true << "1.1.2027"
                                     << "9:05" << ten << "1"
                                     << "23:05:00";
    // A time of blanks counts as empty; the countdown does not fall back on midnight.
    QTest::newRow("empty time") << true << "31.12.2026"
                                << "  " << ten << ""
                                << "";
    QTest::newRow("empty date") << true << ""
                                << "09:00" << ten << ""
                                << "";
    QTest::newRow("switched off") << false << "31.12.2026"
                                  << "09:00" << ten << ""
                                  << "";
    // 31 February has the right form but is no calendar date; it is refused and not carried over
    // into March.
    QTest::newRow("date that does not parse") << true << "31.02.2027"
                                              << "09:00" << ten << ""
                                              << "";
    QTest::newRow("words for a date") << true << "yarın"
                                      << "09:00" << ten << ""
                                      << "";
    QTest::newRow("time that does not parse") << true << "31.12.2026"
                                              << "25:00" << ten << ""
                                              << "";
}

void TestBoardLogic::examCountdown()
{
    QFETCH(bool, enabled);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDateTime, now);
    // The vd:: is needed: inside this slot the plain name means the slot itself, which hides the
    // free function.
    const ExamCountdown c = vd::examCountdown(enabled, date, time, now);
    QTEST(c.days, "days");
    QTEST(c.time, "left");
}

void TestBoardLogic::message()
{
    // Carriage returns become blanks; the line feed stays.
    QCOMPARE(boardMessage(QStringLiteral("İlk satır\r\nİkinci")), QStringLiteral("İlk satır \nİkinci"));
    // The first character moves to the end. With one character or none there is nothing to move,
    // and the text must come back as it was.
    QCOMPARE(rotateMessage(QStringLiteral("Şubat")), QStringLiteral("ubatŞ"));
    QCOMPARE(rotateMessage(QStringLiteral("ğ")), QStringLiteral("ğ"));
    QCOMPARE(rotateMessage(QString()), QString());
    // A full turn gives the text back.
    QString text = QStringLiteral("Hoş geldiniz ");
    // A rotation keeps the length, so the limit stays at 13 and the loop makes one full turn.
    for (int i = 0; i < text.size(); ++i)
        text = rotateMessage(text);
    QCOMPARE(text, QStringLiteral("Hoş geldiniz "));
}

void TestBoardLogic::bellCaption_data()
{
    // A plain int holds the kind, so that "no bell" fits in the same column as -1.
    QTest::addColumn<int>("next"); // a BellKind, -1 for none
    QTest::addColumn<QString>("caption");
    QTest::newRow("student") << int(BellKind::Student) << "Derse Giriş Ziline Kalan Süre";
    QTest::newRow("teacher") << int(BellKind::Teacher) << "Öğretmen Ziline Kalan Süre";
    QTest::newRow("exit") << int(BellKind::Exit) << "Dersten Çıkış Ziline Kalan Süre";
    QTest::newRow("none") << -1 << "";
}

void TestBoardLogic::bellCaption()
{
    QFETCH(int, next);
    // Turns -1 into an empty optional and any other number into its BellKind.
    QTEST(bellStatusCaption(next < 0 ? std::nullopt : std::optional(BellKind(next))), "caption");
}

// The number of moves is the distance divided by the step, rounded down, plus one, because the
// starting position counts as well.
void TestBoardLogic::effectPath_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("step");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<int>("moves");
    const QRectF r(3360, 720, 22075, 14475);
    // Starts at x = 22075, the picture's width, and runs to its left at 3360: 18715 / 100 =
    // 187.15, so 187 + 1 = 188 moves.
    QTest::newRow("1 from the right") << 1 << r << 100.0 << QPointF(22075, 720) << 188;
    // The mirror image of effect 1: it starts the same 18715 to the left of the goal, 3360 - 18715
    // = -15355.
    QTest::newRow("2 from the left") << 2 << r << 100.0 << QPointF(-15355, 720) << 188;
    // Starts at y = 14475, the picture's height, and runs up to 720: 13755 / 100 = 137.55, so 138
    // moves.
    QTest::newRow("3 from below") << 3 << r << 100.0 << QPointF(3360, 14475) << 138;
    QTest::newRow("4 from above") << 4 << r << 100.0 << QPointF(3360, -13035) << 138;
    // The vertical distance sets the number of moves, 138 as in effects 3 and 4, though x has only
    // 11835 - 3360 = 8475 to go.
    QTest::newRow("5 diagonal") << 5 << r << 100.0 << QPointF(11835, 14475) << 138;
    // The step may be less than one twip. The division comes out even, 13755 / 0.5 = 27510, and
    // the starting position makes it 27511.
    QTest::newRow("fractional step") << 3 << r << 0.5 << QPointF(3360, 14475) << 27511;
    // A picture narrower than its left: the range is empty, only the end position is set.
    QTest::newRow("empty range") << 1 << QRectF(3360, 720, 2000, 500) << 100.0 << QPointF(3360, 720) << 0;
}

void TestBoardLogic::effectPath()
{
    QFETCH(int, effect);
    QFETCH(QRectF, rect);
    QFETCH(double, step);
    const SlideEffectPath p = slideEffectPath(effect, rect, step);
    QTEST(p.start, "start");
    QTEST(p.moves, "moves");
    // Whatever the effect, the picture ends at its own place in the layout.
    QCOMPARE(p.end, rect.topLeft());
}

// The last character alone decides: a slash or backslash means a folder. Nothing is trimmed, so a
// blank after the slash turns the text into a file name. The prefix matters only in folder rows.
void TestBoardLogic::slideMode_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("slash") << "/srv/pano/" << true << "/srv/pano/";
    QTest::newRow("backslash") << "/srv/pano\\" << true << "/srv/pano/";
    QTest::newRow("blank at the end") << "/srv/pano/ " << false << "";
    QTest::newRow("blank at the start") << " /srv/pano/" << false << "";
    QTest::newRow("one file") << "/srv/pano/afis.jpg" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestBoardLogic::slideMode()
{
    QFETCH(QString, location);
    QFETCH(bool, folder);
    QCOMPARE(SlideShow::isFolderMode(location), folder);
    SlideShow show;
    const SlideShow::Step step = show.tick(location, 100);
    if (folder) {
        // The index still moves from -1 to 0, although there is no picture to show yet.
        QCOMPARE(step.kind, SlideShow::Step::Nothing); // no list read yet
        QCOMPARE(show.index(), 0);
        QTEST(SlideShow::folderPath(location), "prefix");
    } else {
        // The whole text names one file; no index moves, no effect runs.
        QCOMPARE(step.kind, SlideShow::Step::Single);
        QCOMPARE(step.path, location);
        // The speed passed in is 100, so it is the single file, not a speed of 0, that keeps the
        // effect off.
        QCOMPARE(step.effect, 0);
        QCOMPARE(show.index(), -1);
        QCOMPARE(show.effect(), 0);
    }
}

void TestBoardLogic::slideOrder()
{
    QTemporaryDir dir;
    // Created out of order, so that the sorting shows. The files are empty, which is enough
    // because the list is made from names and not from picture content.
    for (const char* name : { "c.png", "A.jpg", "b.gif", ".gizli.png" }) {
        QFile f(dir.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A subfolder must not appear among the pictures.
    QVERIFY(QDir(dir.path()).mkdir("alt"));
    SlideShow show;
    QVERIFY(show.readFolder(dir.path() + "/"));
    // Files only, hidden ones excepted, by name.
    QCOMPARE(show.names(), QStringList({ "A.jpg", "b.gif", "c.png" }));
    QStringList paths;
    QList<int> effects;
    for (int i = 0; i < 7; ++i) {
        // Six ticks run with an effect and the seventh with speed 0. The three names repeat from
        // the fourth tick on, while the five effects repeat from the sixth, so the two cycles run
        // independently.
        const SlideShow::Step step = show.tick(dir.path() + "/", i < 6 ? 0.5 : 0);
        paths << QFileInfo(step.path).fileName();
        effects << step.effect;
    }
    QCOMPARE(paths, QStringList({ "A.jpg", "b.gif", "c.png", "A.jpg", "b.gif", "c.png", "A.jpg" }));
    // At speed 0 the picture still changes but the step carries effect 0; the stored effect is not
    // advanced from 1.
    QCOMPARE(effects, QList<int>({ 1, 2, 3, 4, 5, 1, 0 }));
    QCOMPARE(show.effect(), 1); // RESIM_HIZI 0 left it
    // A folder that cannot be read keeps the list; a new window starts again at -1 and 0.
    QVERIFY(!show.readFolder(dir.path() + "/yok/"));
    // A failed read does not empty the list, so the show can go on with the names it had.
    QCOMPARE(show.names().size(), 3);
    show.reset();
    QCOMPARE(show.index(), -1);
    QCOMPARE(show.effect(), 0);
}

// Runs with a QCoreApplication and needs no display, so nothing tested here may create a widget.
QTEST_GUILESS_MAIN(TestBoardLogic)
#include "test_board_logic.moc"
