// The alarms on the windows: "Acil Durum" and Ctrl+Shift+A open the alarm window; each alarm asks first (Hayır
// the default); while one sounds the status band, the display screen and the board show it in red with its
// start time, a missing sound output is said at once, "Alarmı Bitir" and Escape end it; the Alarm folder's
// melodies are offered and the choice kept in VenrokDorvanta.ini.
#include "box_answers.h"
#include "control_window.h"

#include "core/installation_settings.h"
#include "core/warning_list.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "sound/alarm_signal.h"
#include "sound/bell_log.h"
#include "ui/board/frm_dorvanta_pano.h"
#include "ui/common/alarm_banner.h"
#include "ui/control/alarm_controls.h"
#include "ui/control/alarm_window.h"
#include "ui/control/bell_history_window.h"
#include "ui/control/warning_band.h"
#include "ui/display/frm_dorvanta_tam_ekran.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>

using namespace vd;
using namespace vd::test;

// QTest keeps the values of a data row as QVariant; this lets AlarmKind be one of them.
Q_DECLARE_METATYPE(vd::AlarmKind)

namespace {
// The fixed time behind the expected texts: banners must show 10:42:05, and the bell log is read
// for this date.
const QDateTime Now(QDate(2026, 12, 30), QTime(10, 42, 5));
}

// Each test builds its own ControlWindow, sets its clock to Now before open() and then works the
// widgets as a user would. BoxAnswers replies to the questions, and c.alarmPlayer records what
// would have been played, so the tests can check the sound without hearing it.
class TestAlarmWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensFromTheBandAndTheShortcut();
    void asksBeforeItStarts_data();
    void asksBeforeItStarts();
    void shownInRedEverywhereAndEnded_data();
    void shownInRedEverywhereAndEnded();
    void missingOutputIsSaidAtOnce();
    void melodyChoiceKept();
};

void TestAlarmWindow::opensFromTheBandAndTheShortcut()
{
    ControlWindow c;
    c.clock.set(Now);
    c.open({ .show = true });
    AlarmControls* alarm = c.window->alarmControls();
    QAbstractButton* button = alarm->bandButton();
    QCOMPARE(button->text(), QStringLiteral("Acil Durum"));
    QVERIFY(button->isVisible());
    // In the band, clear of "Zil Geçmişi" and of the warnings.
    QVERIFY(button->geometry().right() < c.window->warningBand()->label()->geometry().left());
    // The alarm window is made on first use, so the pointer is null until the click. Closing only
    // hides it: the pointer is used again below.
    QVERIFY(!alarm->window());
    button->click();
    QVERIFY(alarm->window() && alarm->window()->isVisible());
    QCOMPARE(alarm->window()->windowTitle(), QStringLiteral("Acil Durum"));
    alarm->window()->close();
    QVERIFY(!alarm->window()->isVisible());

    QCOMPARE(alarm->shortcut()->key(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    // A window's shortcut reacts only while that window is active, so the key must wait for the
    // activation.
    c.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(c.window.get()));
    QTest::keyClick(c.window.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(waitFor([&] { return alarm->window()->isVisible(); }, 1000));
    // Escape with no alarm sounding closes it.
    QTest::keyClick(alarm->window(), Qt::Key_Escape);
    QVERIFY(!alarm->window()->isVisible());
}

// One row for each kind of alarm, with the exact question its button must ask.
void TestAlarmWindow::asksBeforeItStarts_data()
{
    QTest::addColumn<AlarmKind>("kind");
    QTest::addColumn<QString>("question");
    QTest::newRow("Deprem") << AlarmKind::Earthquake << "Deprem alarmı başlatılsın mı?";
    QTest::newRow("Yangın") << AlarmKind::Fire << "Yangın alarmı başlatılsın mı?";
    QTest::newRow("Tahliye") << AlarmKind::Evacuation << "Tahliye alarmı başlatılsın mı?";
    QTest::newRow("Tatbikat Sonu") << AlarmKind::AllClear << "Tatbikat Sonu alarmı başlatılsın mı?";
}

// Presses the same button twice, first refusing and then agreeing, to show that the answer alone
// decides whether the alarm starts.
void TestAlarmWindow::asksBeforeItStarts()
{
    QFETCH(AlarmKind, kind);
    ControlWindow c;
    c.clock.set(Now);
    c.open();
    c.window->alarmControls()->openWindow();
    AlarmWindow* w = c.window->alarmControls()->window();
    QPushButton* button = w->alarmButton(kind);
    QCOMPARE(button->text(), alarm_kind::name(kind));
    {
        // Set up before the click, because the question is asked and answered inside click(). The
        // block ends its life, so the next click gets answers of its own.
        BoxAnswers answers { QMessageBox::No };
        button->click();
        QCOMPARE(answers.seen.size(), 1);
        // QTEST compares with the "question" column of the current data row.
        QTEST(answers.seen[0].text, "question");
        QCOMPARE(answers.seen[0].buttons, QMessageBox::Yes | QMessageBox::No);
        // With No as the default, a stray Enter starts nothing.
        QCOMPARE(answers.seen[0].defaultButton, QMessageBox::No);
    }
    // After a No neither the session nor the player may have been touched.
    QVERIFY(!c.session->alarmActive());
    QVERIFY(c.alarmPlayer.addresses.isEmpty());
    {
        BoxAnswers answers { QMessageBox::Yes };
        button->click();
    }
    QVERIFY(c.session->alarmActive());
    QCOMPARE(c.session->alarm()->kind(), kind);
    // No melody has been chosen here, so the player gets the generated signal of this kind.
    QCOMPARE(c.alarmPlayer.address(), AlarmSignal::address(kind));
    QCOMPARE(c.session->alarm()->startedBy(), QStringLiteral("bu bilgisayar"));
}

// Three ways to end the same alarm; the checks after the end are the same for each.
void TestAlarmWindow::shownInRedEverywhereAndEnded_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Alarmı Bitir in the window") << "window";
    QTest::newRow("Alarmı Bitir in the band") << "band";
    QTest::newRow("Escape in the window") << "escape";
}

// Opens the display screen, the board and the alarm window, checks that they are quiet, starts an
// alarm, checks every banner, ends it in the row's way and checks that it has gone everywhere and
// is logged.
void TestAlarmWindow::shownInRedEverywhereAndEnded()
{
    QFETCH(QString, how);
    // Locals are destroyed in reverse order, so this must stay declared before the control window.
    FakePlayer video; // the board's, outliving the board that closes with the control window
    ControlWindow c;
    c.clock.set(Now);
    c.open({ .show = true });
    FrmDorvanta_TamEkran* display = c.window->displayScreen();
    display->show();
    auto* board = new FrmDorvanta_Pano(c.ctx(), &video);
    c.window->registerSecondaryWindow(board);
    board->resize(1366, 768);
    board->show();
    AlarmControls* controls = c.window->alarmControls();
    controls->openWindow();
    AlarmWindow* w = controls->window();
    // Finds the banner by its type among the window's children, so the display screen and the
    // board go through the same checks.
    auto bannerOf = [](QWidget* window) { return window->findChild<AlarmBanner*>(); };
    for (QWidget* window : { static_cast<QWidget*>(display), static_cast<QWidget*>(board) })
        QVERIFY(!bannerOf(window)->isVisible());
    QVERIFY(!controls->banner()->isVisible());
    // With no alarm sounding there is nothing to end.
    QVERIFY(!w->endButton()->isEnabled());

    {
        BoxAnswers answers { QMessageBox::Yes };
        w->alarmButton(AlarmKind::Earthquake)->click();
    }
    // The alarm's name in capitals and the start time taken from the test's clock.
    const QString banner = QStringLiteral("DEPREM ALARMI 10:42:05");
    QCOMPARE(controls->banner()->text(), banner);
    QCOMPARE(w->bannerLabel()->text(), banner);
    QVERIFY(w->bannerLabel()->isVisible());
    // Empty as long as the sound output is not reported missing.
    QCOMPARE(w->outputLabel()->text(), QString());
    // Remembered while the alarm sounds and compared after its end.
    const QRect endPlace = w->endButton()->geometry();
    // Full width: across the band, the display screen and the board.
    QCOMPARE(controls->banner()->width(), c.window->statusBand()->width());
    QVERIFY(controls->bandEndButton()->isVisible());
    // The button's geometry is relative to the banner; moving it by the banner's position puts
    // both rectangles in the same coordinates before they are compared.
    QVERIFY(controls->banner()->geometry().contains(
        controls->bandEndButton()->geometry().translated(controls->banner()->pos())));
    for (QWidget* window : { static_cast<QWidget*>(display), static_cast<QWidget*>(board) }) {
        AlarmBanner* b = bannerOf(window);
        QVERIFY(b->isVisible());
        QCOMPARE(b->alarmText(), banner);
        QCOMPARE(b->text().replace(u'\n', u' '), banner); // on two lines where the place is narrow
        QCOMPARE(b->width(), window->width());
        QCOMPARE(b->palette().color(QPalette::Window), QColor(AlarmBanner::Red));
        // Above everything else of the window.
        QCOMPARE(window->childAt(b->geometry().center()), b);
    }

    QVERIFY(video.isMuted()); // the board's video is silent while the alarm sounds

    // No BoxAnswers is set up here: starting an alarm asks first, ending it must not.
    if (how == QLatin1String("window"))
        w->endButton()->click();
    else if (how == QLatin1String("band"))
        controls->bandEndButton()->click();
    else
        QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!c.session->alarmActive());
    // The sound must be stopped as well as the session's state cleared.
    QCOMPARE(c.alarmPlayer.calls.last(), QStringLiteral("stop"));
    QVERIFY(!controls->banner()->isVisible());
    QVERIFY(!bannerOf(display)->isVisible());
    QVERIFY(!bannerOf(board)->isVisible());
    QVERIFY(!video.isMuted()); // "Video Sessiz" is not ticked
    QCOMPARE(w->bannerLabel()->text(), QString());
    QCOMPARE(w->endButton()->geometry(), endPlace); // nothing moved under the pointer
    QVERIFY(w->isVisible()); // Escape ended the alarm; the window stays for the next one
    const QList<QStringList> lines = c.session->bellLog().readDay(Now.date());
    // One line for the start and one for the end.
    QCOMPARE(lines.size(), 2);
    // Leaves out the first six fields, so the event and its description are compared.
    QCOMPARE(lines[1].mid(6), (QStringList { "bitti", "Deprem alarmı, bitiren: bu bilgisayar" }));
    // And in "Zil Geçmişi".
    c.window->openBellHistory();
    QTableWidget* table = c.window->bellHistory()->table();
    // Oldest first: row 0 is the start and row 1 the end, and columns 6 and 7 show the same fields
    // as the log line above.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Alarm"));
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("başladı"));
    QCOMPARE(table->item(1, 7)->text(), QStringLiteral("Deprem alarmı, bitiren: bu bilgisayar"));
}

// Starts an alarm on a computer without sound output: it must still start, and the window, the
// banner and the log must each say that it is not heard.
void TestAlarmWindow::missingOutputIsSaidAtOnce()
{
    // No sound server to reach: the sound output is missing.
    const QByteArray server = qgetenv("PULSE_SERVER");
    // Set before the control window is made, so that its sound code already finds no server at
    // this address.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    ControlWindow c;
    c.clock.set(Now);
    c.open({ .show = true });
    // The result is kept instead of checked on the spot: a failing QVERIFY leaves the function,
    // and the variable would then stay changed for the tests that follow.
    const bool missing = waitFor(
        [&] { return c.session->warnings()->lines().contains(QStringLiteral("Ses çıkışı yok: ziller duyulmayacak")); },
        3000);
    qputenv("PULSE_SERVER", server);
    QVERIFY(missing);
    AlarmControls* controls = c.window->alarmControls();
    controls->openWindow();
    AlarmWindow* w = controls->window();
    {
        BoxAnswers answers { QMessageBox::Yes };
        w->alarmButton(AlarmKind::Fire)->click();
    }
    // The alarm is active all the same; the missing output is a property of it, not a reason to
    // refuse the start.
    QVERIFY(c.session->alarm()->outputMissing());
    QCOMPARE(w->outputLabel()->text(), QStringLiteral("Ses çıkışı yok: alarm duyulmuyor"));
    QCOMPARE(controls->banner()->text(), QStringLiteral("YANGIN ALARMI 10:42:05\nSes çıkışı yok: alarm duyulmuyor"));
    // value() gives an empty entry when the log has no such line or field, so a missing line fails
    // the check instead of reading past the end.
    QVERIFY(c.session->bellLog()
                .readDay(Now.date())
                .value(0)
                .value(7)
                .endsWith(QStringLiteral("Ses çıkışı yok: alarm duyulmuyor")));
}

// Follows one choice all the way: picked in the list, written to the settings file, played by the
// alarm, shown again after a refill, and then taken back.
void TestAlarmWindow::melodyChoiceKept()
{
    ControlWindow c;
    c.clock.set(Now);
    // Both files exist before the window opens, so the list has them when it is first filled.
    QVERIFY(writeTone(c.data.path(QStringLiteral("Alarm/siren.wav")), 0.5));
    QVERIFY(writeTone(c.data.path(QStringLiteral("Alarm/anons.wav")), 0.5));
    c.open();
    AlarmControls* controls = c.window->alarmControls();
    controls->openWindow();
    QComboBox* choice = controls->window()->melodyChoice(AlarmKind::Evacuation);
    QCOMPARE(choice->currentText(), QStringLiteral("(üretilen sinyal)"));
    // The generated signal and the two files.
    QCOMPARE(choice->count(), 3);
    const int siren = choice->findText(QStringLiteral("siren.wav"));
    // findText() gives -1 for a missing entry, and 0 is the generated signal; a melody must come
    // after it.
    QVERIFY(siren > 0);
    choice->setCurrentIndex(siren);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    Q_EMIT choice->activated(siren);
    // A new InstallationSettings reads the file again, which shows that the choice was written and
    // not merely held in memory. Only the file name is kept; the player below gets the full path
    // in the Alarm folder.
    QCOMPARE(InstallationSettings(c.data.folder().iniFile()).value(QStringLiteral("Alarm/Tahliye")),
        QStringLiteral("siren.wav"));
    {
        BoxAnswers answers { QMessageBox::Yes };
        controls->window()->alarmButton(AlarmKind::Evacuation)->click();
    }
    QCOMPARE(c.alarmPlayer.address(), c.data.path(QStringLiteral("Alarm/siren.wav")));
    // Ended through the session directly, since the buttons are not the subject here.
    c.session->endAlarm(Alarm::ThisComputer);
    // Shown again as kept; then back to the signal.
    controls->window()->refillMelodies();
    QCOMPARE(choice->currentText(), QStringLiteral("siren.wav"));
    choice->setCurrentIndex(0);
    Q_EMIT choice->activated(0);
    // Choosing the generated signal is kept as an empty melody name.
    QCOMPARE(InstallationSettings(c.data.folder().iniFile()).alarmMelody(AlarmKind::Evacuation), QString());
}

QTEST_MAIN(TestAlarmWindow)
#include "test_alarm_window.moc"
