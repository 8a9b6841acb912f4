// The control window's shell on the real window (offscreen): pages, window buttons, the drag by
// the header band, the general settings page's rules, the display screen button and the general theme.
#include "control_window.h"
#include "fakes.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "core/twips.h"
#include "schedule/day_table_model.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "theme/theme_row.h"
#include "ui/common/gradient_band.h"
#include "ui/common/menu_button.h"
#include "ui/common/page_frame.h"
#include "ui/common/rule_line.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"
#include "ui/timetable/timetable_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace vd;
using namespace vd::test;

namespace {

// The control window, shown; `sql` runs on the database before it opens.
struct Window : ControlWindow {
    explicit Window(const QStringList& sql = {}) { open({ .show = true }, sql); }
};

// Entry i here opens entry i of pageFrames, so the two lists must keep the same order;
// ButtonOffice37, for one, belongs to FrameXp22.
const QStringList pageButtons { control_names::ButtonOffice1, control_names::ButtonOffice7,
    control_names::ButtonOffice8, control_names::ButtonOffice37, control_names::ButtonOffice38 };
const QStringList pageFrames { control_names::FrameXp1, control_names::FrameXp2, control_names::FrameXp3,
    control_names::FrameXp22, control_names::FrameXp5 };

// Closes the next dialog of type T from a timer, with `accept` and after `prepare`.
template <typename T> void answerDialog(bool accept, std::function<void(T*)> prepare = {})
{
    // The lambda captures by value and is copied into each timer, so the count sits behind a
    // shared pointer; otherwise each copy would count down on its own.
    auto tries = std::make_shared<int>(100);
    // The function sits behind a pointer because the lambda has to name itself to be scheduled
    // again.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        T* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<T*>(w); c && c->isVisible())
                d = c;
        if (!d) {
            // Up to 100 looks, 30 ms apart, make about three seconds; after that the helper gives
            // up without a word and the dialog is not answered.
            if (--*tries > 0)
                QTimer::singleShot(30, qApp, *poll);
            return;
        }
        // Runs on the visible dialog, before it closes, so that what is chosen here is what
        // accept() delivers or reject() throws away.
        if (prepare)
            prepare(d);
        accept ? d->accept() : d->reject();
    };
    // Call this before the click that opens the dialog: the click comes back only when the dialog
    // has closed, so the timer has to be waiting already and fires inside the dialog's own event
    // loop.
    QTimer::singleShot(30, qApp, *poll);
}

} // namespace

// Each test opens its own Window, so its starting state comes from the fixture and the SQL handed
// over, not from the test before. A function ending in _data fills the table over which its
// partner runs, once per row.
class TestControlWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void menuColumnInOrder();
    void pageButtonsShowOnePage();
    void windowButtons();
    void designLayoutOnTheWindow();
    void otherPagesFollowTheWindow();
    void updateButtonAtTheColumnBottom_data();
    void updateButtonAtTheColumnBottom();
    void rulesKeepTheirPlaces();
    void nextBellKindUnderItsTime();
    void timetablePageStartsOnToday_data();
    void timetablePageStartsOnToday();
    void dragByHeader_data();
    void dragByHeader();
    void listTitleCaptions_data();
    void listTitleCaptions();
    void slidesAndVideoExcludeEachOther_data();
    void slidesAndVideoExcludeEachOther();
    void institutionNameFollowsEachKeystroke();
    void instantInfoTickedAtEveryStart();
    void cancelledPickersWriteNothing();
    void pickersWrite();
    void displayPreviewOnText9();
    void displayScreenButton();
    void displayScreenOpensAtStartWhenSet();
    void statusPageFollowsStatusTexts();
    void themeWithoutRowKeepsDesignLook();
    void themeApplied_data();
    void themeApplied();
    void themeSkipsFieldsWithoutNumbers();
};

void TestControlWindow::initTestCase()
{
    // Without the animation a combo box's list opens in one step, and no test has to wait for it.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
}

void TestControlWindow::menuColumnInOrder()
{
    Window w;
    const QStringList order { control_names::ButtonOffice1, control_names::ButtonOffice7, control_names::ButtonOffice39,
        control_names::ButtonOffice43, control_names::LabelAyarlar, control_names::ButtonOffice8,
        control_names::ButtonOffice37, control_names::ButtonOffice38, control_names::ButtonOffice52,
        control_names::ButtonOffice51, control_names::Label44 };
    // Parallel to `order`: caption i is the text expected on element i, including the leading
    // blank of " Ayarlar".
    const QStringList captions { "Giriş", "Tören / Müzik", "Gösterim Ekranı Aç", "Lcd Pano Göster", " Ayarlar",
        "Saat Ayarları", "Zil Ayarları", "Genel Ayarlar", "Tema Ayarları", "Yeni Sürüm varmı?",
        QString::fromUtf8(VD_VERSION_TEXT) };
    QWidget* column = w.find(control_names::dxBackground1);
    QVERIFY(column);
    // Starts below zero so that a first element at y 0 passes the comparison.
    int lastBottom = -1;
    for (int i = 0; i < order.size(); ++i) {
        QWidget* c = w.find(order[i]);
        QVERIFY(c);
        // The positions below are relative to the parent, so they can be compared only while the
        // elements share this one.
        QCOMPARE(c->parentWidget(), column);
        // bottom() is y + height - 1: an element at y 0 with height 30 ends at 29. The next one
        // may start at 29 or later, so a shared pixel row still passes and a larger overlap does
        // not.
        QVERIFY2(c->y() >= lastBottom, qPrintable(order[i]));
        QVERIFY(c->geometry().bottom() < column->height());
        lastBottom = c->geometry().bottom();
        // What is not a button is taken for a QLabel without a further check, so each name in
        // `order` must be one of the two.
        const QString text = qobject_cast<QAbstractButton*>(c) ? qobject_cast<QAbstractButton*>(c)->text()
                                                               : qobject_cast<QLabel*>(c)->text();
        QCOMPARE(text, captions[i]);
    }
}

void TestControlWindow::pageButtonsShowOnePage()
{
    Window w;
    // Looks at all five pairs each time, so a second pressed button or a page left visible is
    // found as well as a missing one.
    auto check = [&](int shown) {
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(w.find<QAbstractButton>(pageButtons[i])->isChecked(), i == shown);
            QCOMPARE(w.find(pageFrames[i])->isVisible(), i == shown);
        }
    };
    // Before any click the first page is the one shown.
    check(0);
    // Goes through all five pages in mixed order and ends on the first; no page follows itself, so
    // each click is a real change.
    for (int i : { 2, 4, 1, 3, 0 }) {
        QTest::mouseClick(w.find(pageButtons[i]), Qt::LeftButton);
        check(i);
    }
    // The pressed one clicked again stays pressed, its page shown.
    QTest::mouseClick(w.find(pageButtons[0]), Qt::LeftButton);
    check(0);
    QCOMPARE(w.find<PageFrame>(control_names::FrameXp1)->caption(), QStringLiteral(" Giriş"));
    QCOMPARE(w.find<PageFrame>(control_names::FrameXp5)->caption(), QStringLiteral("Genel Ayarlar"));
}

void TestControlWindow::windowButtons()
{
    Window w;
    QCOMPARE(w.find<QAbstractButton>(control_names::ButtonOffice53)->text(), QStringLiteral("X"));
    // The same button maximises and restores, so it is clicked twice. The window system may report
    // a new state later, hence the waiting checks.
    QTest::mouseClick(w.find(control_names::ButtonOffice54), Qt::LeftButton);
    QTRY_VERIFY(w.window->isMaximized());
    QTest::mouseClick(w.find(control_names::ButtonOffice54), Qt::LeftButton);
    QTRY_VERIFY(!w.window->isMaximized());
    QTest::mouseClick(w.find(control_names::ButtonOffice55), Qt::LeftButton);
    QTRY_VERIFY(w.window->isMinimized());
    // From minimised the maximise button maximises.
    QMetaObject::invokeMethod(w.find<QAbstractButton>(control_names::ButtonOffice54), "click");
    QTRY_VERIFY(w.window->isMaximized());
    // The window is brought back from maximised to its normal state before the last button is
    // clicked with the mouse.
    w.window->showNormal();
    QTest::mouseClick(w.find(control_names::ButtonOffice53), Qt::LeftButton);
    QTRY_VERIFY(!w.window->isVisible());
}

void TestControlWindow::designLayoutOnTheWindow()
{
    Window w;
    // The rules work on the outer size, the window system's frame included.
    const QSize frame = w.window->frameGeometry().size() - w.window->size();
    // resize() takes the size without the frame, so the frame is subtracted to reach the outer
    // size. At 15 twips a pixel, 15000 by 10245 twips is 1000 by 683 pixels.
    w.window->resize(QSize(toPx(15000), toPx(10245)) - frame);
    // The three buttons hang on the right edge: 15000 - 615 - 300 = 14085, and each next one lies
    // another 615 twips to the left, at 13470 and 12855.
    QCOMPARE(w.find(control_names::ButtonOffice53)->x(), toPx(14085));
    QCOMPARE(w.find(control_names::ButtonOffice54)->x(), toPx(13470));
    QCOMPARE(w.find(control_names::ButtonOffice55)->x(), toPx(12855));
    QCOMPARE(w.find(control_names::Picture1)->y(), toPx(9130));
    QCOMPARE(w.find(control_names::Label11)->width(), toPx(9975));
    QWidget* status = w.find(control_names::FrameXp1);
    // The page's width is what remains beside the menu column and the right margin: 15000 - 2760 -
    // 350 = 11890 twips.
    QCOMPARE(status->geometry(), toPx(QRect(2760, 720, 11890, 7570)));
    // The status page's band 1 is the page's background.
    QCOMPARE(w.find(control_names::dxBackground2)->height(), toPx(7570 - 300));

    // Grown: everything stretches; shrunk too far: sizes stay.
    w.window->resize(QSize(1400, 900) - frame);
    // The same right-edge rule at the new width: 1400 pixels are 21000 twips, so the button goes
    // to 21000 - 615 - 300 = 20085, which is pixel 1339.
    QCOMPARE(w.find(control_names::ButtonOffice53)->x(), toPx(1400 * 15 - 615 - 300));
    QCOMPARE(status->width(), toPx(1400 * 15 - 2760 - 350));
    const QRect period = w.find(control_names::Label32)->geometry();
    // Halving two widths may drop half a pixel from each, so a difference of one pixel still
    // counts as centred.
    QVERIFY(qAbs(period.x() + period.width() / 2 - status->width() / 2) <= 1); // centred
    const QSize before = status->size();
    // Leaving the frame aside, 150 pixels are 2250 twips, and the page's rule would give 2250 -
    // 2760 - 350 = -860. With no usable width the page keeps its last size.
    w.window->resize(150, 90);
    QCOMPARE(status->size(), before);
    // Picture1 goes on following the outer width even at a size where the page has stopped.
    QCOMPARE(w.find(control_names::Picture1)->width(), w.window->frameGeometry().width());
}

void TestControlWindow::otherPagesFollowTheWindow()
{
    Window w;
    const QSize frame = w.window->frameGeometry().size() - w.window->size();
    w.window->resize(QSize(1600, 1000) - frame);
    // The page shown at start gives the size for the checks below, whose elements belong to pages
    // not yet opened: they have to be laid out before their page is first shown.
    QWidget* page = w.find(control_names::FrameXp1);
    // Measured in twips because the rules are written in twips; each expected value goes back to
    // pixels at the end.
    const int pageWidth = toTwips(page->width());
    const int pageHeight = toTwips(page->height());
    QWidget* grid = w.find(control_names::VSFlexGrid1);
    QWidget* musicBox = w.find(control_names::Shape3);
    QWidget* musicList = w.find(control_names::File2);
    QWidget* play = w.find(control_names::ButtonOffice27);
    QVERIFY(grid && musicBox && musicList && play);
    // Page-sized elements are within a pixel of the rules (twips are converted once per element).
    QVERIFY2(qAbs(grid->width() - toPx(pageWidth - 2 * toTwips(grid->x()))) <= 1,
        qPrintable(QString::number(grid->width())));
    // Top edges are taken from the widgets themselves, so these lines check only the height rule:
    // the page's height less the top and the margin at the foot, which is 255 + 200 for the grid,
    // 200 for the box and 400 for the list.
    QVERIFY(qAbs(grid->height() - toPx(pageHeight - toTwips(grid->y()) - 255 - 200)) <= 1);
    QVERIFY(qAbs(musicBox->height() - toPx(pageHeight - toTwips(musicBox->y()) - 200)) <= 1);
    QVERIFY(qAbs(musicList->height() - toPx(pageHeight - toTwips(musicList->y()) - 400)) <= 1);
    QVERIFY(qAbs(play->geometry().bottom() - musicList->geometry().bottom()) <= 1);
    // They keep following once their page is shown.
    w.window->selectPage(FrmDorvanta::Page::Saatler);
    // The expected sizes still come from the page measured before the switches, so opening a page
    // must not change them.
    w.window->selectPage(FrmDorvanta::Page::Toren);
    QVERIFY(qAbs(grid->width() - toPx(pageWidth - 2 * toTwips(grid->x()))) <= 1);
    QVERIFY(qAbs(musicBox->height() - toPx(pageHeight - toTwips(musicBox->y()) - 200)) <= 1);
}

void TestControlWindow::updateButtonAtTheColumnBottom_data()
{
    QTest::addColumn<int>("height"); // outer window height in twips
    // Heights are in twips, 15 to the pixel: 10245 is 683 pixels, 16200 is 1080 and 12000 is 800.
    QTest::newRow("design height") << 10245;
    QTest::newRow("1080 pixels") << 16200;
    QTest::newRow("short") << 7000;
    QTest::newRow("taller again") << 12000;
}

// "Yeni Sürüm varmı?" and the version text sit at the bottom of the left column at every window height.
void TestControlWindow::updateButtonAtTheColumnBottom()
{
    QFETCH(int, height);
    Window w;
    const QSize frame = w.window->frameGeometry().size() - w.window->size();
    w.window->resize(QSize(toPx(15000), toPx(height)) - frame);
    QWidget* column = w.find(control_names::dxBackground1);
    QWidget* update = w.find(control_names::ButtonOffice51);
    QWidget* version = w.find(control_names::Label44);
    QVERIFY(column && update && version);
    // The column is as high as the window less the bands above and below it; at the design height
    // that is 10245 - 615 - 615 - 530 = 8485 twips.
    QVERIFY(qAbs(column->height() - toPx(height - 615 - 615 - 530)) <= 1);
    // Two-sided on purpose: the version text must end inside the column, yet no more than 200
    // twips, about 13 pixels, above its foot.
    QVERIFY2(
        version->geometry().bottom() < column->height() && version->geometry().bottom() >= column->height() - toPx(200),
        qPrintable(QStringLiteral("%1 in %2").arg(version->geometry().bottom()).arg(column->height())));
    QVERIFY(update->geometry().bottom() < version->y());
    // With the line before, this holds the button close above the version text: no overlap, and a
    // gap of at most 120 twips, or 8 pixels.
    QVERIFY(update->geometry().bottom() >= version->y() - toPx(120));
    // isVisible() does not notice an element cut off by its parent, so it adds to the position
    // checks and cannot stand in for them.
    QVERIFY(update->isVisible() && version->isVisible());
}

// The status page's rules keep both their ends after the window was made too narrow for them and wide again.
void TestControlWindow::rulesKeepTheirPlaces()
{
    Window w;
    const QSize frame = w.window->frameGeometry().size() - w.window->size();
    w.window->resize(QSize(toPx(15000), toPx(10245)) - frame);
    const QStringList rules { control_names::Line3, control_names::Line4, control_names::Line8 };
    QList<QRect> before;
    for (const QString& r : rules)
        before << w.find(r)->geometry();
    // Ties the remembered places to the design; otherwise the loop would compare the rules only
    // with themselves.
    QCOMPARE(before[0].x(), toPx(240));
    // The page's width is the window's less 2760 and 350 twips, so these give 190, 390 and -210
    // against a left end at 240: just too narrow, just wide enough, and no width at all.
    for (int narrow : { 3300, 3500, 2900 }) { // the page narrower than the rules' left ends from both sides
        w.window->resize(QSize(toPx(narrow), toPx(10245)) - frame);
        w.window->resize(QSize(toPx(15000), toPx(10245)) - frame);
        for (int i = 0; i < rules.size(); ++i)
            QCOMPARE(w.find(rules[i])->geometry(), before[i]);
    }
}

// Under "Sonraki Zil": the next bell's time, and below it the kind of the next bell.
void TestControlWindow::nextBellKindUnderItsTime()
{
    Window w;
    QWidget* time = w.find(control_names::Label25);
    QWidget* kind = w.find(control_names::Label41);
    QVERIFY(time && kind);
    QCOMPARE(kind->x(), time->x());
    QVERIFY2(kind->y() > time->geometry().bottom(), qPrintable(QStringLiteral("%1 %2").arg(kind->y()).arg(time->y())));
    // The kind has to fit into the space between the time and the rule Line3.
    QVERIFY(kind->geometry().bottom() < w.find(control_names::Line3)->y());
}

void TestControlWindow::timetablePageStartsOnToday_data()
{
    // The test clock's today is Wednesday 30.12.2026.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("weekdayPressed");
    // An empty entry means no calendar row at all, so the weekday alone decides the table.
    QTest::addRow("a school day") << QString() << QStringLiteral("CARSAMBA") << true;
    QTest::addRow("a holiday shows the weekday's table") << QStringLiteral(
        "INSERT INTO TAKVIM (BASLANGIC, BITIS, AD, TUR) VALUES ('2026-12-30', '2026-12-30', 'Kar', 0)")
                                                         << QStringLiteral("CARSAMBA") << true;
    // With TUR 1 the day's own table replaces the weekday's, and OZEL_GUN 2 picks OZEL2; the
    // holiday above has TUR 0 and leaves the weekday's table in place.
    QTest::addRow("an exam day shows its own table") << QStringLiteral(
        "INSERT INTO TAKVIM (BASLANGIC, BITIS, AD, TUR, OZEL_GUN) VALUES ('2026-12-30', '2026-12-30', 'Sınav', 1, 2)")
                                                     << QStringLiteral("OZEL2") << false;
}

void TestControlWindow::timetablePageStartsOnToday()
{
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(bool, weekdayPressed);
    // The calendar's table as an older database gets it at its first start.
    const QString calendar = QStringLiteral("CREATE TABLE IF NOT EXISTS TAKVIM (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                                            "BASLANGIC TEXT NOT NULL, BITIS TEXT NOT NULL, AD TEXT, "
                                            "TUR INTEGER NOT NULL DEFAULT 0, OZEL_GUN INTEGER)");
    // The table is created before the entry goes in, since the INSERT needs it. Without an entry
    // no SQL is passed.
    Window w(entry.isEmpty() ? QStringList {} : QStringList { calendar, entry });
    auto* page = w.window->findChild<TimetablePage*>();
    QVERIFY(page);
    QCOMPARE(page->shownTable(), shown);
    // Days count from 0 at Monday, so button 2 is Wednesday's. On the exam day it must stay
    // unpressed although the date is a Wednesday.
    QCOMPARE(page->dayButton(2)->isChecked(), weekdayPressed);
    // The table has 20 rows whichever day it shows.
    QCOMPARE(page->model()->rowCount(), 20);
}

void TestControlWindow::dragByHeader_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QPoint>("moved");
    // The two labels are tested beside the band because a press on them has to move the window
    // too. Three controls with three button states make nine rows.
    for (const QString& c : { control_names::dxBackground6, control_names::Label10, control_names::Label11 }) {
        QTest::addRow("left on %s", qPrintable(c)) << c << int(Qt::LeftButton) << QPoint(40, 25);
        // A default QPoint is (0, 0): with the right button, alone or beside the left, the window
        // must not move.
        QTest::addRow("right on %s", qPrintable(c)) << c << int(Qt::RightButton) << QPoint();
        QTest::addRow("both on %s", qPrintable(c)) << c << int(Qt::LeftButton | Qt::RightButton) << QPoint();
    }
}

void TestControlWindow::dragByHeader()
{
    QFETCH(QString, control);
    QFETCH(int, buttons);
    QFETCH(QPoint, moved);
    Window w;
    QWidget* on = w.find(control);
    QVERIFY(on);
    const QPoint start = w.window->pos();
    const QPoint grab(10, 5);
    QTest::mouseMove(on, grab);
    // QTest keeps the buttons pressed so far and reports them with each move.
    if (buttons & Qt::LeftButton)
        QTest::mousePress(on, Qt::LeftButton, {}, grab);
    if (buttons & Qt::RightButton)
        QTest::mousePress(on, Qt::RightButton, {}, grab);
    QTest::mouseMove(on, grab); // records the grab point only
    // The first move after the press must leave the window where it is; later moves are measured
    // from the point it recorded.
    QCOMPARE(w.window->pos(), start);
    // The pointer goes 40 right and 25 down in two steps; the control moves with the window, so
    // each move is reported relative to where the control has got to.
    QTest::mouseMove(on, grab + QPoint(15, 10));
    // In a left drag the first step has moved the window by (15, 10), so the pointer is reported
    // at (10, 5) + (40, 25) - (15, 10) = (35, 20). That is (25, 15) past the grab point and brings
    // the total to (40, 25). When the window has not moved, nothing is subtracted.
    QTest::mouseMove(on, grab + QPoint(40, 25) - (w.window->pos() - start));
    QCOMPARE(w.window->pos() - start, moved);
    if (buttons & Qt::RightButton)
        QTest::mouseRelease(on, Qt::RightButton, {}, grab);
    if (buttons & Qt::LeftButton)
        QTest::mouseRelease(on, Qt::LeftButton, {}, grab);

    // Released, a move over the band ends the drag; a new press grabs afresh.
    QTest::mouseMove(on, QPoint(50, 8));
    // Taken after the release and the move that ends the drag, as the base for the second one.
    const QPoint afterFirst = w.window->pos();
    QTest::mousePress(on, Qt::LeftButton, {}, QPoint(50, 8));
    QTest::mouseMove(on, QPoint(50, 8));
    // Had the old grab point (10, 5) survived, this move to (50, 8) would have thrown the window
    // (40, 3) further.
    QCOMPARE(w.window->pos(), afterFirst);
    QTest::mouseMove(on, QPoint(53, 9));
    // Measured from the new grab point: (53, 9) - (50, 8) = (3, 1).
    QCOMPARE(w.window->pos() - afterFirst, QPoint(3, 1));
    QTest::mouseRelease(on, Qt::LeftButton, {}, QPoint(53, 9));
}

void TestControlWindow::listTitleCaptions_data()
{
    QTest::addColumn<QString>("title");
    // Holds the caption for the first row; the test derives those of the other four from it.
    QTest::addColumn<QString>("caption1");
    QTest::newRow("blanks around") << "  Nöbetçiler  "
                                   << "Nöbetçiler Görünsün";
    // A title of blanks counts as empty and falls back to the numbered name.
    QTest::newRow("blanks only") << "   "
                                 << "Menü-1 Görünsün";
    QTest::newRow("empty") << ""
                           << "Menü-1 Görünsün";
    // Only the blanks at the ends are cut; the double blank inside the title has to survive.
    QTest::newRow("inner blanks kept") << "Günün  Menüsü"
                                       << "Günün  Menüsü Görünsün";
}

void TestControlWindow::listTitleCaptions()
{
    QFETCH(QString, title);
    QFETCH(QString, caption1);
    Window w;
    const QStringList titles { control_names::Text20, control_names::Text21, control_names::Text22,
        control_names::Text23, control_names::Text24 };
    // Check box i belongs to title box i. The numbers do not run in step, since the first title
    // goes with Check18 and the second with Check15.
    const QStringList checks { control_names::Check18, control_names::Check15, control_names::Check16,
        control_names::Check19, control_names::Check20 };
    for (int i = 0; i < 5; ++i) {
        auto* box = w.find<QLineEdit>(titles[i]);
        // A line edit reports no change when it is given the text it already holds, so another
        // text goes in first; otherwise the rows with an empty title might test nothing.
        box->setText(QStringLiteral("x"));
        box->setText(title);
        QString expected = caption1;
        // Fits the fallback name to the row, so "Menü-1 Görünsün" becomes "Menü-3 Görünsün" for i
        // = 2. Captions made from a real title do not contain "Menü-1" and stay as they are.
        expected.replace(QStringLiteral("Menü-1"), QStringLiteral("Menü-%1").arg(i + 1));
        QCOMPARE(w.find<QCheckBox>(checks[i])->text(), expected);
    }
    // The hidden fifth row exists but is not offered.
    for (const QString& n : { control_names::Check20, control_names::ButtonOffice49, control_names::Text24 })
        QVERIFY(w.find(n)->isHidden());
    // isHidden() asks whether the element itself was hidden. isVisible() would also be false here
    // just because the settings page is not open.
    for (const QString& n : { control_names::Check19, control_names::ButtonOffice48, control_names::Text23 })
        QVERIFY(!w.find(n)->isHidden());
    // The captions follow the stored titles at start.
    w.settings().store();
    // The title comes from the database this time and nothing is typed, so the caption has to be
    // built, and its blanks cut, while the window starts.
    Window again({ QStringLiteral("UPDATE GENEL SET MENU2_BASLIK = '  Duyurular '") });
    QCOMPARE(again.find<QCheckBox>(control_names::Check15)->text(), QStringLiteral("Duyurular Görünsün"));
}

void TestControlWindow::slidesAndVideoExcludeEachOther_data()
{
    QTest::addColumn<QStringList>("clicks");
    // `slides` and `video` are the states expected after the last click; both boxes start
    // unticked.
    QTest::addColumn<bool>("slides");
    QTest::addColumn<bool>("video");
    QTest::newRow("video unticks slides")
        << QStringList { control_names::Check17, control_names::Check21 } << false << true;
    QTest::newRow("slides again unticks video")
        << QStringList { control_names::Check17, control_names::Check21, control_names::Check17 } << true << false;
    // Ticked and unticked again: clearing one box must not tick the other in its place.
    QTest::newRow("unticking leaves the other")
        << QStringList { control_names::Check17, control_names::Check17 } << false << false;
    // Check25 is ticked first and must outlast the click on the video box, which the end of the
    // test checks through the WEB flag.
    QTest::newRow("web is independent") << QStringList { control_names::Check25, control_names::Check21 } << false
                                        << true;
}

void TestControlWindow::slidesAndVideoExcludeEachOther()
{
    QFETCH(QStringList, clicks);
    Window w;
    // The boxes lie on this page, so it has to be open for the mouse clicks to reach them.
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    // A check box answers only on its mark and caption, so the click goes 6 pixels from the left
    // edge at half height; the middle of a wide box could miss both.
    for (const QString& c : clicks)
        QTest::mouseClick(w.find(c), Qt::LeftButton, {}, QPoint(6, w.find(c)->height() / 2));
    // The settings and the check box are both compared, because the box that was not clicked has
    // to change in the stored row as well as on the page.
    QTEST(w.settings().flag(QStringLiteral("SLAYT")), "slides");
    QTEST(w.settings().flag(QStringLiteral("VIDEO")), "video");
    QTEST(w.find<QCheckBox>(control_names::Check17)->isChecked(), "slides");
    if (clicks.first() == control_names::Check25)
        QVERIFY(w.settings().flag(QStringLiteral("WEB")));
}

void TestControlWindow::institutionNameFollowsEachKeystroke()
{
    Window w;
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    auto* box = w.find<QLineEdit>(control_names::Text7);
    auto* header = w.find<QLabel>(control_names::Label11);
    box->setFocus();
    // Blanks at both ends show up any trimming, and letters such as İ any change of case or
    // character set.
    const QString typed = QStringLiteral(" Atatürk İlkokulu ");
    QString sofar;
    for (QChar c : typed) {
        // QTest knows Latin-1 keys only; a Turkish letter is typed as the key event a keyboard sends.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() returns after the box has handled the key, so the header can be compared at
        // once without running the event loop.
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
        sofar += c;
        QCOMPARE(header->text(), sofar); // unchanged, not trimmed
    }
    // The stored name keeps its outer blanks too, unlike the list titles, whose captions are
    // trimmed.
    QCOMPARE(w.settings().text(QStringLiteral("KURUMADI")), typed);
}

void TestControlWindow::instantInfoTickedAtEveryStart()
{
    {
        Window w;
        auto* c = w.find<QCheckBox>(control_names::Check14);
        QCOMPARE(c->text(), QStringLiteral("Anlık Bilgi "));
        QVERIFY(c->isChecked());
        // Unticked just before this window goes, so a tick in the next window cannot be a state
        // carried over from here.
        c->setChecked(false);
        QCOMPARE(w.find<QCheckBox>(control_names::Check28)->text(), QStringLiteral("Windows Açılışta Başlangıca Ekle"));
    }
    Window w;
    QVERIFY(w.find<QCheckBox>(control_names::Check14)->isChecked());
    QCOMPARE(w.find<QLineEdit>(control_names::Text25)->palette().color(QPalette::Text), QColor(Qt::red));
}

void TestControlWindow::cancelledPickersWriteNothing()
{
    Window w;
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    // Known values go in first, so that anything a cancelled picker wrote would show.
    w.settings().setText(QStringLiteral("ZEMIN_RENK"), QStringLiteral("255"));
    w.settings().setText(QStringLiteral("FONT"), QStringLiteral("Arial"));
    w.settings().setText(QStringLiteral("FONT_SIZE"), QStringLiteral("12"));
    // A different colour is chosen before the dialog is rejected; with the old one still selected,
    // a wrong write could go unnoticed.
    answerDialog<QColorDialog>(false, [](QColorDialog* d) { d->setCurrentColor(Qt::green); });
    QTest::mouseClick(w.find(control_names::ButtonOffice40), Qt::LeftButton);
    QCOMPARE(w.settings().text(QStringLiteral("ZEMIN_RENK")), QStringLiteral("255"));
    // The font dialog is rejected with nothing chosen; name and size are both checked, as an
    // accepted font would write the two of them.
    answerDialog<QFontDialog>(false);
    QTest::mouseClick(w.find(control_names::ButtonOffice42), Qt::LeftButton);
    QCOMPARE(w.settings().text(QStringLiteral("FONT")), QStringLiteral("Arial"));
    QCOMPARE(w.settings().text(QStringLiteral("FONT_SIZE")), QStringLiteral("12"));
}

void TestControlWindow::pickersWrite()
{
    Window w;
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    answerDialog<QColorDialog>(true, [](QColorDialog* d) { d->setCurrentColor(QColor(0x57, 0xD9, 0xF0)); });
    QTest::mouseClick(w.find(control_names::ButtonOffice41), Qt::LeftButton);
    // The number has blue in the highest byte: 0xF0 * 65536 + 0xD9 * 256 + 0x57 = 15784279.
    QCOMPARE(w.find<QLineEdit>(control_names::Text15)->text(), QStringLiteral("15784279"));
    // The colour pickers do not refresh the preview.
    QVERIFY(w.find<QLineEdit>(control_names::Text9)->palette().color(QPalette::Text) != QColor(0x57, 0xD9, 0xF0));

    answerDialog<QFontDialog>(true, [](QFontDialog* d) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPointSize(11); // the dialog offers whole sizes
        d->setCurrentFont(f);
    });
    QTest::mouseClick(w.find(control_names::ButtonOffice42), Qt::LeftButton);
    QCOMPARE(w.settings().text(QStringLiteral("FONT")), QStringLiteral("DejaVu Serif"));
    // The size is stored without decimals when it is a whole number.
    QCOMPARE(w.settings().text(QStringLiteral("FONT_SIZE")), QStringLiteral("11"));
    // ... and the font picker runs the preview, with the colours picked before.
    auto* preview = w.find<QLineEdit>(control_names::Text9);
    QCOMPARE(preview->font().family(), QStringLiteral("DejaVu Serif"));
    // The colour refused by the check above shows only now, after the font picker has run the
    // preview.
    QCOMPARE(preview->palette().color(QPalette::Text), QColor(0x57, 0xD9, 0xF0));
}

void TestControlWindow::displayPreviewOnText9()
{
    Window w;
    auto* preview = w.find<QLineEdit>(control_names::Text9);
    const qreal designSize = preview->font().pointSizeF();
    w.settings().setText(QStringLiteral("FONT"), QStringLiteral(" DejaVu Serif "));
    w.settings().setText(QStringLiteral("FONT_SIZE"), QStringLiteral("0"));
    // 16711680 is 0xFF0000, and the highest byte is blue, so the preview's background is expected
    // as QColor(0, 0, 255).
    w.settings().setText(QStringLiteral("ZEMIN_RENK"), QStringLiteral("16711680"));
    w.settings().setText(QStringLiteral("UST_RENK"), QStringLiteral("kırmızı"));
    // Remembered before the page opens, because "kırmızı" is a word and no colour number, so the
    // text colour has to stay at this value.
    const QColor text = preview->palette().color(QPalette::Text);
    QCOMPARE(preview->font().family() == QLatin1String("DejaVu Serif"), false); // only when the page opens
    // Opening the settings page runs the preview; until then the values set above have no effect
    // on it.
    QTest::mouseClick(w.find(control_names::ButtonOffice38), Qt::LeftButton);
    QCOMPARE(preview->font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(preview->font().pointSizeF(), designSize); // a size of 0 leaves it
    QCOMPARE(preview->palette().color(QPalette::Base), QColor(0, 0, 255));
    QCOMPARE(preview->palette().color(QPalette::Text), text); // no number: left as it was
    w.settings().setText(QStringLiteral("FONT_SIZE"), QStringLiteral("14.25"));
    // The page is already open, so the preview is called directly. A fraction with a decimal point
    // has to come through whole.
    w.window->previewDisplayScreen();
    QCOMPARE(preview->font().pointSizeF(), 14.25);
}

void TestControlWindow::displayScreenButton()
{
    Window w;
    auto* button = w.find<QAbstractButton>(control_names::ButtonOffice39);
    FrmDorvanta_TamEkran* screen = w.window->displayScreen();
    QVERIFY(screen); // created hidden at start
    QVERIFY(!screen->isVisible());
    QCOMPARE(button->text(), FrmDorvanta::DisplayOpenCaption);
    // 65280 is 0x00FF00, pure green. It is set after the screen was created, so the colour has to
    // be taken up when the screen opens.
    w.settings().setText(QStringLiteral("ZEMIN_RENK"), QStringLiteral("65280"));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(screen->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Gösterim Ekranı Kapat"));
    QCOMPARE(screen->palette().color(QPalette::Window), QColor(0, 255, 0));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    QCOMPARE(button->text(), QStringLiteral("Gösterim Ekranı Aç"));
    // Texts written while hidden are there when it shows again; it is the same window.
    w.window->context().status->setText(StatusTexts::DisplayTime, QStringLiteral("00:12:00"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The button shows and hides one and the same window; a new one would have lost the text set
    // in between.
    QCOMPARE(w.window->displayScreen(), screen);
    QCOMPARE(screen->time()->text(), QStringLiteral("00:12:00"));
    // Closing the control window closes it.
    w.window->close();
    QVERIFY(!screen->isVisible());
}

void TestControlWindow::displayScreenOpensAtStartWhenSet()
{
    // Both values are in the database before the window opens, since the start alone decides
    // whether the screen comes up, and in which colour (255 is red).
    Window w({ QStringLiteral("UPDATE GENEL SET TAM_EKRAN = 1, ZEMIN_RENK = '255'") });
    QVERIFY(w.window->displayScreen()->isVisible());
    QCOMPARE(w.find<QAbstractButton>(control_names::ButtonOffice39)->text(), FrmDorvanta::DisplayCloseCaption);
    QCOMPARE(w.window->displayScreen()->palette().color(QPalette::Window), QColor(255, 0, 0));
}

void TestControlWindow::statusPageFollowsStatusTexts()
{
    Window w;
    StatusTexts* s = w.window->context().status;
    // Pairs each text with the label that shows it, so a new field needs one more entry and no new
    // code.
    const struct {
        StatusTexts::Field field;
        QString label;
    } map[] = { { StatusTexts::Clock, control_names::Label13 }, { StatusTexts::Date, control_names::Label12 },
        { StatusTexts::Period, control_names::Label32 }, { StatusTexts::NextBellTime, control_names::Label25 },
        { StatusTexts::NextBellKind, control_names::Label41 }, { StatusTexts::TimeLeft, control_names::Label26 },
        { StatusTexts::NowPlaying, control_names::Label42 } };
    for (const auto& m : map) {
        // The label's own name goes into the text, so no two fields get the same one and crossed
        // wiring would show.
        const QString text = QStringLiteral("%1 metni").arg(m.label);
        s->setText(m.field, text);
        auto* label = w.find<QLabel>(m.label);
        QCOMPARE(label->text(), text);
        // Having the right text is not enough: the label must also lie on the status page.
        QVERIFY(w.find(control_names::FrameXp1)->isAncestorOf(label));
    }
    // These two captions are fixed, and still read the same after all the texts above were set.
    QCOMPARE(w.find<QLabel>(control_names::Label24)->text(), QStringLiteral("Sonraki Zil"));
    QCOMPARE(w.find<QLabel>(control_names::Label28)->text(), QStringLiteral("Kalan Süre"));
}

namespace {
struct Look {
    QString family;
    qreal size;
    // Kept apart because the design gives ButtonOffice39 and ButtonOffice43 a smaller size, 9
    // points against 9.75.
    qreal lastTwoSize;
    bool bold;
    QColor menuText;
    QColor values;
    QColor band1Start;
    QColor band1End;
};

// Takes one element for each group: ButtonOffice1 for the menu, Label26 for the values and
// dxBackground2 for the first band. A test that needs the whole group has to go through its
// elements itself.
Look lookOf(Window& w)
{
    Look l;
    auto* first = w.find<MenuButton>(control_names::ButtonOffice1);
    l.family = first->font().family();
    l.size = first->font().pointSizeF();
    l.lastTwoSize = w.find<MenuButton>(control_names::ButtonOffice43)->font().pointSizeF();
    l.bold = first->font().bold();
    l.menuText = first->textColour();
    l.values = w.find<QLabel>(control_names::Label26)->palette().color(QPalette::WindowText);
    auto* band1 = w.find<GradientBand>(control_names::dxBackground2);
    // The resolved colours are the ones drawn, after a system colour number has been looked up.
    l.band1Start = band1->resolvedStart();
    l.band1End = band1->resolvedEnd();
    return l;
}
} // namespace

void TestControlWindow::themeWithoutRowKeepsDesignLook()
{
    Window w;
    const Look l = lookOf(w);
    QCOMPARE(l.family, QStringLiteral("Verdana"));
    QCOMPARE(l.size, 9.75);
    QCOMPARE(l.lastTwoSize, 9.0);
    QCOMPARE(w.find<MenuButton>(control_names::ButtonOffice39)->font().pointSizeF(), 9.0);
    QCOMPARE(l.menuText, QColor(Qt::white));
    QCOMPARE(l.band1Start, QColor(0, 0, 255));
    QCOMPARE(l.band1End, QColor(0, 0, 0));
    // Three bands share the second pair of colours, so each of them is checked.
    for (const QString& n :
        { control_names::dxBackground3, control_names::dxBackground4, control_names::dxBackground5 }) {
        auto* b = w.find<GradientBand>(n);
        QCOMPARE(b->resolvedStart(), QColor(0x57, 0xD9, 0xF0));
        // The end is no fixed colour but the palette's highlight, so it is compared with the
        // band's own palette and holds on any desktop.
        QCOMPARE(b->resolvedEnd(), b->palette().color(QPalette::Active, QPalette::Highlight));
    }
    w.window->applyGeneralTheme(); // still no row: nothing changes
    QCOMPARE(lookOf(w).size, 9.75);
}

void TestControlWindow::themeApplied_data()
{
    // The first five columns are written into the theme row as they stand; the last four are what
    // the window must show for them.
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("bold");
    QTest::addColumn<QString>("textColour");
    QTest::addColumn<QString>("buttonColour");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("values");

    const ThemeRow d = ThemeRow::defaults(theme::GeneralTheme);
    // A stored row with default values is not the same as no row: the size becomes 8 points, where
    // the design has 9.75 and 9.
    QTest::newRow("defaults") << d.font << d.size << 0 << d.textColour << d.buttonColour << "Verdana" << 8.0
                              << QColor(Qt::white) << QColor(Qt::white);
    // Numbers hold red in the lowest byte: 65535 is 0x00FFFF, red and green together, hence
    // yellow, and 255 is red. The two differ so that swapped fields would show.
    QTest::newRow("font with blanks, bold, colours")
        << "  DejaVu Serif  "
        << "11.25" << 1 << "65535"
        << "255"
        << "DejaVu Serif" << 11.25 << QColor(255, 255, 0) << QColor(255, 0, 0);
}

void TestControlWindow::themeApplied()
{
    QFETCH(QString, font);
    QFETCH(QString, size);
    QFETCH(int, bold);
    QFETCH(QString, textColour);
    QFETCH(QString, buttonColour);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(QColor, text);
    QFETCH(QColor, values);

    Window w;
    const ThemeRow d = ThemeRow::defaults(theme::GeneralTheme);
    // The row goes in after the window has opened, so nothing shows it until the theme is applied
    // below. ITALIK is fixed at 0; the ten placeholders take the values in the order of the
    // remaining columns.
    QVERIFY(
        w.data.exec(QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, ITALIK, YAZI_RENK, BAS_RENK_1, "
                                   "BIT_RENK_1, BAS_RENK_2, BIT_RENK_2, BUTON_RENK) VALUES (?,?,?,?,0,?,?,?,?,?,?)"),
            { theme::GeneralTheme, font, size, bold, textColour, d.bandStart1, d.bandEnd1, d.bandStart2, d.bandEnd2,
                buttonColour }));
    // Applied twice: the same look.
    for (int round = 0; round < 2; ++round) {
        w.window->applyGeneralTheme();
        // The last two names are the buttons with a smaller design size; a theme gives them the
        // same size as the others.
        for (const QString& n : { control_names::ButtonOffice1, control_names::ButtonOffice7,
                 control_names::ButtonOffice8, control_names::ButtonOffice37, control_names::ButtonOffice38,
                 control_names::ButtonOffice52, control_names::ButtonOffice39, control_names::ButtonOffice43 }) {
            auto* b = w.find<MenuButton>(n);
            QCOMPARE(b->font().family(), family);
            QCOMPARE(b->font().pointSizeF(), points);
            QCOMPARE(b->font().bold(), bool(bold));
            QCOMPARE(b->textColour(), text);
            QCOMPARE(b->faceColour(), QColor(0x23, 0x26, 0x45)); // never the button colour
        }
        // The institution name takes the text colour, like the menu, while the status values and
        // the rules take the button colour.
        QCOMPARE(w.find<QLabel>(control_names::Label11)->palette().color(QPalette::WindowText), text);
        for (const QString& n : { control_names::Label13, control_names::Label25, control_names::Label26,
                 control_names::Label32, control_names::Label41, control_names::Label42 })
            QCOMPARE(w.find<QLabel>(n)->palette().color(QPalette::WindowText), values);
        for (const QString& n : { control_names::Line3, control_names::Line4, control_names::Line5,
                 control_names::Line6, control_names::Line7, control_names::Line8 })
            QCOMPARE(w.find<RuleLine>(n)->colour(), values);
        // Both data rows store the default band colours, so the first band runs from blue to black
        // in each.
        const Look l = lookOf(w);
        QCOMPARE(l.band1Start, QColor(0, 0, 255));
        QCOMPARE(l.band1End, QColor(0, 0, 0));
        auto* band2 = w.find<GradientBand>(control_names::dxBackground4);
        // The same colour as QColor(0x57, 0xD9, 0xF0), written as a number with blue first.
        QCOMPARE(band2->startColour().value(), 0x00F0D957);
        // The band must keep the system number itself, not the colour it stands for at the moment,
        // or it could not be looked up again later.
        QCOMPARE(band2->endColour().value(), ColourNumber::SystemHighlight);
    }
}

void TestControlWindow::themeSkipsFieldsWithoutNumbers()
{
    Window w;
    // Mixes fields that can be used with an empty font, words, a NULL and an empty colour.
    // BIT_RENK_2 is not named at all, so the row gives no value for it.
    QVERIFY(w.data.exec(
        QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, YAZI_RENK, BAS_RENK_1, BIT_RENK_1, "
                       "BAS_RENK_2, BUTON_RENK) VALUES (?, '', 'büyük', 'beyaz', '65280', NULL, '255', '')"),
        { theme::GeneralTheme }));
    w.window->applyGeneralTheme();
    const Look l = lookOf(w);
    QCOMPARE(l.family, QStringLiteral("Verdana")); // empty font name: unchanged
    QCOMPARE(l.size, 9.75); // no number: unchanged
    QCOMPARE(l.lastTwoSize, 9.0);
    QCOMPARE(l.menuText, QColor(Qt::white));
    QCOMPARE(l.values, QColor(Qt::white));
    // 65280 is 0x00FF00, green. Each field is judged by itself, so the bad ones beside it do not
    // stop it.
    QCOMPARE(l.band1Start, QColor(0, 255, 0)); // the fields that hold numbers still apply
    // BIT_RENK_1 is NULL, so the band keeps its black end under the new start.
    QCOMPARE(l.band1End, QColor(0, 0, 0));
    auto* band2 = w.find<GradientBand>(control_names::dxBackground3);
    QCOMPARE(band2->resolvedStart(), QColor(255, 0, 0));
    // Without a number for BIT_RENK_2 the end stays at the system highlight, although the start of
    // the same band has turned red.
    QCOMPARE(band2->endColour().value(), ColourNumber::SystemHighlight);
}

QTEST_MAIN(TestControlWindow)
#include "test_control_window.moc"
