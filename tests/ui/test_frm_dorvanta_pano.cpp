// The board window on a real settings file: creation, opening, the main tick, layout, slides, video watchdog.
#include "core/status_texts.h"
#include "fakes.h"
#include "session/school_day_view.h"
#include "sound/media_player.h"
#include "sound/qt_media_player.h"
#include "sound_test_main.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/board/board_names.h"
#include "ui/board/board_windows.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/board/picture_view.h"
#include "ui/common/settings_binding.h"
#include "ui/common/window_context.h"

#include "ui/board/video_view.h"
#include <QApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QtTest>

using namespace vd;
using vd::test::FakeClock;
using vd::test::TestDataFolder;

namespace {
// What the control window lends the board: the settings record, the status texts and a clock.
struct Fixture {
    TestDataFolder td;
    Database db;
    SettingsModel settings;
    StatusTexts status;
    SchoolDayView day { { &status } };
    FakeClock clock { QDateTime(QDate(2026, 12, 30), QTime(10, 0, 0)) };
    WindowContext ctx;
    Fixture()
    {
        db.open(td.folder().database());
        settings.load(db);
        ctx.folder = td.folder();
        ctx.db = &db;
        ctx.settings = &settings;
        ctx.status = &status;
        ctx.clock = &clock;
    }
    void set(const QString& field, const QString& value) { settings.setText(field, value); }
};

QString text(QWidget* w, const QString& name)
{
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<yok>");
}

QImage solid(const QColor& c)
{
    QImage img(640, 480, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QRgb centre(const PictureView* view)
{
    const QImage img = view->image();
    return img.isNull() ? 0 : img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF;
}

QRect px(const QRectF& t)
{
    return QRect(qRound(t.x() / 15), qRound(t.y() / 15), qRound(t.width() / 15), qRound(t.height() / 15));
}
} // namespace

class TestFrmDorvantaPano : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultSpeeds_data();
    void defaultSpeeds();
    void modesAndEdgeSpeeds();
    void creationReadsTitleListsAndThemes();
    void longListShowsItsFirstRowsWrapped();
    void missingThemeFieldEndsCreation();
    void webPageWithoutItsModule();
    void systemColoursFollowTheDesktop();
    void mainTick();
    void layoutOnTheWindow();
    void fixedBorderOpensMaximised();
    void slidesFromAFolder();
    void slideEffects();
    void largeSixteenBitPicture();
    void singlePictureMode();
    void videoWatchdog_data();
    void videoWatchdog();
};

void TestFrmDorvantaPano::defaultSpeeds_data()
{
    QTest::addColumn<QString>("hizi");
    QTest::addColumn<QString>("slaytHizi");
    QTest::addColumn<QString>("hiziAfter");
    QTest::addColumn<QString>("slaytAfter");
    QTest::addColumn<int>("mainInterval");
    QTest::addColumn<int>("slideInterval");
    QTest::newRow("empty") << ""
                           << ""
                           << "300"
                           << "900" << 300 << 900;
    QTest::newRow("zero") << "0"
                          << "0,0"
                          << "300"
                          << "900" << 300 << 900;
    QTest::newRow("no number") << "hızlı"
                               << "yok"
                               << "300"
                               << "900" << 300 << 900;
    QTest::newRow("kept") << "1000"
                          << "2500"
                          << "1000"
                          << "2500" << 1000 << 2500;
    QTest::newRow("halves to even") << "250.5"
                                    << "1001.5"
                                    << "250.5"
                                    << "1001.5" << 250 << 1002;
}

void TestFrmDorvantaPano::defaultSpeeds()
{
    QFETCH(QString, hizi);
    QFETCH(QString, slaytHizi);
    Fixture f;
    f.set("HIZI", hizi);
    f.set("SLAYT_HIZI", slaytHizi);
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", f.td.root());
    // The boxes of the settings page, bound to the same fields.
    QLineEdit text17, text19;
    binding::bind(&f.settings, &text17, "HIZI");
    binding::bind(&f.settings, &text19, "SLAYT_HIZI");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    QTEST(text17.text(), "hiziAfter");
    QTEST(text19.text(), "slaytAfter");
    QTEST(f.settings.text("HIZI"), "hiziAfter");
    QTEST(board.mainTick().interval(), "mainInterval");
    QTEST(board.slideTick().interval(), "slideInterval");
    QVERIFY(board.mainTick().isActive());
    QVERIFY(board.slideTick().isActive());
}

void TestFrmDorvantaPano::modesAndEdgeSpeeds()
{
    Fixture f;
    // Video asked for without a file: no video mode; the slides keep running.
    f.settings.setFlag("VIDEO", true);
    f.set("VIDEO_KLASORU", "   ");
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", f.td.root());
    // 0.4 is not 0, so it stays, and rounds to an interval of 0: the tick is off rather than spinning.
    f.set("HIZI", "0.4");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    QVERIFY(f.settings.flag("SLAYT"));
    QVERIFY(board.slideTick().isActive());
    QVERIFY(!board.videoWatchdog().isActive());
    QCOMPARE(board.player()->address(), QString());
    QVERIFY(!board.findChild<QWidget*>(board_names::WindowsMediaPlayer1)->isVisible());
    QCOMPARE(f.settings.text("HIZI"), QStringLiteral("0.4"));
    QVERIFY(!board.mainTick().isActive());
    // A negative interval is refused: the previous one stays.
    f.set("HIZI", "250");
    board.open();
    f.set("HIZI", "-5");
    board.open();
    QCOMPARE(board.mainTick().interval(), 250);
    QVERIFY(board.mainTick().isActive());

    // Neither mode: nothing plays, and the idle video widget (a native window on X11) is out of the way, so an
    // exam panel over the centre area (lists 3 and 4 off) stays visible.
    Fixture g;
    g.set("SINAV", "1");
    FrmDorvanta_Pano plain(g.ctx);
    plain.open();
    QVERIFY(!plain.findChild<QWidget*>(board_names::WindowsMediaPlayer1)->isVisible());
    auto* exam1 = plain.findChild<QWidget*>(board_names::Picture6);
    QVERIFY(exam1 && exam1->isVisible());
    QVERIFY(exam1->geometry().intersects(plain.findChild<QWidget*>(board_names::WindowsMediaPlayer1)->geometry()));
    QVERIFY(!plain.slideTick().isActive());
    QCOMPARE(plain.player()->address(), QString());
}

void TestFrmDorvantaPano::creationReadsTitleListsAndThemes()
{
    Fixture f;
    for (const char* line : { "Zeynep", "Ahmet", "Ali" })
        QVERIFY(f.td.exec("INSERT INTO TBLAMENU (ALAN) VALUES (?)", { QString::fromUtf8(line) }));
    QVERIFY(f.td.exec("INSERT INTO TBLDMENU (ALAN) VALUES ('Nöbetçi')"));
    // 'Pano Logo' with red text; 'Pano Saat' missing; 'Sınava Kalan Süre' with yellow boxes and blue digits.
    QVERIFY(f.td.exec("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, ITALIK, YAZI_RENK, BAS_RENK_1, BIT_RENK_1) "
                      "VALUES ('Pano Logo', ' Arial ', '20', 0, 0, '255', '65280', '0')"));
    QVERIFY(f.td.exec("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, ITALIK, YAZI_RENK, BAS_RENK_1, BIT_RENK_1, "
                      "BAS_RENK_2, BIT_RENK_2) VALUES ('Sınava Kalan Süre', 'Tahoma', '10', 1, 0, '16777215', '0', "
                      "'0', '65535', '16711680')"));
    f.set("KURUMADI", "  Atatürk Lisesi");
    f.set("MENU1_BASLIK", "  Nöbetçi Öğretmenler ");
    f.set("SINAV_BASLIK2", " LGS ");
    f.set("MESAJ_METNI", "Birinci\r\nİkinci");
    FrmDorvanta_Pano board(f.ctx);
    QVERIFY(board.creationCompleted());
    board.open();
    QCOMPARE(board.windowTitle(), QStringLiteral("Dijital Pano"));
    QCOMPARE(text(&board, board_names::Label1), QStringLiteral("  Atatürk Lisesi"));
    QCOMPARE(text(&board, board_names::Label4), QStringLiteral("Nöbetçi Öğretmenler"));
    QCOMPARE(text(&board, board_names::Label19), QStringLiteral("LGS"));
    QCOMPARE(board.messageText(), QStringLiteral("Birinci \nİkinci"));
    QCOMPARE(board.slideIndex(), -1);

    auto* vs1 = board.findChild<QTableWidget*>(board_names::VS1);
    QCOMPARE(vs1->rowCount(), 3);
    QCOMPARE(vs1->item(0, 0)->text(), QStringLiteral("Zeynep")); // database order, not sorted
    QCOMPARE(vs1->item(2, 0)->text(), QStringLiteral("Ali"));
    QCOMPARE(board.findChild<QTableWidget*>(board_names::VS4)->item(0, 0)->text(), QStringLiteral("Nöbetçi"));
    QCOMPARE(board.findChild<QTableWidget*>(board_names::VS2)->rowCount(), 0);

    auto* title = board.findChild<QLabel*>(board_names::Label1);
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(title->font().family(), QStringLiteral("Arial"));
    QCOMPARE(title->font().pointSizeF(), 20.0);
    // No 'Pano Saat': the clock keeps its designed look.
    auto* clock = board.findChild<QLabel*>(board_names::Label3);
    QCOMPARE(clock->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(clock->font().pointSizeF(), 20.25);
    auto* days = board.findChild<QLabel*>(board_names::Label18);
    QCOMPARE(days->palette().color(QPalette::Window), QColor(255, 255, 0));
    QCOMPARE(days->palette().color(QPalette::WindowText), QColor(0, 0, 255));

    // A second opening reads the message and titles again, but not the title, the lists or the themes.
    QVERIFY(f.td.exec("INSERT INTO TBLAMENU (ALAN) VALUES ('Yeni')"));
    f.set("KURUMADI", "Başka Okul");
    f.set("MENU1_BASLIK", "Liste");
    f.set("MESAJ_METNI", "Yeni mesaj");
    board.onMainTick();
    board.open();
    QCOMPARE(text(&board, board_names::Label1), QStringLiteral("  Atatürk Lisesi"));
    QCOMPARE(vs1->rowCount(), 3);
    QCOMPARE(text(&board, board_names::Label4), QStringLiteral("Liste"));
    QCOMPARE(board.messageText(), QStringLiteral("Yeni mesaj"));
}

// A theme colour that names a system colour (here the highlight, 0x8000000D) follows the desktop's colours
// while the board is open: text and background alike.
void TestFrmDorvantaPano::systemColoursFollowTheDesktop()
{
    const QPalette before = QApplication::palette();
    auto setHighlight = [](const QColor& c) {
        QPalette p = QApplication::palette();
        p.setColor(QPalette::Highlight, c);
        QApplication::setPalette(p);
    };
    setHighlight(QColor(10, 20, 200));
    Fixture f;
    const QString highlight = QString::number(qint32(0x8000000D));
    QVERIFY(f.td.exec("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, KALIN, ITALIK, YAZI_RENK, BAS_RENK_1, BIT_RENK_1, "
                      "BAS_RENK_2, BIT_RENK_2) VALUES ('Sınava Kalan Süre', 'Tahoma', '10', 0, 0, ?, '0', '0', ?, "
                      "'16711680')",
        { highlight, highlight }));
    FrmDorvanta_Pano board(f.ctx);
    QVERIFY(board.creationCompleted());
    auto* days = board.findChild<QLabel*>(board_names::Label18);
    auto* title = board.findChild<QLabel*>(board_names::Label19);
    QVERIFY(days && title);
    QCOMPARE(days->palette().color(QPalette::Window), QColor(10, 20, 200));
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(10, 20, 200));
    setHighlight(QColor(200, 30, 40));
    QTRY_COMPARE(days->palette().color(QPalette::Window), QColor(200, 30, 40));
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(200, 30, 40));
    QCOMPARE(days->palette().color(QPalette::WindowText), QColor(0, 0, 255)); // a plain colour stays
    QApplication::setPalette(before);
}

void TestFrmDorvantaPano::longListShowsItsFirstRowsWrapped()
{
    // A list of 10,000 lines: every line is a row, the rows the grid shows are as tall as their wrapped text.
    Fixture f;
    const QString longLine = QStringLiteral("Nöbetçi öğretmenler bahçede, kantinde ve koridorlarda teneffüs boyunca");
    QVERIFY(f.td.exec("INSERT INTO TBLAMENU (ALAN) VALUES (?)", { longLine }));
    QVERIFY(f.td.exec("INSERT INTO TBLAMENU (ALAN) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                      "WHERE i < 9999) SELECT 'Satır ' || i FROM n"));
    FrmDorvanta_Pano board(f.ctx);
    QVERIFY(board.creationCompleted());
    board.open();
    auto* vs1 = board.findChild<QTableWidget*>(board_names::VS1);
    QCOMPARE(vs1->rowCount(), 10000);
    QCOMPARE(vs1->item(9999, 0)->text(), QStringLiteral("Satır 9999"));
    const int oneLine = vs1->rowHeight(1);
    QVERIFY(oneLine >= vs1->fontMetrics().height());
    QVERIFY2(vs1->rowHeight(0) >= 2 * vs1->fontMetrics().height(),
        qPrintable(QStringLiteral("%1 px for a line that wraps").arg(vs1->rowHeight(0))));
    // Down to the grid's bottom the short rows are fitted too.
    int row = 1, used = vs1->rowHeight(0);
    for (; used < vs1->viewport()->height(); ++row) {
        QCOMPARE(vs1->rowHeight(row), oneLine);
        used += vs1->rowHeight(row);
    }
    QVERIFY(row > 2);
}

void TestFrmDorvantaPano::missingThemeFieldEndsCreation()
{
    Fixture f;
    // 'Pano Menu-1' has no font: creation ends there, so the later exam row is not applied.
    QVERIFY(f.td.exec("INSERT INTO TEMA (TEMA_ADI, SIZE, YAZI_RENK, BAS_RENK_1, BIT_RENK_1) "
                      "VALUES ('Pano Menu-1', '9', '0', '255', '0')"));
    QVERIFY(f.td.exec("INSERT INTO TEMA (TEMA_ADI, FONT, SIZE, YAZI_RENK, BAS_RENK_1, BIT_RENK_1, BAS_RENK_2, "
                      "BIT_RENK_2) VALUES ('Sınava Kalan Süre', 'Tahoma', '10', '0', '0', '0', '65535', '0')"));
    f.settings.setFlag("WEB", true);
    f.set("WEB_URL", "http://127.0.0.1:9/");
    FrmDorvanta_Pano board(f.ctx);
    QVERIFY(!board.creationCompleted());
    // What came before the failing field stays applied.
    QCOMPARE(board.findChild<QWidget*>(board_names::Picture1)->palette().color(QPalette::Window), QColor(255, 0, 0));
    QCOMPARE(board.findChild<QLabel*>(board_names::Label14)->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(!board.webView());
    // The opening still runs.
    board.open();
    QVERIFY(board.isVisible());
    QVERIFY(board.mainTick().isActive());
}

void TestFrmDorvantaPano::webPageWithoutItsModule()
{
    // The board's web view comes from a module of its own; one that cannot be loaded leaves the rest of the board
    // as it is and says why. (No other test of this program shows a web page: the module is tried once a process.)
    Fixture f;
    const QString notAModule = f.td.path("venrokdorvanta-web.so");
    QVERIFY(test::writeFile(notAModule, "kein ELF"));
    const QByteArray before = qgetenv("VD_BOARD_WEB_MODULE");
    qputenv("VD_BOARD_WEB_MODULE", notAModule.toLocal8Bit());
    f.settings.setFlag("WEB", true);
    f.set("WEB_URL", "http://127.0.0.1:9/");
    QTest::ignoreMessage(QtWarningMsg,
        QRegularExpression(
            QStringLiteral("^Web sayfası gösterilemiyor: %1: ").arg(QRegularExpression::escape(notAModule))));
    FrmDorvanta_Pano board(f.ctx);
    qputenv("VD_BOARD_WEB_MODULE", before);
    QVERIFY(board.creationCompleted());
    QVERIFY(!board.webView());
    QVERIFY(!board.findChild<QWidget*>(board_names::WebBrowser1));
    board.open();
    QVERIFY(board.isVisible());
    QVERIFY(board.mainTick().isActive());
    QVERIFY(board.findChild<QWidget*>(board_names::Image1)->isVisible());
}

void TestFrmDorvantaPano::mainTick()
{
    Fixture f;
    f.settings.setFlag("SINAV", true);
    f.set("SINAV_TARIH", "31.12.2026");
    f.set("SINAV_SAAT", "09:00");
    f.settings.setFlag("SINAV2", true);
    f.set("SINAV_TARIH2", "30.12.2026");
    f.set("SINAV_SAAT2", "");
    f.set("MESAJ_METNI", "abc");
    TickResult exitNext;
    exitNext.nextBell
        = NextBell { BellKind::Exit, QDateTime(QDate(2026, 12, 30), QTime(10, 12, 34)), 754, 3, "3.Ders" };
    f.day.applyTick(exitNext);
    f.status.setText(StatusTexts::DisplayTime, "00:12:34");
    FrmDorvanta_Pano board(f.ctx);
    board.setSchoolDay(&f.day);
    board.open();
    board.onMainTick();
    QCOMPARE(text(&board, board_names::Label3), QStringLiteral("10:00:00"));
    QCOMPARE(text(&board, board_names::Label2), QStringLiteral("30 Aralık 2026 Çarşamba")); // on any desktop
    QCOMPARE(board.messageText(), QStringLiteral("bca"));
    QCOMPARE(text(&board, board_names::Label7), QStringLiteral("Dersten Çıkış Ziline Kalan Süre"));
    QCOMPARE(text(&board, board_names::Label8), QStringLiteral("00:12:34"));
    QCOMPARE(text(&board, board_names::Label14), QStringLiteral("0"));
    QCOMPARE(text(&board, board_names::Label15), QStringLiteral("23:00:00"));
    QCOMPARE(text(&board, board_names::Label18), QString()); // no exam time: empty boxes
    QCOMPARE(text(&board, board_names::Label17), QString());

    // The next tick follows the clock, the scheduler's texts and the settings as they stand.
    f.clock.advance(1000);
    f.day.applyTick(TickResult {});
    f.status.setText(StatusTexts::DisplayTime, "-");
    f.settings.setFlag("SINAV", false);
    board.onMainTick();
    QCOMPARE(text(&board, board_names::Label3), QStringLiteral("10:00:01"));
    QCOMPARE(board.messageText(), QStringLiteral("cab"));
    QCOMPARE(text(&board, board_names::Label7), QString());
    QCOMPARE(text(&board, board_names::Label8), QStringLiteral("-"));
    QCOMPARE(text(&board, board_names::Label14), QString());
    // The panel stays where the last layout pass put it.
    QVERIFY(board.findChild<QWidget*>(board_names::Picture6)->isVisible());

    // The timer itself drives the tick at HIZI milliseconds.
    f.set("HIZI", "50");
    board.open();
    const QString before = board.messageText();
    QTRY_VERIFY_WITH_TIMEOUT(board.messageText() != before, 1000);
}

void TestFrmDorvantaPano::layoutOnTheWindow()
{
    Fixture f;
    for (const char* flag : { "MENU2", "MENU3", "MENU4", "SINAV" })
        f.settings.setFlag(QLatin1String(flag), true);
    BoardWindows windows(f.ctx);
    windows.openBoard();
    FrmDorvanta_Pano* board = windows.board();
    QVERIFY(board);
    board->resize(1920, 1080);
    QCOMPARE(board->boardLayout().picture.left(), 3360.0);
    QCOMPARE(board->findChild<QWidget*>(board_names::Picture2)->geometry(), px(QRectF(50, 770, 3255, 14425)));
    QCOMPARE(board->findChild<QWidget*>(board_names::Picture6)->geometry(), px(QRectF(25495, 13790, 3255, 1455)));
    QCOMPARE(board->findChild<QWidget*>(board_names::Image1)->geometry(), px(QRectF(3360, 720, 22075, 14475)));
    QCOMPARE(
        board->findChild<QWidget*>(board_names::WindowsMediaPlayer1)->geometry(), px(QRectF(3360, 720, 22075, 14475)));
    QCOMPARE(board->findChild<QWidget*>(board_names::dxLabel1)->geometry(), px(QRectF(50, 15245, 25395, 855)));
    QVERIFY(!board->findChild<QWidget*>(board_names::Picture1)->isVisible());
    QVERIFY(!board->findChild<QWidget*>(board_names::Picture7)->isVisible());
    QVERIFY(board->findChild<QWidget*>(board_names::Picture3)->isVisible());

    // List 1 switched on while the board is open: it stays hidden, even when the size changes.
    f.settings.setFlag("MENU1", true);
    windows.openBoard();
    QCOMPARE(windows.board(), board); // a second click makes no new window
    board->resize(1900, 1000);
    QVERIFY(!board->findChild<QWidget*>(board_names::Picture1)->isVisible());
    // Closed and opened again: there it is.
    board->close();
    QTRY_VERIFY(!windows.board());
    windows.openBoard();
    windows.board()->resize(1920, 1080);
    QVERIFY(windows.board()->findChild<QWidget*>(board_names::Picture1)->isVisible());
    QCOMPARE(
        windows.board()->findChild<QWidget*>(board_names::Picture1)->geometry(), px(QRectF(50, 720, 3255, 7212.5)));
    delete windows.board();
}

// A fixed border: the board opens maximised, filling the screen; restored, it keeps its designed size and its
// edges cannot be dragged; opened again, it is maximised again.
void TestFrmDorvantaPano::fixedBorderOpensMaximised()
{
    Fixture f;
    BoardWindows windows(f.ctx);
    windows.openBoard();
    FrmDorvanta_Pano* board = windows.board();
    QVERIFY(board);
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QVERIFY(board->isMaximized());
    QTRY_COMPARE(board->frameGeometry().size(), board->screen()->availableGeometry().size());
    board->showNormal();
    const QSize designed = px(QRectF(0, 0, 17700, 10290)).size();
    QTRY_COMPARE(board->maximumSize(), designed);
    QCOMPARE(board->minimumSize(), designed);
    QCOMPARE(board->size(), designed);
    board->resize(designed + QSize(200, 100)); // as a drag at its edge would ask
    QCOMPARE(board->size(), designed);
    windows.openBoard();
    QTRY_VERIFY(board->isMaximized());
    QTRY_COMPARE(board->frameGeometry().size(), board->screen()->availableGeometry().size());
    delete board;
}

void TestFrmDorvantaPano::slidesFromAFolder()
{
    Fixture f;
    const QString dir = f.td.path("Resimler/");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(solid(Qt::red).save(dir + "b_kirmizi.png"));
    QVERIFY(solid(Qt::green).save(dir + "a_yesil.jpg"));
    QVERIFY(solid(Qt::blue).save(dir + "C_mavi.bmp"));
    QFile notPicture(dir + "d_notlar.png");
    QVERIFY(notPicture.open(QIODevice::WriteOnly));
    notPicture.write("bu bir resim değil");
    notPicture.close();
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", dir);
    f.set("SLAYT_HIZI", "600000"); // the test drives the ticks
    f.set("RESIM_HIZI", "0");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    QCOMPARE(board.slideList(), QStringList({ "a_yesil.jpg", "b_kirmizi.png", "C_mavi.bmp", "d_notlar.png" }));
    auto* picture = board.findChild<PictureView*>(board_names::Image1);
    QSignalSpy shown(&board, &FrmDorvanta_Pano::slideShown);
    auto tick = [&] {
        const int before = shown.size();
        board.onSlideTick();
        return QTest::qWaitFor([&] { return shown.size() > before; }, 5000);
    };
    const QRgb red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    QVERIFY(tick());
    QCOMPARE(board.slideIndex(), 0);
    QCOMPARE(shown.last().at(0).toString(), dir + "a_yesil.jpg");
    QVERIFY(qAbs(qGreen(centre(picture)) - 255) < 8 && qRed(centre(picture)) < 8);
    QVERIFY(tick());
    QCOMPARE(centre(picture), red);
    QVERIFY(tick());
    QCOMPARE(centre(picture), blue);
    QCOMPARE(picture->image().size(), picture->size() - QSize(2, 2)); // stretched to the rectangle
    // The file that is no picture is skipped for the next one at once: the first again, without a tick.
    QVERIFY(tick());
    QCOMPARE(shown.last().at(0).toString(), dir + "d_notlar.png");
    QCOMPARE(shown.last().at(1).toBool(), false);
    QVERIFY(QTest::qWaitFor([&] { return shown.last().at(0).toString() == dir + "a_yesil.jpg"; }, 5000));
    QCOMPARE(shown.last().at(1).toBool(), true);
    QCOMPARE(board.slideIndex(), 0);
    QVERIFY(qGreen(centre(picture)) > 240);
    // Then on in order.
    QVERIFY(tick());
    QCOMPARE(board.slideIndex(), 1);
    QCOMPARE(centre(picture), red);
    Q_UNUSED(green);
    // RESIM_HIZI 0: no effect ran.
    QCOMPARE(board.slideEffect(), 0);

    // A picture folder that cannot be read at the next opening leaves the list as it was.
    f.set("RESIM_KLASORU", f.td.path("Yok/"));
    board.open();
    QCOMPARE(board.slideList().size(), 4);
    // The ticks use the new prefix: nothing there; each name is tried once, then the skipping stops and the
    // picture stays.
    const int before = shown.size();
    board.onSlideTick();
    QVERIFY(QTest::qWaitFor([&] { return shown.size() >= before + 4; }, 5000));
    QTest::qWait(300);
    QCOMPARE(shown.size(), before + 4);
    QCOMPARE(shown.last().at(1).toBool(), false);
    QCOMPARE(centre(picture), red);
}

void TestFrmDorvantaPano::largeSixteenBitPicture()
{
    // A camera's photo saved as a 16-bit PNG, 6000 x 4000: read scaled to the centre area, it shows.
    Fixture f;
    const QString dir = f.td.path("Resimler/");
    QVERIFY(QDir().mkpath(dir));
    {
        QImage big(6000, 4000, QImage::Format_RGBA64);
        big.fill(QColor(20, 40, 200));
        QVERIFY(big.save(dir + "buyuk.png"));
    }
    QImageReader check(dir + "buyuk.png");
    QCOMPARE(check.size(), QSize(6000, 4000));
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", dir);
    f.set("SLAYT_HIZI", "600000");
    f.set("RESIM_HIZI", "0");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    auto* picture = board.findChild<PictureView*>(board_names::Image1);
    QSignalSpy shown(&board, &FrmDorvanta_Pano::slideShown);
    QTest::qWait(200); // the window takes its size first
    board.onSlideTick();
    QVERIFY(shown.wait(20000));
    QCOMPARE(shown.last().at(1).toBool(), true);
    QCOMPARE(picture->image().size(), picture->size() - QSize(2, 2));
    const QRgb c = centre(picture);
    QVERIFY2(qAbs(qRed(c) - 20) < 4 && qAbs(qBlue(c) - 200) < 4, qPrintable(QString::number(c, 16)));
}

void TestFrmDorvantaPano::slideEffects()
{
    Fixture f;
    const QString dir = f.td.path("Resimler/");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(solid(Qt::yellow).save(dir + "tek.png"));
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", dir);
    f.set("SLAYT_HIZI", "600000");
    f.set("RESIM_HIZI", "100");
    for (const char* flag : { "MENU1", "MENU2", "MENU3", "MENU4" })
        f.settings.setFlag(QLatin1String(flag), true);
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    board.showNormal();
    // The board on a 1920x1080 screen: its size held there, as the fixed border holds it.
    QTRY_COMPARE(board.minimumSize(), board.maximumSize());
    board.setFixedSize(1920, 1080);
    QTest::qWait(50); // the window system may still apply a size
    auto* picture = board.findChild<PictureView*>(board_names::Image1);
    const QRectF home = board.boardLayout().picture;
    QCOMPARE(picture->geometry(), px(home));
    QSignalSpy shown(&board, &FrmDorvanta_Pano::slideShown);
    QSignalSpy finished(&board, &FrmDorvanta_Pano::effectFinished);
    QList<int> effects;
    // One picture in the folder: it comes back at every tick and the effects go on 1, 2, 3, 4, 5, 1.
    for (int i = 0; i < 6; ++i) {
        const int before = finished.size();
        board.onSlideTick();
        QVERIFY(QTest::qWaitFor([&] { return shown.size() == i + 1; }, 5000));
        const SlideEffectPath path = slideEffectPath(board.slideEffect(), home, 100);
        // While the effect runs the picture has left its place ...
        if (finished.size() == before)
            QVERIFY(picture->pos() != px(home).topLeft());
        QVERIFY(QTest::qWaitFor([&] { return finished.size() > before; }, 3000));
        // ... and it ends where the effect puts it.
        QCOMPARE(picture->pos(), px(QRectF(path.end, home.size())).topLeft());
        QCOMPARE(picture->geometry(), px(home));
        effects << finished.last().at(0).toInt();
    }
    QCOMPARE(effects, QList<int>({ 1, 2, 3, 4, 5, 1 }));
    QCOMPARE(board.slideIndex(), 0);

    // RESIM_HIZI 1 makes thousands of moves: they run as an animation, the event loop goes on meanwhile.
    f.set("RESIM_HIZI", "1");
    int loopTicks = 0;
    QTimer other;
    connect(&other, &QTimer::timeout, [&loopTicks] { ++loopTicks; });
    other.start(10);
    const int before = finished.size();
    QElapsedTimer t;
    t.start();
    board.onSlideTick();
    QVERIFY(QTest::qWaitFor([&] { return finished.size() > before; }, 5000));
    QVERIFY2(loopTicks >= 10, qPrintable(QStringLiteral("%1 timer ticks in %2 ms").arg(loopTicks).arg(t.elapsed())));
    QCOMPARE(picture->geometry(), px(home));
    QCOMPARE(board.slideEffect(), 2);

    // RESIM_HIZI 0: the picture changes without an effect and SlideEffect stays.
    f.set("RESIM_HIZI", "0");
    board.onSlideTick();
    QVERIFY(QTest::qWaitFor([&] { return shown.size() == 8; }, 5000));
    QCOMPARE(board.slideEffect(), 2);
    QCOMPARE(picture->geometry(), px(home));
}

void TestFrmDorvantaPano::singlePictureMode()
{
    Fixture f;
    const QString file = f.td.path("afis.png");
    QVERIFY(solid(Qt::red).save(file));
    f.settings.setFlag("SLAYT", true);
    f.set("RESIM_KLASORU", " " + file + " ");
    f.set("SLAYT_HIZI", "600000");
    f.set("RESIM_HIZI", "50");
    FrmDorvanta_Pano board(f.ctx);
    board.open();
    QVERIFY(board.slideList().isEmpty()); // no folder, no list
    f.set("RESIM_KLASORU", file);
    auto* picture = board.findChild<PictureView*>(board_names::Image1);
    QSignalSpy shown(&board, &FrmDorvanta_Pano::slideShown);
    board.onSlideTick();
    QVERIFY(shown.wait(5000));
    QCOMPARE(centre(picture), QRgb(0xFF0000));
    // The same file is loaded again at every tick: a new picture under the name shows at the next one.
    QVERIFY(solid(Qt::blue).save(file));
    board.onSlideTick();
    QVERIFY(shown.wait(5000));
    QCOMPARE(centre(picture), QRgb(0x0000FF));
    QCOMPARE(board.slideIndex(), -1);
    QCOMPARE(board.slideEffect(), 0);
    QVERIFY(!board.effectRunning());
    // An empty text clears the picture.
    f.set("RESIM_KLASORU", "");
    board.onSlideTick();
    QVERIFY(!picture->hasImage());
    // The slide timer drives it by itself.
    f.set("RESIM_KLASORU", file);
    f.set("SLAYT_HIZI", "40");
    board.open();
    QVERIFY(shown.wait(2000));
}

void TestFrmDorvantaPano::videoWatchdog_data()
{
    QTest::addColumn<bool>("restart");
    QTest::newRow("VIDEO_YENIDEN set") << true;
    QTest::newRow("VIDEO_YENIDEN not set") << false;
}

void TestFrmDorvantaPano::videoWatchdog()
{
    QFETCH(bool, restart);
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is needed to make the clip");
    Fixture f;
    const QString clip = f.td.path("klip.mp4");
    QProcess make;
    make.start(ffmpeg,
        { "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=duration=1:size=320x240:rate=10", "-pix_fmt",
            "yuv420p", clip });
    QVERIFY(make.waitForFinished(30000));
    QVERIFY(QFileInfo(clip).size() > 0);

    f.settings.setFlag("VIDEO", true);
    f.settings.setFlag("SLAYT", true);
    f.set("VIDEO_KLASORU", "  " + clip + " ");
    f.settings.setFlag("VIDEO_YENIDEN", restart);
    f.settings.setFlag("VIDEO_SESSIZ", true);
    FrmDorvanta_Pano board(f.ctx); // its own real player
    board.open();
    MediaPlayer* player = board.player();
    QCOMPARE(player->address(), clip);
    QVERIFY(player->isMuted());
    QVERIFY(!f.settings.flag("SLAYT")); // video wins, the slides are switched off on the settings page
    QVERIFY(!board.slideTick().isActive());
    QCOMPARE(board.videoWatchdog().isActive(), restart);
    QCOMPARE(board.videoWatchdog().interval(), 3000);
    auto* view = board.findChild<VideoView*>(board_names::WindowsMediaPlayer1);
    QVERIFY(view->isVisible());
    // Drawn by the board itself (no native window of its own), under the panels: an exam panel over the centre
    // area stays on top of the video.
    QVERIFY(!view->testAttribute(Qt::WA_NativeWindow));
    const QObjectList order = board.children();
    QVERIFY(order.indexOf(view) < order.indexOf(board.findChild<QWidget*>(board_names::Picture6)));
    QVERIFY(order.indexOf(view) < order.indexOf(board.findChild<QWidget*>(board_names::Picture7)));

    QStringList statuses;
    connect(player, &MediaPlayer::statusChanged, [&] { statuses << player->statusText(); });
    QVERIFY(QTest::qWaitFor([&] { return view->hasFrame(); }, 5000)); // its pictures reach the board
    // The clip plays to its end ...
    QVERIFY2(
        QTest::qWaitFor([&] { return statuses.contains(MediaPlayer::Stopped); }, 8000), qPrintable(statuses.join(',')));
    statuses.clear();
    // ... and within the watchdog's 3 seconds it starts again, or not at all.
    const bool restarted = QTest::qWaitFor([&] { return statuses.contains(QtMediaPlayer::Playing); }, 4500);
    QCOMPARE(restarted, restart);
    if (restart)
        QVERIFY(QTest::qWaitFor([&] { return statuses.contains(MediaPlayer::Stopped); }, 8000)); // played again

    // A new opening without video stops it and the watchdog.
    f.settings.setFlag("VIDEO", false);
    board.open();
    QVERIFY(!board.videoWatchdog().isActive());
    QCOMPARE(player->address(), QString());
}

VD_SOUND_TEST_MAIN(TestFrmDorvantaPano, QApplication)
#include "test_frm_dorvanta_pano.moc"
