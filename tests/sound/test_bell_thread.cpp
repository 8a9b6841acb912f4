#include "sink_recorder.h"
#include "sound/bell_thread.h"
#include "sound_test_main.h"
#include "test_data.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// The bell channel on a thread of its own, against the real sound server, the null sink recorded into a file
// (the recording goes on while this thread is held): the armed bell is heard on its second while the thread
// that gives the bells is busy, a bell it started is taken over as it plays and never started twice, and a
// bell it started and nobody has heard yet goes when it is no longer wanted.
class TestBellThread : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void armedBellRingsWhileCallerBusy();
    void laterBellsRingWhileCallerBusy();
    void takenOverBellIsNotStartedAgain_data();
    void takenOverBellIsNotStartedAgain();
    void unheardBellGoes_data();
    void unheardBellGoes();
    void passedOverBellIsLeftToTheTick();
    void pausedBellKeepsItsPlace();
    void bellAfterTheHoldRingsWhileCallerBusy();
    void stoppedWhilePlaying();

private:
    bool prepare(BellThread& bells, const QString& path);
    bool startRecording(test::SinkRecorder& rec, const QString& name);
    static void busyFor(int ms);
    static double onsetOf(const test::SinkRecorder& rec, const QVector<QPair<double, double>>& spans, qint64 dueMs);
    QTemporaryDir m_dir;
    QString m_wav;
    QString m_other;
};

void TestBellThread::initTestCase()
{
    if (!test::SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    QVERIFY(m_dir.isValid());
    m_wav = m_dir.filePath(QStringLiteral("zil.wav"));
    QVERIFY(test::writeTone(m_wav, 1.0, 660.0, 0.5));
    m_other = m_dir.filePath(QStringLiteral("diger.wav"));
    QVERIFY(test::writeTone(m_other, 1.0, 440.0, 0.5));
}

bool TestBellThread::prepare(BellThread& bells, const QString& path)
{
    bells.prepare(path);
    return test::waitFor([&] { return bells.isReady(path); }, 10000);
}

bool TestBellThread::startRecording(test::SinkRecorder& rec, const QString& name)
{
    rec.recordToFile(m_dir.filePath(name));
    return rec.start();
}

void TestBellThread::busyFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) { }
}

double TestBellThread::onsetOf(const test::SinkRecorder& rec, const QVector<QPair<double, double>>& spans, qint64 dueMs)
{
    return spans.isEmpty() ? 1e9 : spans.first().first - double(dueMs - rec.startedAtMsSinceEpoch());
}

void TestBellThread::armedBellRingsWhileCallerBusy()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("busy.raw")));
    const QDateTime second = QDateTime::currentDateTime().addMSecs(2000);
    bells.arm(m_wav, second, 100, false);
    busyFor(4500); // from 2 s before the bell until well after its end
    QTest::qWait(200);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    const double onset = onsetOf(rec, spans, second.toMSecsSinceEpoch());
    qInfo("caller busy across the bell: heard %+.0f ms from its second", onset);
    QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
    QVERIFY2(spans.first().second - spans.first().first > 900, qPrintable(test::SinkRecorder::describe(spans)));
    // It tells when it was heard, to the ms of its second as the output placed it.
    const qint64 heard = bells.startedByItself(m_wav, second);
    QVERIFY2(qAbs(heard - second.toMSecsSinceEpoch()) < 50, qPrintable(QString::number(heard)));
    QCOMPARE(bells.startedByItself(m_other, second), qint64(-1));
    QCOMPARE(bells.startedByItself(m_wav, second.addSecs(1)), qint64(-1));
}

// The bells after the next one, planned ahead: each rings on its second while the caller stays busy.
void TestBellThread::laterBellsRingWhileCallerBusy()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("later.raw")));
    const QDateTime first = QDateTime::currentDateTime().addMSecs(1500);
    const QDateTime second = first.addMSecs(3000);
    bells.arm(m_wav, first, 100, false);
    // The later one's melody is not decoded yet: the thread makes it ready itself.
    bells.setLaterBells({ { m_other, second.toMSecsSinceEpoch(), 100, false } });
    busyFor(6000);
    QTest::qWait(200);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.size() == 2, qPrintable(test::SinkRecorder::describe(spans)));
    const double onset1 = onsetOf(rec, spans, first.toMSecsSinceEpoch());
    const double onset2 = onsetOf(rec, spans.mid(1), second.toMSecsSinceEpoch());
    qInfo("caller busy across two bells: heard %+.0f and %+.0f ms from their seconds", onset1, onset2);
    QVERIFY2(onset1 > -50 && onset1 < 50, qPrintable(QString::number(onset1)));
    QVERIFY2(onset2 > -50 && onset2 < 50, qPrintable(QString::number(onset2)));
    QVERIFY(bells.startedByItself(m_other, second) > 0);
}

void TestBellThread::takenOverBellIsNotStartedAgain_data()
{
    QTest::addColumn<int>("takeOverMs"); // when the caller gives the bell, against its second
    QTest::addColumn<bool>("heardBefore"); // its first sample had been heard by then
    QTest::newRow("while it waits for its second") << -300 << false;
    QTest::newRow("while it plays") << 400 << true;
    QTest::newRow("after it was heard to its end") << 2500 << true;
}

void TestBellThread::takenOverBellIsNotStartedAgain()
{
    QFETCH(int, takeOverMs);
    QFETCH(bool, heardBefore);
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("takeover.raw")));
    const QDateTime second = QDateTime::currentDateTime().addMSecs(1800);
    bells.arm(m_wav, second, 100, false);
    // Held until the take-over (the caller was busy at the lead), then the bell is given as the tick gives it.
    busyFor(int(QDateTime::currentDateTime().msecsTo(second)) + takeOverMs);
    const qint64 heard = bells.startedByItself(m_wav, second);
    QVERIFY2(heardBefore ? heard > 0 : heard == 0, qPrintable(QString::number(heard)));
    QList<BellOutput::State> states;
    connect(&bells, &BellOutput::stateChanged, this, [&](BellOutput::State s) { states << s; });
    QSignalSpy finished(&bells, &BellOutput::finished);
    const qint64 ahead = QDateTime::currentDateTime().msecsTo(second);
    QVERIFY(bells.playArmed(m_wav, second, ahead > 0 ? QDateTime::currentMSecsSinceEpoch() + ahead : 0));
    QVERIFY(finished.wait(3000));
    QTest::qWait(300);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    const double onset = onsetOf(rec, spans, second.toMSecsSinceEpoch());
    QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
    // Its 1 s melody once, not started again from its beginning where it was taken over.
    QVERIFY2(spans.first().second - spans.first().first < 1300, qPrintable(test::SinkRecorder::describe(spans)));
    // The caller hears of it as of any bell it gave: playing, then ended.
    QVERIFY2(states.contains(BellOutput::State::Playing), qPrintable(QString::number(states.size())));
    QCOMPARE(states.last(), BellOutput::State::Idle);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(bells.state(), BellOutput::State::Idle);
    // Asked for it again, the same bell of the same second is not heard twice.
    test::SinkRecorder again;
    QVERIFY(startRecording(again, QStringLiteral("again.raw")));
    QVERIFY(bells.playArmed(m_wav, second, 0));
    QTest::qWait(1500);
    again.stop();
    QVERIFY2(
        again.soundSpans(0.02, 300).isEmpty(), qPrintable(test::SinkRecorder::describe(again.soundSpans(0.02, 300))));
}

void TestBellThread::unheardBellGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<qint64>("startedByItself"); // what the thread tells of it afterwards
    // Dropped by the thread itself: forgotten (-1), so the caller does not take it for one the thread rang.
    QTest::newRow("disarmed (Durdur)") << QStringLiteral("disarm") << qint64(-1);
    QTest::newRow("held back (an alarm)") << QStringLiteral("hold") << qint64(-1);
    QTest::newRow("replaced by a later bell") << QStringLiteral("replace") << qint64(-1);
    // Taken over by the caller and stopped there: started by the thread, never heard (0).
    QTest::newRow("stopped by the caller") << QStringLiteral("stop") << qint64(0);
}

// Started by the thread at its lead and still waiting for its second: the bell goes without a sample.
void TestBellThread::unheardBellGoes()
{
    QFETCH(QString, how);
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("unheard.raw")));
    const QDateTime second = QDateTime::currentDateTime().addMSecs(2000);
    bells.arm(m_wav, second, 100, false);
    // 150 ms before its second: started by the thread (its lead is at least 600 ms), not heard yet.
    busyFor(int(QDateTime::currentDateTime().msecsTo(second)) - 150);
    if (how == QStringLiteral("disarm"))
        bells.arm(QString(), QDateTime(), 100, false);
    else if (how == QStringLiteral("hold"))
        bells.setHeldBack(true);
    else if (how == QStringLiteral("replace"))
        bells.arm(m_other, second.addSecs(60), 100, false);
    else {
        QVERIFY(bells.playArmed(m_wav, second, QDateTime::currentMSecsSinceEpoch() + 150));
        bells.stop();
    }
    QTest::qWait(2000);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.isEmpty(), qPrintable(test::SinkRecorder::describe(spans)));
    QTEST(bells.startedByItself(m_wav, second), "startedByItself");
}

// The clock was set forward past the armed bell's second beyond a moment: the thread leaves it to the tick,
// which names it as not rung.
void TestBellThread::passedOverBellIsLeftToTheTick()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("passed.raw")));
    const QDateTime second = QDateTime::currentDateTime().addMSecs(-BellThread::OwnStartLateMs - 500);
    bells.arm(m_wav, second, 100, false);
    QTest::qWait(1500);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.isEmpty(), qPrintable(test::SinkRecorder::describe(spans)));
    QCOMPARE(bells.startedByItself(m_wav, second), qint64(-1));
}

// A bell that plays is paused: its position stays where it stopped for as long as it is paused, and
// once resumed it goes on from there (the paused time is not counted as played).
void TestBellThread::pausedBellKeepsItsPlace()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    QVERIFY(bells.play(m_wav));
    QVERIFY(test::waitFor([&] { return bells.state() == BellOutput::State::Playing; }, 3000));
    QTest::qWait(300);
    bells.pause();
    QCOMPARE(bells.state(), BellOutput::State::Paused);
    QTest::qWait(300);
    const qint64 at = bells.positionMs();
    QVERIFY2(at >= 200 && at <= 700, qPrintable(QString::number(at)));
    QTest::qWait(300);
    QCOMPARE(bells.positionMs(), at);
    bells.resume();
    QVERIFY(test::waitFor([&] { return bells.state() == BellOutput::State::Playing; }, 2000));
    QTest::qWait(150);
    const qint64 after = bells.positionMs();
    qInfo("paused at %lld ms, %lld ms 150 ms after going on", at, after);
    QVERIFY2(after > at && after < at + 450, qPrintable(QString::number(after)));
}

// An alarm held the bells back and has ended before the next one: the thread rings that bell on its second by
// itself again, the caller busy across it.
void TestBellThread::bellAfterTheHoldRingsWhileCallerBusy()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("released.raw")));
    const QDateTime second = QDateTime::currentDateTime().addMSecs(2500);
    bells.setHeldBack(true);
    bells.arm(m_wav, second, 100, false);
    QTest::qWait(300);
    bells.setHeldBack(false);
    busyFor(int(QDateTime::currentDateTime().msecsTo(second)) + 1500);
    QTest::qWait(200);
    rec.stop();
    const auto spans = rec.soundSpans(0.02, 300);
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    const double onset = onsetOf(rec, spans, second.toMSecsSinceEpoch());
    qInfo("after the hold, the caller busy: heard %+.0f ms from its second", onset);
    QVERIFY2(onset > -50 && onset < 50, qPrintable(QString::number(onset)));
}

// "Durdur" while a bell is heard: the channel is idle when the call returns (the caller starts the next sound on
// that), and the sound ends at once.
void TestBellThread::stoppedWhilePlaying()
{
    BellThread bells;
    QVERIFY(prepare(bells, m_wav));
    test::SinkRecorder rec;
    QVERIFY(startRecording(rec, QStringLiteral("stopped.raw")));
    QVERIFY(bells.play(m_wav));
    QVERIFY(test::waitFor([&] { return bells.state() == BellOutput::State::Playing; }, 3000));
    QTest::qWait(300);
    QSignalSpy states(&bells, &BellOutput::stateChanged);
    const qint64 stoppedAt = QDateTime::currentMSecsSinceEpoch();
    bells.stop();
    QCOMPARE(bells.state(), BellOutput::State::Idle);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first().first().value<BellOutput::State>(), BellOutput::State::Idle);
    QTest::qWait(1000);
    rec.stop();
    QCOMPARE(states.size(), 1); // and no late report of the bell given up
    const auto spans = rec.soundSpans(0.02, 100);
    QVERIFY2(spans.size() == 1, qPrintable(test::SinkRecorder::describe(spans)));
    const double endAfterStop = spans.first().second - double(stoppedAt - rec.startedAtMsSinceEpoch());
    qInfo("sound ended %.0f ms after the stop", endAfterStop);
    QVERIFY2(endAfterStop < 200, qPrintable(QString::number(endAfterStop)));
}

VD_SOUND_TEST_MAIN(TestBellThread, QCoreApplication)

#include "test_bell_thread.moc"
