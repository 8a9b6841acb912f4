// The status band looks ahead over the coming week on the real control window: the next bell whatever day
// it falls on, rows and volumes that will not ring named days before, the volume boxes that refuse what the
// player cannot use, the note that an edit was stored, and the tray menu's actions.
#include "box_answers.h"
#include "control_window.h"
#include "fakes.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "core/warning_list.h"
#include "schedule/day_table_model.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/bell_log.h"
#include "sound/media_player.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "ui/common/volume_box.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "ui/control/tray_icon.h"
#include "ui/control/warning_band.h"
#include "ui/control/week_line.h"
#include "ui/timetable/row_shade_delegate.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace vd;
using namespace vd::test;

namespace {
// Dates for the test clock. The weekday decides which table applies: Monday reads PAZARTESI,
// Wednesday CARSAMBA. Monday the 11th is three days after Friday the 8th, so its rows fall within
// the week that the band looks ahead over.
const QDate Friday(2027, 1, 8);
const QDate Monday(2027, 1, 11);
const QDate Wednesday(2026, 12, 30);

// Reads the label's tooltip, not its text. The tests search it with contains(), so other warnings
// may stand beside the one they look for.
QString bandText(const ControlWindow& w)
{
    return w.window->warningBand()->label()->toolTip();
}

// The next-bell line, or the notice that bells are stopped. Unlike the band it is compared whole.
QString weekLine(const ControlWindow& w)
{
    return w.window->weekLine()->nextBellLabel()->text();
}
} // namespace

// Each test opens a ControlWindow of its own. Rows and clock that the window must find at its
// start are set before open(); later moves of the clock stand for time passing. What follows a
// click or a stored edit is mostly checked at once, while texts that depend on a refresh or a tick
// are polled with waitFor, whose last argument is the longest wait in milliseconds.
class TestWeekBand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inactiveRowNamedTheFridayBefore();
    void volumeBoxes_data();
    void volumeBoxes();
    void olderFileVolumeWarnedAndLoggedSilent();
    void stoppedLine();
    void savedNoteAfterAStoredEdit();
    void trayMenuActions();
};

void TestWeekBand::inactiveRowNamedTheFridayBefore()
{
    // The end of this test records real sound, so without the sink there is nothing to listen to.
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    ControlWindow w;
    QVERIFY(writeTone(w.data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    // The table holds the bare file name, while the file itself lies in the Ogrenci folder. The
    // volume is above 0 so that the recorder has something to hear.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '60'")));
    // Monday's times typed in, "Aktif" left unticked.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE PAZARTESI SET AKTIF = 0, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                       "CIKIS = '09:15' WHERE ID = 1")));
    w.clock.set(QDateTime(Friday, QTime(15, 0)));
    // The real player is needed for the recording, and a shown window for the clicks, the
    // visibility check and the grabbed pixels.
    w.open({ .realPlayer = true, .show = true });
    const QString named = QStringLiteral("Pazartesi 1. satır: saat girilmiş ama Aktif değil, çalmayacak");
    QVERIFY2(waitFor([&] { return bandText(w).contains(named); }, 3000), qPrintable(bandText(w)));
    QVERIFY(w.window->warningBand()->label()->isVisible());
    // The row left inactive does not count as a coming bell, so the line finds none in the whole
    // week.
    QCOMPARE(weekLine(w), QStringLiteral("Sonraki zil: yok"));

    // The grid shows the row greyed; ticking its "Aktif" box (a real click) stores it and ends the warning.
    w.window->selectPage(FrmDorvanta::Page::Saatler);
    // Brings Monday's table into the grid, as the 08:30 read from its first row confirms.
    QTest::mouseClick(w.find<QAbstractButton>(control_names::ButtonOffice2), Qt::LeftButton);
    auto* grid = w.find<QTableView>(control_names::VSFlexGrid1);
    QVERIFY(grid);
    const QModelIndex student = grid->model()->index(0, DayTableModel::Student);
    QCOMPARE(student.data().toString(), QStringLiteral("08:30"));
    // What the grid draws: the row's ground is grey while "Aktif" is unticked.
    auto ground = [&] {
        // Sampled three pixels inside the cell, off its edge, so that the background is read and
        // not a border.
        const QRect r = grid->visualRect(grid->model()->index(0, DayTableModel::StudentMessage));
        return QColor(grid->viewport()->grab().toImage().pixel(r.left() + 3, r.top() + 3));
    };
    QCOMPARE(ground(), RowShadeDelegate::InactiveBackground);
    const QModelIndex active = grid->model()->index(0, DayTableModel::Active);
    const QRect cell = grid->visualRect(active);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // Read straight after the click, without waiting: the box stores its value while the click is
    // handled.
    QCOMPARE(w.data.query(QStringLiteral("SELECT AKTIF FROM PAZARTESI WHERE ID = 1")).toInt(), 1);
    QVERIFY(ground() != RowShadeDelegate::InactiveBackground);
    // The shade belongs to a single row, so ticking the first must leave the second grey.
    QCOMPARE(QColor(grid->viewport()->grab().toImage().pixel(
                 grid->visualRect(grid->model()->index(1, DayTableModel::StudentMessage)).topLeft() + QPoint(3, 3))),
        RowShadeDelegate::InactiveBackground); // the next row is still inactive
    // The band and the line catch up with the edit a little later, so both are polled.
    QVERIFY2(waitFor([&] { return !bandText(w).contains(named); }, 3000), qPrintable(bandText(w)));
    QVERIFY2(waitFor([&] { return weekLine(w) == QStringLiteral("Sonraki zil: Pazartesi 11 Ocak 08:30 Öğrenci Zili"); },
                 3000),
        qPrintable(weekLine(w)));

    // Monday morning: the bell rings, heard in the sink.
    w.clock.set(QDateTime(Monday, QTime(8, 29, 57)));
    QVERIFY(w.waitTick());
    QVERIFY2(waitFor([&] { return weekLine(w) == QStringLiteral("Sonraki zil: bugün 08:30 Öğrenci Zili"); }, 3000),
        qPrintable(weekLine(w)));
    // Recording has to run before the clock reaches 08:30, or the beginning of the bell could be
    // missed.
    SinkRecorder rec;
    QVERIFY(rec.start());
    // The clock is moved to the exact second by hand, and the tick that follows lets the program
    // notice it.
    w.clock.set(QDateTime(Monday, QTime(8, 30, 0)));
    QVERIFY(w.waitTick());
    // Polled after the tick, since that is what sets the bell off.
    QVERIFY(waitFor([&] { return w.ctx().player->statusText() == MediaPlayer::Stopped; }, 6000));
    // Lets the last of the sound reach the recorder before it is stopped.
    QTest::qWait(300);
    rec.stop();
    // A negative value means that no sound was found in the recording.
    QVERIFY2(rec.firstSoundMs() >= 0, "Monday's bell was not heard");
    // The same row also holds the teachers' time, which is next once the 08:30 bell is over.
    QCOMPARE(weekLine(w), QStringLiteral("Sonraki zil: bugün 08:35 Öğretmen Zili"));
    const QList<QStringList> log = w.session->bellLog().readDay(Monday);
    QVERIFY(!log.isEmpty());
    // Field 6 of a log line tells whether the bell rang.
    QCOMPARE(log.last().value(6), QStringLiteral("çaldı"));
}

void TestWeekBand::volumeBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field"); // of the settings record
    QTest::addColumn<QString>("column"); // in the file (the music row's box is a second view of ANONS_SES)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKeys"); // typed key by key into the emptied box, else pasted over its text
    QTest::addColumn<QString>("shown"); // what the box and the record hold afterwards
    struct Box {
        const char* name;
        QString field;
        const char* column;
    };
    // For the first two boxes the settings field and the file's column share a name. Text8 works
    // through a view field of its own, but its value must end up in ANONS_SES.
    const Box boxes[] = { { "Text1", QStringLiteral("OGRENCI_SES"), "OGRENCI_SES" },
        { "Text12", QStringLiteral("MARS_SES"), "MARS_SES" },
        { "Text8", SettingsModel::MusicVolumeView, "ANONS_SES" } };
    for (const Box& b : boxes) {
        const QString box = QString::fromLatin1(b.name);
        const QString column = QString::fromLatin1(b.column);
        QTest::addRow("%s 80", b.name) << box << b.field << column << "80" << false << "80";
        QTest::addRow("%s 0", b.name) << box << b.field << column << "0" << false << "0";
        QTest::addRow("%s 100", b.name) << box << b.field << column << "100" << false << "100";
        // A refused paste leaves the box at 50, the value volumeBoxes stores beforehand. The same
        // holds for the refused rows below.
        QTest::addRow("%s abc", b.name) << box << b.field << column << "abc" << false << "50";
        QTest::addRow("%s -5", b.name) << box << b.field << column << "-5" << false << "50";
        QTest::addRow("%s 101", b.name) << box << b.field << column << "101" << false << "50";
        // The space makes the whole text unusable; it is not dropped to give 80.
        QTest::addRow("%s 8 0", b.name) << box << b.field << column << "8 0" << false << "50";
        // The box has been emptied and takes none of the letters, so it is still empty when left
        // and goes back to 50.
        QTest::addRow("%s abc by keys", b.name) << box << b.field << column << "abc" << true << "50";
    }
    // Key by key the digits that fit are taken and the one that does not is refused.
    QTest::newRow("Text1 101 by keys") << "Text1"
                                       << "OGRENCI_SES"
                                       << "OGRENCI_SES"
                                       << "101" << true << "10";
}

void TestWeekBand::volumeBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(bool, byKeys);
    QFETCH(QString, shown);
    ControlWindow w;
    // A known value in all three columns, so that a refused entry can be told from a stored one.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_SES = '50', MARS_SES = '50', ANONS_SES = '50'")));
    w.open({ .show = true });
    // Text1 is on the bells page, the other two on the ceremony page. The box must be visible to
    // receive real keys.
    w.window->selectPage(box == QLatin1String("Text1") ? FrmDorvanta::Page::Ziller : FrmDorvanta::Page::Toren);
    auto* edit = w.find<QLineEdit>(box);
    QVERIFY(edit && edit->isVisible());
    auto* rule = edit->findChild<VolumeRule*>();
    QVERIFY(rule);
    // Attached before any input, so that it counts refusals from the first key on.
    QSignalSpy refused(rule, &VolumeRule::refused);
    // Without the selection the paste would be inserted beside the 50 instead of replacing it.
    edit->selectAll();
    if (byKeys) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    } else {
        QApplication::clipboard()->setText(typed);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Input was taken whole exactly when the text typed equals the text shown. For "101" by keys
    // the two differ (101 and 10), so a refusal is expected although two digits went in.
    const bool accepted = typed == shown;
    QCOMPARE(refused.isEmpty(), accepted);
    if (!accepted) {
        // A refusal must also be explained to the user by a visible tip beside the box.
        QVERIFY(rule->tip() && rule->tip()->isVisible());
        QCOMPARE(rule->tip()->text(), VolumeRule::RefusedTip);
    }
    // Return stores the text; the focus event after it is sent by hand, so no other widget has to
    // take the focus.
    QTest::keyClick(edit, Qt::Key_Return);
    // Leaving the box: what it held half-typed (emptied) shows the stored value again.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    // Box, settings record and file must agree. For Text8 the last check shows that the view field
    // writes to the shared column.
    QCOMPARE(edit->text(), shown);
    QCOMPARE(w.settings().text(field), shown);
    QCOMPARE(w.data.query(QStringLiteral("SELECT %1 FROM GENEL").arg(column)).toString(), shown);
}

void TestWeekBand::olderFileVolumeWarnedAndLoggedSilent()
{
    ControlWindow w;
    QVERIFY(writeMelody(w.data.path(QStringLiteral("Ogretmen/ogretmen.wav"))));
    // An older file's volume: no number at all. The box shows it as it stands.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRETMEN_ZIL = 'ogretmen.wav', OGRETMEN_SES = 'abc'")));
    // Wednesday's teacher bell at 08:35 is the one that uses the unusable volume.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                       "CIKIS = '09:15' WHERE ID = 1")));
    w.clock.set(QDateTime(Wednesday, QTime(8, 34, 58)));
    // Opened without the real player, so w.player records the calls made to it and nothing has to
    // be audible.
    w.open();
    QCOMPARE(w.find<QLineEdit>(control_names::Text2)->text(), QStringLiteral("abc"));
    const QString warned = QStringLiteral("Öğretmen zili sesi 'abc': zil duyulmayacak");
    // The warning has to appear while the bell is still ahead, two seconds before it is due.
    QVERIFY2(waitFor([&] { return bandText(w).contains(warned); }, 3000), qPrintable(bandText(w)));
    QCOMPARE(w.settings().text(QStringLiteral("OGRETMEN_SES")), QStringLiteral("abc")); // not rewritten

    // The bell is still started at its time, but text that is no number reaches the player as
    // volume 0.
    w.clock.set(QDateTime(Wednesday, QTime(8, 35, 0)));
    QVERIFY(waitFor([&] { return w.player.calls.contains(QStringLiteral("play")); }, 3000));
    QVERIFY(w.player.calls.contains(QStringLiteral("volume:0")));
    // Playback is ended by hand here, and the log line is waited for afterwards.
    w.player.finish();
    QVERIFY(waitFor([&] { return !w.session->bellLog().readDay(Wednesday).isEmpty(); }, 3000));
    // The last line of the day: field 2 names the bell, field 6 says whether it rang and field 7
    // gives the reason.
    const QStringList line = w.session->bellLog().readDay(Wednesday).last();
    QCOMPARE(line.value(2), QStringLiteral("Öğretmen zili"));
    QCOMPARE(line.value(6), QStringLiteral("çalmadı"));
    QVERIFY2(line.value(7).contains(QStringLiteral("ses 0")), qPrintable(line.join(u',')));
    // Once the time has passed, the band reports the silent bell itself, with its time and the
    // reason.
    QVERIFY2(waitFor([&] { return bandText(w).contains(QStringLiteral("08:35 Öğretmen zili çalmadı: ses 0")); }, 2000),
        qPrintable(bandText(w)));
}

void TestWeekBand::stoppedLine()
{
    ControlWindow w;
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '10:00', OGRETMEN = '10:40', "
                                       "CIKIS = '11:20' WHERE ID = 1")));
    // Between the 10:00 and the 10:40 bell of the row, so the first is over and the second is
    // next.
    w.clock.set(QDateTime(Wednesday, QTime(10, 20)));
    w.open();
    QVERIFY2(waitFor([&] { return weekLine(w) == QStringLiteral("Sonraki zil: bugün 10:40 Öğretmen Zili"); }, 3000),
        qPrintable(weekLine(w)));
    QTest::mouseClick(w.find<QAbstractButton>(control_names::ButtonOffice18), Qt::LeftButton); // "Durdur"
    // Checked without waiting: stopping changes the line within the click, and so does starting
    // below.
    QCOMPARE(weekLine(w), QStringLiteral("Ziller durduruldu"));
    // The page's own texts stay as they are.
    QCOMPARE(w.text(StatusTexts::NextBellTime), Scheduler::StoppedText);
    QTest::mouseClick(w.find<QAbstractButton>(control_names::ButtonOffice17), Qt::LeftButton); // "Başlat"
    // Starting again finds the same bell, because the clock has not moved and 10:40 is still
    // ahead.
    QCOMPARE(weekLine(w), QStringLiteral("Sonraki zil: bugün 10:40 Öğretmen Zili"));
}

void TestWeekBand::savedNoteAfterAStoredEdit()
{
    ControlWindow w;
    // Set with seconds because the note prints the clock's time to the second.
    w.clock.set(QDateTime(Wednesday, QTime(10, 42, 5)));
    w.open({ .show = true });
    QLabel* saved = w.window->weekLine()->savedLabel();
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    auto* name = w.find<QLineEdit>(control_names::Text7);
    QVERIFY(name);
    // A box left without an edit stores nothing new: no note.
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    // Handles events still queued, so that a note shown late would be caught by the next check.
    QApplication::processEvents();
    QVERIFY(!saved->isVisible());
    QTest::keyClicks(name, QStringLiteral(" Lisesi"));
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(saved->isVisible());
    QCOMPARE(saved->text(), QStringLiteral("Kaydedildi 10:42:05"));
    // Only the ending is compared, so the test does not depend on the name the data starts with.
    QVERIFY(w.data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString().endsWith(QStringLiteral(" Lisesi")));
    // A few seconds, then gone.
    QVERIFY(waitFor([&] { return !saved->isVisible(); }, WeekLine::SavedShownMs + 2000));

    // A timetable cell stored says so as well; one the file refuses does not.
    w.clock.set(QDateTime(Wednesday, QTime(10, 43, 0)));
    // Edited through the model directly, which goes the same way as the grid's cells without
    // needing clicks. The clock has moved on, so 10:43:00 cannot be the earlier note.
    auto* model = qobject_cast<DayTableModel*>(w.find<QTableView>(control_names::VSFlexGrid1)->model());
    QVERIFY(model);
    QVERIFY(model->setData(model->index(3, DayTableModel::Student), QStringLiteral("12:10")));
    QVERIFY(saved->isVisible());
    QCOMPARE(saved->text(), QStringLiteral("Kaydedildi 10:43:00"));
    // The note must be gone before the refused edit is tried, or the check that none is visible
    // would see this one.
    QVERIFY(waitFor([&] { return !saved->isVisible(); }, WeekLine::SavedShownMs + 2000));
    QSqlQuery readOnly(w.ctx().db->connection());
    // Makes SQLite refuse writes on the program's own connection. The next edit then fails in the
    // file although its time is valid, and setData must report that by returning false.
    QVERIFY(readOnly.exec(QStringLiteral("PRAGMA query_only = 1")));
    QVERIFY(!model->setData(model->index(4, DayTableModel::Student), QStringLiteral("12:50")));
    QApplication::processEvents();
    QVERIFY(!saved->isVisible());
}

void TestWeekBand::trayMenuActions()
{
    ControlWindow w;
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '10:00', OGRETMEN = '10:40', "
                                       "CIKIS = '11:20' WHERE ID = 1")));
    w.clock.set(QDateTime(Wednesday, QTime(10, 20)));
    w.open({ .askBeforeExit = true, .show = true });
    TrayIcon* tray = w.window->trayIcon();
    QVERIFY(tray);
    QCOMPARE(tray->menu()->actions().first()->text(), QStringLiteral("Göster"));
    // The tray's tooltip carries the same sentence as the next-bell line of the window.
    QVERIFY2(waitFor([&] { return tray->toolTip() == QStringLiteral("Sonraki zil: bugün 10:40 Öğretmen Zili"); }, 3000),
        qPrintable(tray->toolTip()));

    // "Zilleri Durdur" stops the bells as "Durdur" does; the item then offers "Zilleri Başlat".
    QCOMPARE(tray->bellsAction()->text(), QStringLiteral("Zilleri Durdur"));
    // A single action serves both ways: its text names what the next trigger will do. Scheduler,
    // window title and tooltip have to change with it at once.
    tray->bellsAction()->trigger();
    QVERIFY(!w.ctx().scheduler->isRunning());
    QCOMPARE(w.window->windowTitle(), Scheduler::StoppedTitle);
    QCOMPARE(tray->bellsAction()->text(), QStringLiteral("Zilleri Başlat"));
    QCOMPARE(tray->toolTip(), QStringLiteral("Ziller durduruldu"));
    tray->bellsAction()->trigger();
    QVERIFY(w.ctx().scheduler->isRunning());
    QCOMPARE(w.window->windowTitle(), Scheduler::RunningTitle);
    QCOMPARE(tray->bellsAction()->text(), QStringLiteral("Zilleri Durdur"));

    // "Göster" brings a minimised window back.
    w.window->showMinimized();
    // Minimising is up to the window system and may take a moment, so it is waited for; otherwise
    // "Göster" might be triggered on a window not yet minimised.
    QVERIFY(waitFor([&] { return w.window->isMinimized(); }, 2000));
    tray->showAction()->trigger();
    QVERIFY(waitFor([&] { return !w.window->isMinimized() && w.window->isVisible(); }, 2000));

    // "Çıkış" asks first: No keeps the program, Yes ends it.
    {
        // The answer has to be in place before the trigger, because the question is shown and
        // answered while trigger() runs. The block ends this set of answers before the next one
        // begins.
        BoxAnswers answers { QMessageBox::No };
        tray->exitAction()->trigger();
        QCOMPARE(answers.seen.size(), 1);
        // Checked by name, so that another message box answered by chance would not pass for the
        // exit question.
        QCOMPARE(answers.seen.first().name, QStringLiteral("ExitQuestion"));
        QVERIFY(w.window->isVisible());
    }
    {
        BoxAnswers answers { QMessageBox::Yes };
        tray->exitAction()->trigger();
        QCOMPARE(answers.seen.size(), 1);
        // After Yes the window is already gone when trigger() returns.
        QVERIFY(!w.window->isVisible());
    }
}

// The window and its controls are widgets, so the application object has to be a QApplication.
VD_SOUND_TEST_MAIN(TestWeekBand, QApplication)
#include "test_week_band.moc"
