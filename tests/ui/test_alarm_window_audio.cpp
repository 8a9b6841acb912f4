// An alarm started from the alarm window, heard in the null sink: its signal comes within 300 ms of the
// confirmation and is told apart from the bell tone by its pattern; the student bell due during it does not
// start and is logged as not rung; after "Alarmı Bitir" the sink falls silent and the next bell rings on its
// second. Music that plays when the alarm starts stops at once and does not come back.
#include "box_answers.h"
#include "control_window.h"
#include "signal_pattern.h"
#include "sink_recorder.h"
#include "sound_test_main.h"

#include "session/session.h"
#include "sound/alarm.h"
#include "sound/bell_log.h"
#include "sound/ceremony.h"
#include "sound/media_player.h"
#include "sound/qt_media_player.h"
#include "ui/control/alarm_controls.h"
#include "ui/control/alarm_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <atomic>

using namespace vd;
using namespace vd::test;

namespace {

const QDate Wednesday(2026, 12, 30);
const QDateTime StudentBell(Wednesday, QTime(8, 30));
const QDateTime TeacherBell(Wednesday, QTime(8, 31));

// The real clock moved by whole seconds, so the scheduler's ticks stay on the seconds of the shifted time.
class ShiftedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    // Moves on to between `fromMs` and a second more before `moment`.
    void moveTo(const QDateTime& moment, qint64 fromMs)
    {
        qint64 shift = now().msecsTo(moment) - fromMs;
        shift -= shift % 1000;
        offsetMs += shift;
    }
    std::atomic<qint64> offsetMs { 0 }; // read on the bell thread too
};

qint64 epochNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

class TestAlarmWindowAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void heardOverTheBellsThenTheBellsGoOn();
    void musicPlayingStopsAtOnce();
};

void TestAlarmWindowAudio::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no PulseAudio null sink (run through ./test)");
}

void TestAlarmWindowAudio::heardOverTheBellsThenTheBellsGoOn()
{
    ShiftedClock clock;
    clock.moveTo(StudentBell, 5500);
    ControlWindow c;
    QVERIFY(writeTone(c.data.path(QStringLiteral("Ogrenci/ogrenci.wav")), 1.0, 660));
    QVERIFY(writeTone(c.data.path(QStringLiteral("Ogretmen/ogretmen.wav")), 0.8, 880));
    c.open({ .realPlayer = true, .otherClock = &clock, .show = true },
        { QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'ogrenci.wav', OGRENCI_SES = '100', "
                         "OGRETMEN_ZIL = 'ogretmen.wav', OGRETMEN_SES = '100'"),
            QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:31', CIKIS = NULL "
                           "WHERE ID = 1") });
    const QString studentMelody = c.data.path(QStringLiteral("Ogrenci/ogrenci.wav"));
    QTest::qWait(1500); // the program has been up a while when an alarm is pressed
    AlarmControls* controls = c.window->alarmControls();
    controls->bandButton()->click();
    AlarmWindow* w = controls->window();
    QVERIFY(w && w->isVisible());

    SinkRecorder rec;
    QVERIFY(rec.startEstimated(600, 1));
    const qint64 confirmedAt = epochNow();
    {
        BoxAnswers answers { QMessageBox::Yes };
        w->alarmButton(AlarmKind::Earthquake)->click();
        QCOMPARE(answers.seen.size(), 1);
    }
    QVERIFY(c.session->alarmActive());
    QVERIFY2(clock.now() < StudentBell.addMSecs(-1500), qPrintable(clock.now().toString()));

    // The student bell's second passes while the alarm sounds.
    const qint64 studentAt = epochNow() + clock.now().msecsTo(StudentBell);
    QVERIFY(waitFor([&] { return clock.now() > StudentBell.addMSecs(1500); }, 6000));
    QVERIFY(c.ctx().player->address() != studentMelody);
    const qint64 endAt = epochNow();
    controls->bandEndButton()->click();
    QVERIFY(!c.session->alarmActive());

    // On to a little before the teacher bell; it must ring on its second.
    QTest::qWait(1200);
    const qint64 silentUntil = epochNow();
    clock.moveTo(TeacherBell, 3000);
    const qint64 teacherAt = epochNow() + clock.now().msecsTo(TeacherBell);
    QVERIFY(waitFor([&] { return epochNow() > teacherAt + 1500; }, 6000));
    rec.stop();

    const double start = rec.startedAtMsExact();
    const double heard = rec.firstSampleAbove(double(confirmedAt) - start, 0.05);
    QVERIFY2(heard >= 0, "the alarm was not heard");
    const double onset = heard + start - double(confirmedAt);
    qInfo("alarm heard %.0f ms after the confirmation", onset);
    QVERIFY2(onset < 300, qPrintable(QString::number(onset)));
    const SignalFeatures alarm = analyseSignal(rec.raw(), heard, heard + 2000);
    QVERIFY2(classifySignal(alarm) == SignalPattern::Intermittent,
        qPrintable(patternName(classifySignal(alarm)) + u' ' + describeSignal(alarm)));
    // Over the student bell's second the alarm went on, and no bell tone broke into it.
    const SignalFeatures over
        = analyseSignal(rec.raw(), double(studentAt) - start - 500, double(studentAt) - start + 1200);
    QVERIFY2(classifySignal(over) == SignalPattern::Intermittent,
        qPrintable(patternName(classifySignal(over)) + u' ' + describeSignal(over)));
    // Silence from a moment after the end until the clock was moved on.
    const double quiet = rec.rmsBetween(double(endAt) - start + 300, double(silentUntil) - start);
    QVERIFY2(quiet < 0.005, qPrintable(QString::number(quiet)));
    const double bellHeard = rec.firstSampleAbove(double(teacherAt) - rec.localStartMs(double(teacherAt)) - 400, 0.05);
    QVERIFY(bellHeard >= 0);
    const double late = bellHeard + rec.localStartMs(double(teacherAt)) - double(teacherAt);
    qInfo("the teacher bell heard %.1f ms after its second", late);
    QVERIFY2(late > -30 && late < 60, qPrintable(QString::number(late)));

    const QList<QStringList> lines = c.session->bellLog().readDay(Wednesday);
    QStringList summary;
    for (const QStringList& l : lines)
        summary << l.value(0) + u' ' + l.value(2) + u' ' + l.value(6) + u' ' + l.value(7);
    QVERIFY2(lines.size() == 4, qPrintable(summary.join(u'\n')));
    QCOMPARE(lines[0].mid(6), (QStringList { "başladı", "Deprem alarmı, başlatan: bu bilgisayar" }));
    QCOMPARE(lines[1].value(0), QStringLiteral("08:30:00"));
    QCOMPARE(lines[1].value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(lines[1].mid(6), (QStringList { "çalmadı", "alarm sürüyor" }));
    QCOMPARE(lines[2].mid(6), (QStringList { "bitti", "Deprem alarmı, bitiren: bu bilgisayar" }));
    QCOMPARE(lines[3].value(0), QStringLiteral("08:31:00"));
    QCOMPARE(lines[3].value(2), QStringLiteral("Öğretmen zili"));
    QCOMPARE(lines[3].value(6), QStringLiteral("çaldı"));
}

void TestAlarmWindowAudio::musicPlayingStopsAtOnce()
{
    // Music plays (a steady 440 Hz); the alarm starts: from its first beep on, only the alarm is heard.
    ControlWindow c;
    QVERIFY(writeTone(c.data.path(QStringLiteral("Muzik/muzik.wav")), 8.0, 440));
    c.open({ .realPlayer = true, .realClock = true });
    QTest::qWait(1500);
    SinkRecorder rec;
    QVERIFY(rec.startEstimated(600, 1));
    c.session->ceremony()->startMusic();
    QVERIFY(waitFor([&] { return c.ctx().player->statusText() == QtMediaPlayer::Playing; }, 3000));
    QTest::qWait(1000);
    const qint64 alarmAt = epochNow();
    QVERIFY(c.session->startAlarm(AlarmKind::Earthquake, Alarm::ThisComputer));
    QCOMPARE(c.ctx().player->statusText(), MediaPlayer::Stopped);
    QTest::qWait(2500);
    c.session->endAlarm(Alarm::ThisComputer);
    QTest::qWait(1500);
    rec.stop();
    const double start = rec.startedAtMsExact();
    const SignalFeatures before = analyseSignal(rec.raw(), double(alarmAt) - start - 800, double(alarmAt) - start);
    QVERIFY2(classifySignal(before) == SignalPattern::SteadyTone && qAbs(before.pitchLowHz - 440) < 10,
        qPrintable(describeSignal(before))); // the music, heard
    const SignalFeatures during
        = analyseSignal(rec.raw(), double(alarmAt) - start + 400, double(alarmAt) - start + 2400);
    QVERIFY2(classifySignal(during) == SignalPattern::Intermittent && during.pitchLowHz > 1200,
        qPrintable(patternName(classifySignal(during)) + u' ' + describeSignal(during)));
    // Nor does the music come back after the end.
    const double after = rec.rmsBetween(double(alarmAt) - start + 2900, double(alarmAt) - start + 3900);
    QVERIFY2(after < 0.005, qPrintable(QString::number(after)));
}

VD_SOUND_TEST_MAIN(TestAlarmWindowAudio, QApplication)
#include "test_alarm_window_audio.moc"
