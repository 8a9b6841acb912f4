/*
 * Checks the small display window at two levels: first the pure arithmetic in twips that places
 * the three lines, then the real widget built on it. The layout tests feed fixed sizes to
 * layoutDisplayScreen and pass its result through vd::keepInside, which presses the stack when it
 * runs past the window's height. The widget tests chain StatusTexts, SchoolDayView and the window,
 * so a text set in the first ends up in a label of the last. They convert the same twips to pixels
 * to compare geometry, and they need a display where the window can be exposed and maximised.
 */
#include "board/display_layout.h"
#include "core/status_texts.h"
#include "core/twips.h"
#include "session/school_day_view.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace vd;

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names must stay paired.
class TestDisplayScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void keepInside_data();
    void keepInside();
    void windowIsPlainAndInTheCorner();
    void fullScreenAndBackToTheCorner();
    void openTakesTheLookFromTheSettings_data();
    void openTakesTheLookFromTheSettings();
    void textsArriveWhileHidden();
    void longTextsFitTheSmallWindow_data();
    void longTextsFitTheSmallWindow();
};

void TestDisplayScreen::layout_data()
{
    // QFETCH finds a column by this name and by its exact type, so a change here must be repeated
    // in layout().
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<bool>("normal");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<double>>("points");

    // Label1 covers 200..1011; Label2 pushed to 1211 (height 595); Label3 to 2006, below the edge.
    QTest::newRow("normal 3705 x 1785") << 3705 << 1785 << true << QList<int> { 200, 1211, 2006 }
                                        << QList<int> { 811, 595, 595 } << QList<double> { 18.525, 18.525, 14.82 };
    // A height of 16200 gives 16200 / 2.2 = 7364 for the heading and 16200 / 3 = 5400 for the
    // other two, with 200 between them. The fonts follow the width: 28800 / 200 = 144 and 28800 /
    // 250 = 115.2.
    QTest::newRow("maximised 28800 x 16200")
        << 28800 << 16200 << false << QList<int> { 200, 200 + 7364 + 200, 200 + 7364 + 200 + 5400 + 200 }
        << QList<int> { 7364, 5400, 5400 } << QList<double> { 144, 144, 115.2 };
}

void TestDisplayScreen::layout()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(bool, normal);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heights);
    QFETCH(QList<double>, points);
    // The last two arguments are the screen, the same for both rows; the corner position below is
    // worked out from them.
    const DisplayLayout l = layoutDisplayScreen(W, H, normal, 28800, 16200);
    const DisplayLayout::Line lines[] = { l.heading, l.time, l.info };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].left, 0);
        QCOMPARE(lines[i].width, W);
        QCOMPARE(lines[i].top, tops[i]);
        QCOMPARE(lines[i].height, heights[i]);
        QVERIFY2(qAbs(lines[i].points - points[i]) < 1e-9, qPrintable(QString::number(lines[i].points)));
    }
    QCOMPARE(l.buttonLeft, W - DisplayButtonSize - 50);
    // Only the normal state goes to the corner: 100 from the right, 600 above the bottom.
    QCOMPARE(l.windowLeft.has_value(), normal);
    // The optionals hold a value only in the normal state, so they are read only there: left 28800
    // - 3705 - 100 = 24995, top 16200 - 1785 - 600 = 13815.
    if (normal) {
        QCOMPARE(*l.windowLeft, 28800 - 3705 - 100);
        QCOMPARE(*l.windowTop, 16200 - 1785 - 600);
    }
}

void TestDisplayScreen::keepInside_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<QList<int>>("heights");
    // The small window: the stack ends at 2601, pressed by 1785 / 2601.
    QTest::newRow("normal 3705 x 1785") << 3705 << 1785 << QList<int> { 137, 831, 1377 }
                                        << QList<int> { 556, 408, 408 };
    // Maximised on 1366 x 768: the rules end the stack at 13516, below the screen's 11520.
    QTest::newRow("maximised 20490 x 11520")
        << 20490 << 11520 << QList<int> { 170, 4804, 8247 } << QList<int> { 4463, 3272, 3273 };
}

// The expected numbers fit tops rounded to the nearest twip and bottoms rounded down, the height
// being the difference. For the small heading, 200 * 1785 / 2601 = 137.25 gives 137 and 1011 *
// 1785 / 2601 = 693.8 gives 693, so the height is 556. Scaling the height by itself and rounding
// would give 557 and fail here.
void TestDisplayScreen::keepInside()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(QList<int>, tops);
    QFETCH(QList<int>, heights);
    const DisplayLayout before = layoutDisplayScreen(W, H, W == 3705, 28800, 16200);
    // The vd:: is needed: inside this class the plain name finds the test slot, which takes no
    // arguments.
    const DisplayLayout l = vd::keepInside(before, H);
    const DisplayLayout::Line lines[] = { l.heading, l.time, l.info };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(lines[i].top, tops[i]);
        QCOMPARE(lines[i].height, heights[i]);
        QCOMPARE(lines[i].width, W);
    }
    QVERIFY(l.heading.top + l.heading.height < l.time.top);
    QVERIFY(l.time.top + l.time.height < l.info.top);
    // The pressed stack fills the window exactly: 1377 + 408 = 1785 and 8247 + 3273 = 11520.
    QCOMPARE(l.info.top + l.info.height, H);
    QCOMPARE(l.time.points, before.time.points); // the width sets the fonts
    // A stack that ends inside the window stays as it is.
    const DisplayLayout inside = vd::keepInside(before, before.info.top + before.info.height + 1);
    QCOMPARE(inside.info.top, before.info.top);
    QCOMPARE(inside.heading.height, before.heading.height);
}

void TestDisplayScreen::windowIsPlainAndInTheCorner()
{
    // The declaration order matters: the view holds a pointer to status and the window one to the
    // view, and locals are destroyed in reverse, so the window goes first.
    StatusTexts status;
    SchoolDayView day({ &status });
    FrmDorvanta_TamEkran w(&day);
    const Qt::WindowFlags f = w.windowFlags();
    QVERIFY(f & Qt::FramelessWindowHint);
    QVERIFY(!(f & Qt::WindowStaysOnTopHint));
    // The window type is a value under the mask, not a single flag. Qt::Tool shares bits with
    // other types, so a plain f & Qt::Tool would also be true for an ordinary window.
    QCOMPARE(f & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry
    QCOMPARE(w.windowTitle(), QStringLiteral("Tam Ekran"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect screen = w.screen()->geometry();
    QCOMPARE(w.size(), QSize(toPx(3705), toPx(1785)));
    // The screen's own origin is added because it need not be 0,0 with several monitors.
    QCOMPARE(w.x(), screen.x() + toPx(toTwips(screen.width()) - 3705 - 100));
    QCOMPARE(w.y(), screen.y() + toPx(toTwips(screen.height()) - 1785 - 600));
    // The stack the rules make (200..1011, 1211..1806, 2006..2601) pressed into the window's 1785 twips:
    // the information line shows in the small window too.
    QCOMPARE(w.heading()->geometry(), QRect(0, toPx(137), w.width(), toPx(556)));
    QCOMPARE(w.time()->y(), toPx(831));
    QCOMPARE(w.info()->y(), toPx(1377));
    QVERIFY(w.info()->geometry().bottom() < w.height());
    for (QLabel* line : { w.heading(), w.time(), w.info() }) {
        // Fonts from the width (at most 18.5 pt here), smaller where the line is lower than the font.
        QVERIFY(line->font().pointSizeF() <= 18.525 + 1e-6);
        QVERIFY2(line->fontMetrics().height() <= line->height(), qPrintable(line->objectName()));
    }
    // The position starts from the real pixel width turned back into twips, so the expected value
    // goes through the same rounding as the widget's size.
    QCOMPARE(w.toggleButton()->x(), toPx(toTwips(w.width()) - DisplayButtonSize - 50));
    QCOMPARE(w.toggleButton()->y(), 0);
}

void TestDisplayScreen::fullScreenAndBackToTheCorner()
{
    StatusTexts status;
    SchoolDayView day({ &status });
    FrmDorvanta_TamEkran w(&day);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QPoint corner = w.pos();
    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QTRY_VERIFY(w.isMaximized());
    // The maximised state can be reported before the new size arrives, so the width is waited for
    // separately; the fonts below depend on it.
    QTRY_VERIFY(w.width() > toPx(3705));
    // Full screen leaves room for the unreduced fonts: a width of 1920 pixels is 28800 twips,
    // hence 144 pt here and 115.2 pt for the information line.
    QVERIFY(qAbs(w.time()->font().pointSizeF() - toTwips(w.width()) / 200.0) < 0.01);
    QVERIFY(qAbs(w.info()->font().pointSizeF() - toTwips(w.width()) / 250.0) < 0.01);
    // all three lines now show
    QVERIFY(w.info()->y() + w.info()->fontMetrics().height() <= w.height());

    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.isMaximized());
    QTRY_COMPARE(w.size(), QSize(toPx(3705), toPx(1785)));
    QCOMPARE(w.pos(), corner);

    // Moved away by hand, a return from maximised still goes back to the corner.
    w.move(10, 10);
    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QTRY_VERIFY(w.isMaximized());
    QTest::mouseClick(w.toggleButton(), Qt::LeftButton);
    QTRY_VERIFY(!w.isMaximized());
    QTRY_COMPARE(w.pos(), corner);
}

void TestDisplayScreen::openTakesTheLookFromTheSettings_data()
{
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("fore");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QColor>("backColour");
    QTest::addColumn<QColor>("foreColour");
    QTest::addColumn<QString>("family");

    // Colour numbers carry red in the lowest byte: 4531747 is 0x452623, so red 0x23, green 0x26,
    // blue 0x45, and 65535 is red and green at 255, which is yellow. The blanks around the font
    // name must be trimmed.
    QTest::newRow("colour numbers and a font with blanks")
        << "4531747"
        << "65535"
        << "  DejaVu Serif " << QColor(0x23, 0x26, 0x45) << QColor(255, 255, 0) << "DejaVu Serif";
    QTest::newRow("texts without a number are black, blank font keeps Arial")
        << "mavi"
        << ""
        << "   " << QColor(0, 0, 0) << QColor(0, 0, 0) << "Arial";
}

void TestDisplayScreen::openTakesTheLookFromTheSettings()
{
    QFETCH(QString, back);
    QFETCH(QString, fore);
    QFETCH(QString, font);
    QFETCH(QColor, backColour);
    QFETCH(QColor, foreColour);
    QFETCH(QString, family);

    test::TestDataFolder data;
    Database db(data.folder().database());
    SettingsModel settings;
    // The settings are loaded from the file first, and the three values under test are then set
    // over them.
    QVERIFY(settings.load(db));
    settings.setText(QStringLiteral("ZEMIN_RENK"), back);
    settings.setText(QStringLiteral("UST_RENK"), fore);
    settings.setText(QStringLiteral("FONT"), font);

    StatusTexts status;

    SchoolDayView day({ &status });
    FrmDorvanta_TamEkran w(&day);
    w.openWith(settings);
    QVERIFY(w.isVisible());
    QCOMPARE(w.palette().color(QPalette::Window), backColour);
    QCOMPARE(w.toggleButton()->palette().color(QPalette::Button), backColour);
    for (QLabel* l : { w.heading(), w.time(), w.info() }) {
        QCOMPARE(l->palette().color(QPalette::WindowText), foreColour);
        QCOMPARE(l->font().family(), family);
    }
    // The look is taken at opening only.
    settings.setText(QStringLiteral("ZEMIN_RENK"), QStringLiteral("255"));
    QCOMPARE(w.palette().color(QPalette::Window), backColour);
    // The palette only says what should be drawn; a pixel near the lower edge of the rendered
    // window shows that the background really is painted so.
    const QImage shot = w.grab().toImage();
    QCOMPARE(shot.pixelColor(w.width() / 2, w.height() - 2), backColour);
}

void TestDisplayScreen::textsArriveWhileHidden()
{
    StatusTexts status;
    SchoolDayView day({ &status });
    FrmDorvanta_TamEkran w(&day);
    // The status text parts its lines with \r, while the label must hold \n to break there. The
    // window is never shown, so the texts must arrive without a show event.
    status.setText(StatusTexts::DisplayHeading, QStringLiteral("Derse Giriş Ziline\rKalan Süre:"));
    status.setText(StatusTexts::DisplayTime, QStringLiteral("00:04:59"));
    status.setText(StatusTexts::DisplayInfo, QStringLiteral("1.Tenefüs"));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.heading()->text(), QStringLiteral("Derse Giriş Ziline\nKalan Süre:"));
    QCOMPARE(w.time()->text(), QStringLiteral("00:04:59"));
    QCOMPARE(w.info()->text(), QStringLiteral("1.Tenefüs"));
}

void TestDisplayScreen::longTextsFitTheSmallWindow_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("info");
    QTest::newRow("student") << "Derse Giriş Ziline\rKalan Süre:"
                             << "10.Tenefüs";
    QTest::newRow("exit") << "Dersten Çıkış Ziline\rKalan Süre:"
                          << "Serbest Zaman";
    QTest::newRow("message") << ""
                             << "Yarın okulumuzda veli toplantısı yapılacaktır";
}

void TestDisplayScreen::longTextsFitTheSmallWindow()
{
    QFETCH(QString, heading);
    QFETCH(QString, info);
    StatusTexts status;
    SchoolDayView day({ &status });
    FrmDorvanta_TamEkran w(&day);
    w.show();
    // The texts are set after the window is exposed, so the fonts must be fitted again when a text
    // changes and not only on show or resize.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    status.setText(StatusTexts::DisplayHeading, heading);
    status.setText(StatusTexts::DisplayInfo, info);
    const QToolButton* button = w.findChild<QToolButton*>();
    QVERIFY(button);
    for (const QLabel* label : { w.heading(), w.info() }) {
        const QFontMetricsF metrics(label->font());
        // Each line is measured alone, as the label's width limits the longest line and not the
        // whole text.
        for (const QString& line : label->text().split(u'\n')) {
            // Half the free space lies on either side of a centred line, so its right edge is at
            // (label width + text width) / 2: 213.5 for a text of 180 in a label of 247. The
            // button check below allows one pixel for rounding and skips the empty heading of the
            // message row.
            const double width = metrics.horizontalAdvance(line);
            QVERIFY2(width <= label->width(), qPrintable(line));
            // Centred, the line keeps clear of the full-screen button where the button lies over the label.
            if (label == w.heading() && button->geometry().intersects(label->geometry()) && !line.isEmpty())
                QVERIFY2(label->x() + (label->width() + width) / 2 <= button->x() + 1, qPrintable(line));
        }
    }
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDisplayScreen)
#include "test_display_screen.moc"
