// The bells page and the scheduler on the real control window: bells heard in the null sink's
// recording, the libraries' buttons on a real data folder, the shutdown through the shell seam.
#include "box_answers.h"
#include "control_window.h"
#include "fakes.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/media_player.h"
#include "sound/sound_state.h"
#include "store/settings_model.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

using namespace vd;
using namespace vd::test;

namespace {
// Has to be a Wednesday, as the tests keep their bells in the CARSAMBA table.
const QDate Wednesday(2026, 12, 30);

// The control window on the bells page, its clock just before the first bell of a Wednesday.
struct Window : ControlWindow {
    // Tests that need another second set the clock again before open().
    Window() { clock.set(QDateTime(Wednesday, QTime(8, 29, 50))); }
    // realPlayer: the session's own Qt player, heard in the sink.
    void open(bool realPlayer)
    {
        ControlWindow::open({ .realPlayer = realPlayer });
        window->show();
        window->selectPage(FrmDorvanta::Page::Ziller);
    }
};

} // namespace

// Tests that listen to the sink open the window with the real player and are skipped without a
// sound server. The others leave the player a fake and read the calls it recorded, so they run
// anywhere.
class TestBellsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void studentBellHeardOnItsTick();
    void bellByHandWhileStopped();
    void pageControlsAreBound();
    void choosersTakeNoTypedEntries_data();
    void choosersTakeNoTypedEntries();
    void shortListShowsItsRowsWhole_data();
    void shortListShowsItsRowsWhole();
    void deleteFromThePage();
    void shutdownStoresThenRunsCommand();
    void shutdownBoxRuleOnTheBox();
    void noCatchUpForSecondsWhileStopped();
};

// The sound itself is the proof: one stretch of it in the recording, of the melody's length and at
// the set volume.
void TestBellsPage::studentBellHeardOnItsTick()
{
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    Window w;
    QVERIFY(writeTone(w.data.path(QStringLiteral("Ogrenci/zil.wav")), 1.0, 660.0, 0.5));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '50'")));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                       "CIKIS = '09:15' WHERE ID = 1")));
    // The clock stands on the bell's second before the window opens, so the first tick has to ring
    // it.
    w.clock.set(QDateTime(Wednesday, QTime(8, 30, 0)));
    SinkRecorder rec;
    // Started before the window, because the bell may sound as soon as the scheduler runs.
    QVERIFY(rec.start());
    w.open(true);
    QVERIFY(w.waitTick());
    // Checked straight after the tick, while the one-second melody is still playing.
    QCOMPARE(w.ctx().sound->nowPlaying, SoundState::StudentBellTag);
    QCOMPARE(w.text(StatusTexts::NowPlaying), QStringLiteral("Öğrenci Zili Çalıyor .."));
    QCOMPARE(w.text(StatusTexts::Period), QStringLiteral("1.Tenefüs"));
    QCOMPARE(w.text(StatusTexts::NextBellKind), QStringLiteral("Öğretmen Zili"));
    // Counted from the standing clock to the teacher bell: 08:35:00 - 08:30:00 = 00:05:00.
    QCOMPARE(w.text(StatusTexts::TimeLeft), QStringLiteral("00:05:00"));
    // The clock stands still: later ticks of the same second ring nothing again.
    QVERIFY(waitFor([&] { return w.ctx().player->statusText() == MediaPlayer::Stopped; }, 5000));
    // One more tick on 08:30:00 after the melody has ended. If the second could ring twice, a
    // second stretch of sound would start here, and the 600 ms below give it time to reach the
    // recording.
    QVERIFY(w.waitTick());
    QTest::qWait(600);
    rec.stop();
    const auto spans = rec.soundSpans();
    QCOMPARE(spans.size(), 1);
    // The melody lasts 1000 ms. The 200 ms of slack allow for the edges of the sound being found a
    // little late or early.
    QVERIFY2(spans[0].second - spans[0].first > 800, qPrintable(QString::number(spans[0].second - spans[0].first)));
    // A 0.5 sine has an RMS of 0.354; at volume 50 the sink gets half of it.
    const double level = rec.rmsBetween(spans[0].first + 100, spans[0].second - 100);
    // 0.354 x 0.5 = 0.177, so levels from about 0.147 to 0.207 pass. The full volume's 0.354 would
    // not.
    QVERIFY2(qAbs(level - 0.177) < 0.03, qPrintable(QString::number(level)));
}

// The scheduler is stopped first, so the bell heard can only come from the button. Ringing by hand
// must also leave the scheduler stopped.
void TestBellsPage::bellByHandWhileStopped()
{
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    Window w;
    QVERIFY(writeTone(w.data.path(QStringLiteral("Cikis/cikis.wav")), 0.8, 440.0, 0.5));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET CIKIS_ZIL = 'cikis.wav', CIKIS_SES = '100'")));
    w.open(true);
    w.session->stopAction();
    SinkRecorder rec;
    QVERIFY(rec.start());
    auto* button = w.find<QAbstractButton>(control_names::ButtonOffice31);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(w.ctx().sound->nowPlaying, SoundState::ExitBellTag);
    QVERIFY(waitFor([&] { return w.ctx().player->statusText() == MediaPlayer::Stopped; }, 5000));
    QTest::qWait(300);
    rec.stop();
    // The title and the next-bell text are checked as well, since a bell by hand could overwrite
    // them.
    QVERIFY(!w.ctx().scheduler->isRunning());
    QCOMPARE(w.window->windowTitle(), Scheduler::StoppedTitle);
    QCOMPARE(w.text(StatusTexts::NextBellTime), Scheduler::StoppedText);
    QVERIFY2(rec.firstSoundMs() >= 0, "the bell was not heard");
    // The 500 ms measured lie well inside the 800 ms melody.
    const double level = rec.rmsBetween(rec.firstSoundMs() + 100, rec.firstSoundMs() + 600);
    // Volume 100 leaves the tone as written, at an RMS of 0.354, twice what the student bell's
    // test hears at volume 50.
    QVERIFY2(qAbs(level - 0.354) < 0.05, qPrintable(QString::number(level)));
}

void TestBellsPage::pageControlsAreBound()
{
    Window w;
    QVERIFY(writeMelody(w.data.path(QStringLiteral("Ogrenci/b.wav"))));
    QVERIFY(writeFile(w.data.path(QStringLiteral("Ogrenci/A.wav"))));
    QVERIFY(writeFile(w.data.path(QStringLiteral("Toren/marş.mp3"))));
    // Four kinds of stored value: a melody missing from the folder, a name of blanks only, a
    // number and a flag. They are written before the window opens, as its controls are filled
    // then.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'yok.wav', OGRETMEN_ZIL = '   ', "
                                       "OGRENCI_SURE = '45', CIKIS_ANONS = 1")));
    w.open(false);
    auto* combo1 = w.find<QComboBox>(control_names::Combo1);
    QVERIFY(combo1);
    // Only the two files in the folder are entries. The stored yok.wav shows as the current text
    // but is not added to the list.
    QCOMPARE(combo1->count(), 2);
    QCOMPARE(combo1->itemText(0), QStringLiteral("A.wav"));
    QCOMPARE(combo1->currentText(), QStringLiteral("yok.wav")); // a stored choice survives the refill
    QCOMPARE(w.find<QComboBox>(control_names::Combo2)->currentText(), QString()); // blanks do not
    QCOMPARE(w.find<QLineEdit>(control_names::Text4)->text(), QStringLiteral("45"));
    // The three rows are captioned as the bells are named everywhere else.
    QCOMPARE(w.find<QLabel>("BellCaption1")->text(), QStringLiteral("Öğrenci"));
    QCOMPARE(w.find<QLabel>("BellCaption2")->text(), QStringLiteral("Öğretmen"));
    QCOMPARE(w.find<QLabel>("BellCaption3")->text(), QStringLiteral("Çıkış"));
    QVERIFY(w.find<QAbstractButton>(control_names::Check9)->isChecked());
    // The Toren choosers of the ceremony page are filled by the same start-up step.
    if (auto* combo4 = w.find<QComboBox>(control_names::Combo4))
        QCOMPARE(combo4->itemText(0), QStringLiteral("marş.mp3"));

    // Index 1 is b.wav. The choice has to reach the settings at once, without a separate save.
    combo1->setCurrentIndex(1);
    QCOMPARE(w.ctx().settings->text(QStringLiteral("OGRENCI_ZIL")), QStringLiteral("b.wav"));
    auto* volume = w.find<QLineEdit>(control_names::Text1);
    volume->clear();
    // Typed key by key, so the text passes the box's own input handling. The 85.5 must arrive at
    // the player as the whole number 86.
    QTest::keyClicks(volume, QStringLiteral("85.5"));
    w.find<QAbstractButton>(control_names::ButtonOffice29)->click();
    // The whole list is compared, so the order counts, volume before address before play, and no
    // earlier call to the player may have happened since the window opened.
    QCOMPARE(w.player.calls,
        (QStringList {
            "volume:86", QStringLiteral("address:") + w.data.path(QStringLiteral("Ogrenci/b.wav")), "play" }));
    // Ringing by hand while the scheduler runs must not stop it, the counterpart of
    // bellByHandWhileStopped().
    QVERIFY(w.ctx().scheduler->isRunning());
}

void TestBellsPage::choosersTakeNoTypedEntries_data()
{
    QTest::addColumn<QString>("chooser");
    // The number is cast to FrmDorvanta::Page in the test, so a change in the order of that enum
    // has to be followed here.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("entries"); // what the list offers before and after
    for (const QString& name : { control_names::Combo1, control_names::Combo2, control_names::Combo3 })
        QTest::newRow(qPrintable(name)) << name << 3 << 1;
    for (const QString& name : { control_names::Combo4, control_names::Combo5 })
        QTest::newRow(qPrintable(name)) << name << 1 << 1;
    QTest::newRow("Combo6") << control_names::Combo6 << 1 << 1;
    // This chooser offers ports and not files, so its five entries do not depend on what the test
    // puts in the folders.
    QTest::newRow("Combo7") << control_names::Combo7 << 3 << 5;
}

// A name typed into a chooser and confirmed with Enter is the choice; it never becomes an entry of the list.
void TestBellsPage::choosersTakeNoTypedEntries()
{
    QFETCH(QString, chooser);
    QFETCH(int, page);
    QFETCH(int, entries);
    Window w;
    // One file in each folder gives every file chooser exactly one entry, the count named in its
    // data row.
    for (const char* folder : { "Ogrenci", "Ogretmen", "Cikis", "Toren", "Anonslar" })
        QVERIFY(writeFile(w.data.path(QString::fromLatin1(folder) + QStringLiteral("/var.mp3"))));
    w.open(false);
    w.window->selectPage(FrmDorvanta::Page(page));
    auto* combo = w.window->findChild<QComboBox*>(chooser);
    // A QComboBox has a line edit only when it is editable, so this also shows that typing is
    // possible at all.
    QVERIFY(combo && combo->lineEdit());
    QCOMPARE(combo->count(), entries);
    // A name in another letter case is not completed to an entry: "com1" is no port.
    for (const char* typed : { "yeni.mp3", "Com9", "com1" }) {
        // Selecting everything lets the typed name replace the one before it instead of being
        // added to it.
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(typed));
        // An editable QComboBox by default adds the text as an entry on Enter. The count after the
        // loop shows that this does not happen here.
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QString::fromLatin1(typed));
    }
    QCOMPARE(combo->count(), entries);
    QCOMPARE(combo->findText(QStringLiteral("yeni.mp3")), -1);
}

// A list of two melodies: each row of the open list is as tall as its text, accents above and below included.
void TestBellsPage::shortListShowsItsRowsWhole_data()
{
    QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR of a run of its own; empty: this run
    // The test names this row when it starts itself again, so renaming it breaks the run at scale
    // 2. Its scale must stay empty, or the program started would start another.
    QTest::newRow("scale 1") << "";
    QTest::newRow("scale 2") << "2";
}

// Run for scale 2, it only starts this same program again and takes over the result. The measuring
// below is done in a run whose own scale is empty.
void TestBellsPage::shortListShowsItsRowsWhole()
{
    QFETCH(QString, scale);
    if (!scale.isEmpty()) {
        // The scale is fixed when the program starts: this test runs again in a program of that scale.
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        run.setProcessEnvironment(env);
        // Qt Test accepts "function:data row" as an argument, so the new program runs just this
        // test with the "scale 1" row. That row has no scale of its own, so the branch is not
        // entered a second time.
        run.start(QCoreApplication::applicationFilePath(), { QStringLiteral("shortListShowsItsRowsWhole:scale 1") });
        QVERIFY(run.waitForFinished(60000));
        // Qt Test exits with the number of failed tests, so 0 means that all passed. Otherwise the
        // inner run's output becomes the message here, as it names the row that failed.
        QVERIFY2(run.exitCode() == 0, run.readAllStandardOutput().constData());
        return;
    }
    Window w;
    for (const QString& name : { QStringLiteral("Çanlı Şarkı öğün.mp3"), QStringLiteral("İğne Ğüz.mp3") })
        QVERIFY(writeFile(w.data.path(QStringLiteral("Ogrenci/") + name)));
    w.open(false);
    auto* combo = w.find<QComboBox>(control_names::Combo1);
    QVERIFY(combo->count() >= 2);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The rows have their final places only once the popup is on the screen. Measured earlier, the
    // rectangles could be empty or out of date.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    for (int i = 0; i < combo->count(); ++i) {
        const QModelIndex index = view->model()->index(i, 0);
        const QRect row = view->visualRect(index);
        // An item may carry a font of its own. The text has to be measured in the font it is drawn
        // with, or the comparison means nothing.
        const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view->font();
        const QRect ink = QFontMetrics(font).boundingRect(index.data().toString());
        QVERIFY2(row.height() >= ink.height(),
            qPrintable(QStringLiteral("%1: row %2 px, text %3 px")
                           .arg(index.data().toString())
                           .arg(row.height())
                           .arg(ink.height())));
        // A row can be tall enough and still be cut off by the list's edge. QRect::bottom() is the
        // last pixel inside, so a 40-pixel row at the top ends at 39 and exactly fits a list 40
        // pixels high.
        const QRect room = view->viewport()->rect();
        QVERIFY2(row.top() >= room.top() && row.bottom() <= room.bottom(),
            qPrintable(QStringLiteral("%1: row %2..%3, list %4..%5")
                           .arg(index.data().toString())
                           .arg(row.top())
                           .arg(row.bottom())
                           .arg(room.top())
                           .arg(room.bottom())));
    }
    // With VD_SHOT set to a file name, a picture of the open list is saved there for looking at,
    // which has to happen before the popup closes. The inner run inherits the variable, so after a
    // full run the picture is the one at scale 2.
    if (!qEnvironmentVariableIsEmpty("VD_SHOT"))
        view->window()->grab().save(qEnvironmentVariable("VD_SHOT"));
    combo->hidePopup();
}

// Two deletions are confirmed with Yes: a name that leads out of the library's folder, which must
// have no effect, and a plain one, which must remove the file.
void TestBellsPage::deleteFromThePage()
{
    Window w;
    QVERIFY(writeFile(w.data.path(QStringLiteral("Ogretmen/eski.wav"))));
    QVERIFY(writeFile(w.data.path(QStringLiteral("Ogretmen/kalan.wav"))));
    // Lies in the data folder itself, exactly where "../x" leads from Ogretmen.
    QVERIFY(writeFile(w.data.path(QStringLiteral("x"))));
    w.open(false);
    auto* combo = w.find<QComboBox>(control_names::Combo2);
    auto* remove = w.find<QAbstractButton>(control_names::ButtonOffice15);
    QVERIFY(combo && remove);

    combo->setEditText(QStringLiteral("../x"));
    BoxAnswers boxes { QMessageBox::Yes, QMessageBox::Yes };
    remove->click();
    // The question was asked and answered Yes, so the file's survival below is not owed to a
    // refusal in the box.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("../x - Dosyasını Silmek İstediğinizden Eminmisiniz ?"));
    QVERIFY(QFile::exists(w.data.path(QStringLiteral("x"))));
    QCOMPARE(combo->currentText(), QStringLiteral("../x")); // nothing deleted, nothing cleared

    combo->setEditText(QStringLiteral("eski.wav"));
    remove->click();
    QCOMPARE(boxes.seen.size(), 2);
    QVERIFY(!QFile::exists(w.data.path(QStringLiteral("Ogretmen/eski.wav"))));
    // The list is filled again after the deletion, so only the remaining file is offered.
    QCOMPARE(combo->count(), 1);
    QCOMPARE(combo->itemText(0), QStringLiteral("kalan.wav"));
    QCOMPARE(combo->currentText(), QString());
    // The stored choice goes together with the file, so the settings no longer name a melody that
    // is gone.
    QCOMPARE(w.ctx().settings->text(QStringLiteral("OGRETMEN_ZIL")), QString());
}

// The shell is a fake that only records commands. The clock is moved by hand over the set second:
// 17:29:59 gives none, 17:30:00 one, and 17:30:01 no further one.
void TestBellsPage::shutdownStoresThenRunsCommand()
{
    Window w;
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET BILGISAYAR_KAPAT = '17:30'")));
    w.clock.set(QDateTime(Wednesday, QTime(17, 29, 59)));
    w.open(false);
    QVERIFY(w.waitTick());
    QVERIFY(w.shell.commands.isEmpty());
    // An edit not yet stored must be in the file before the machine goes down.
    w.ctx().settings->setText(QStringLiteral("KURUMADI"), QStringLiteral("Atatürk Ortaokulu"));
    w.clock.set(QDateTime(Wednesday, QTime(17, 30, 0)));
    QVERIFY(w.waitTick());
    QCOMPARE(w.shell.commands, QStringList { "systemctl poweroff" });
    // Read from the database and not from the settings object, which would show the new name even
    // if it had not been stored.
    QCOMPARE(
        w.data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Atatürk Ortaokulu"));
    QVERIFY(w.waitTick()); // the same second again: no second command
    w.clock.set(QDateTime(Wednesday, QTime(17, 30, 1)));
    QVERIFY(w.waitTick());
    QCOMPARE(w.shell.commands.size(), 1);
    QVERIFY(w.ctx().scheduler->isRunning());
}

// The box puts its text into the form HH:mm while it is being filled. Loaded, 1a:305 becomes
// 10:30: the letter turns into 0 and the sixth character is dropped.
void TestBellsPage::shutdownBoxRuleOnTheBox()
{
    Window w;
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET BILGISAYAR_KAPAT = '1a:305'")));
    w.open(false);
    auto* box = w.find<QLineEdit>(control_names::Text25);
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("10:30")); // the loaded text is put right too
    // The corrected text also has to reach the settings, although nobody has typed anything yet.
    QCOMPARE(w.ctx().settings->text(QStringLiteral("BILGISAYAR_KAPAT")), QStringLiteral("10:30"));
    w.window->selectPage(FrmDorvanta::Page::GenelAyarlar);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("1730"));
    // The third place belongs to the colon, so the 3 typed there is replaced by it: 1, 7, 3, 0
    // gives "17:0" and not "17:30".
    QCOMPARE(box->text(), QStringLiteral("17:0"));
    // The cursor must stand at the end after the correction, or the next key would land in the
    // middle of the text.
    QCOMPARE(box->cursorPosition(), 4);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("17:30"));
    QCOMPARE(w.ctx().settings->text(QStringLiteral("BILGISAYAR_KAPAT")), QStringLiteral("17:30"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("x7"));
    // The letter becomes 0 at once and the 7 follows it.
    QCOMPARE(box->text(), QStringLiteral("07"));
}

// The clock passes 08:30:00 while the scheduler is stopped and stands at 08:30:02 when it starts
// again. The student bell must then stay silent, and the teacher bell must still ring at 08:31.
void TestBellsPage::noCatchUpForSecondsWhileStopped()
{
    Window w;
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRETMEN_ZIL = 'zil.wav'")));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:31', "
                                       "CIKIS = '08:32' WHERE ID = 1")));
    w.clock.set(QDateTime(Wednesday, QTime(8, 29, 59)));
    w.open(false);
    QVERIFY(w.waitTick());
    w.session->stopAction();
    w.clock.set(QDateTime(Wednesday, QTime(8, 30, 0)));
    // Longer than a second of real time, so a scheduler still ticking would have met the bell's
    // second here and rung it.
    QTest::qWait(1200);
    w.clock.set(QDateTime(Wednesday, QTime(8, 30, 2)));
    w.session->startAction();
    QVERIFY(w.waitTick());
    QVERIFY(w.player.calls.isEmpty()); // the bell's second passed while stopped
    // Running again, the next bell rings on its second.
    w.clock.set(QDateTime(Wednesday, QTime(8, 31, 0)));
    QVERIFY(w.waitTick());
    // The teacher's tag shows that the bell now ringing is the one due at 08:31, not the missed
    // student bell coming late.
    QCOMPARE(w.ctx().sound->nowPlaying, SoundState::TeacherBellTag);
}

VD_SOUND_TEST_MAIN(TestBellsPage, QApplication)
#include "test_bells_page.moc"
