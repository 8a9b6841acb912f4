// The alarms heard in the null sink: each generated signal is recognised by its pattern in the recording and
// none is taken for the bell tone; an alarm repeats its signal at its own volume until its longest time is up,
// then falls silent and says so in the bell log.
#include "fakes.h"
#include "signal_pattern.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "sound/alarm.h"
#include "sound/alarm_signal.h"
#include "sound/bell_log.h"
#include "sound/generated_tone.h"
#include "sound/qt_media_player.h"

#include <QSignalSpy>
#include <QTest>

using namespace vd;
using namespace vd::test;

Q_DECLARE_METATYPE(vd::test::SignalPattern)

class TestAlarmAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void heardAsItsPattern_data();
    void heardAsItsPattern();
    void repeatsUntilItsTimeIsUp();
};

void TestAlarmAudio::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no PulseAudio null sink (run through ./test)");
}

void TestAlarmAudio::heardAsItsPattern_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("listenMs");
    QTest::addColumn<SignalPattern>("pattern");
    QTest::newRow("Deprem") << AlarmSignal::address(AlarmKind::Earthquake) << 2500 << SignalPattern::Intermittent;
    QTest::newRow("Yangın") << AlarmSignal::address(AlarmKind::Fire) << 2500 << SignalPattern::TwoTone;
    QTest::newRow("Tahliye") << AlarmSignal::address(AlarmKind::Evacuation) << 2500 << SignalPattern::RisingSweep;
    QTest::newRow("Tatbikat Sonu") << AlarmSignal::address(AlarmKind::AllClear) << 2500 << SignalPattern::SteadyTone;
    QTest::newRow("the bell tone") << GeneratedTone::Address << 1500 << SignalPattern::Bell;
}

void TestAlarmAudio::heardAsItsPattern()
{
    QFETCH(QString, address);
    QFETCH(int, listenMs);
    QFETCH(SignalPattern, pattern);
    QtMediaPlayer player;
    SinkRecorder rec;
    QVERIFY(rec.start());
    player.setAddress(address);
    player.play();
    QTest::qWait(listenMs + 600);
    player.stop();
    rec.stop();
    const double onset = rec.firstSoundMs();
    QVERIFY2(onset >= 0, "nothing was heard");
    const SignalFeatures f = analyseSignal(rec.raw(), onset, onset + listenMs);
    qInfo("%s heard: %s", qPrintable(address), qPrintable(describeSignal(f)));
    QVERIFY2(classifySignal(f) == pattern, qPrintable(patternName(classifySignal(f)) + u' ' + describeSignal(f)));
}

void TestAlarmAudio::repeatsUntilItsTimeIsUp()
{
    TestDataFolder data;
    FakeClock clock { QDateTime(QDate(2026, 12, 31), QTime(10, 42, 5)) };
    BellLog log { data.folder() };
    QtMediaPlayer player;
    Alarm alarm { data.folder(), &log, &clock };
    alarm.setPlayer(&player);
    alarm.setVolume(50);
    const int loopMs = AlarmSignal::durationMs(AlarmKind::Earthquake);
    alarm.setMaxDurationMs(loopMs + 1500);
    QSignalSpy ended(&alarm, &Alarm::ended);
    SinkRecorder rec;
    QVERIFY(rec.start());
    QVERIFY(alarm.start(AlarmKind::Earthquake, Alarm::ThisComputer));
    QVERIFY(ended.wait(loopMs + 3000));
    QTest::qWait(800);
    rec.stop();
    const double onset = rec.firstSoundMs();
    QVERIFY2(onset >= 0, "nothing was heard");
    const auto spans = rec.soundSpans(0.02, 150); // the beeps' own gaps (80 ms) do not split a span
    qInfo("heard: %s", qPrintable(SinkRecorder::describe(spans)));
    // Beeps all along, and again after the end of the signal's file, with no more than the player's restart
    // between.
    const SignalFeatures second = analyseSignal(rec.raw(), onset + loopMs + 300, onset + loopMs + 1300);
    QVERIFY2(classifySignal(second) == SignalPattern::Intermittent, qPrintable(describeSignal(second)));
    QVERIFY2(spans.size() == 2, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(spans[1].first - spans[0].second < 350, qPrintable(SinkRecorder::describe(spans)));
    // It stopped at its time (counted from its start, just after the recorder's; a stop is heard at once, a
    // beep's period either way).
    QVERIFY2(qAbs(spans[1].second - (loopMs + 1500)) < 400, qPrintable(SinkRecorder::describe(spans)));
    // At the alarm's own volume: half the signal's level.
    QVERIFY2(rec.peak() > 0.25 && rec.peak() < 0.35, qPrintable(QString::number(rec.peak())));
    const QList<QStringList> lines = log.readDay(clock.now().date());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].value(6), QStringLiteral("bitti"));
    QVERIFY2(lines[1].value(7).startsWith(QStringLiteral("Deprem alarmı, süre doldu")), qPrintable(lines[1].value(7)));
}

VD_SOUND_TEST_MAIN(TestAlarmAudio, QCoreApplication)
#include "test_alarm_audio.moc"
