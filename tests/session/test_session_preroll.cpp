// The session with its own players (the QtMediaPlayer and the bell channel beside it): each tick makes the
// next bell's file ready ahead, a changed melody is followed, the bell then starts on the bell channel on its
// second, and "Otomatik Anfi Aç/Kapa" is kept as an installation value.
#include "fakes.h"
#include "shifted_clock.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/amplifier_automation.h"
#include "sound/bell_channel.h"
#include "sound/bell_player.h"
#include "sound/preroll_player.h"
#include "sound/qt_media_player.h"
#include "store/settings_model.h"

#include <QCoreApplication>
#include <QTest>
#include <atomic>

using namespace vd;
using namespace vd::test;

class TestSessionPreroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nextBellIsPrerolledAndRingsOnTheChannel();
    void melodyReadyAtTheLastTickStillGetsTheChannelLead();
    void automaticAmplifierIsKept();
};

using test::ShiftedClock;

namespace {
// Wednesday 30 December 2026, 08:30: the one student bell of the day, melody Ogrenci/a.wav at half volume.
const QDateTime BellSecond(QDate(2026, 12, 30), QTime(8, 30));

bool oneStudentBell(TestDataFolder& data)
{
    return writeTone(data.path(QStringLiteral("Ogrenci/a.wav")), 0.4, 660.0)
        && data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'a.wav', OGRENCI_SES = '50'"))
        && data.exec(QStringLiteral(
            "UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = NULL, CIKIS = NULL WHERE ID = 1"));
}

// A session with its own players, started as the program starts it.
std::unique_ptr<Session> startSession(TestDataFolder& data, Clock* clock, OsShell* shell)
{
    SessionOptions o;
    o.folder = data.folder();
    o.clock = clock;
    o.shell = shell;
    auto session = std::make_unique<Session>(o);
    session->loadSettings();
    session->reloadToday();
    return session;
}
} // namespace

void TestSessionPreroll::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
}

void TestSessionPreroll::nextBellIsPrerolledAndRingsOnTheChannel()
{
    TestDataFolder data;
    QVERIFY(oneStudentBell(data));
    QVERIFY(writeTone(data.path(QStringLiteral("Ogrenci/b.wav")), 0.4, 440.0));
    const QDateTime bell = BellSecond;
    FakeClock clock(bell.addSecs(-10));
    FakeShell shell;
    const std::unique_ptr<Session> started = startSession(data, &clock, &shell);
    Session& session = *started;
    PrerollPlayer* player = session.prerollPlayer();
    QVERIFY(player);
    QCOMPARE(session.player(), player);
    const QString a = data.path(QStringLiteral("Ogrenci/a.wav"));
    const QString b = data.path(QStringLiteral("Ogrenci/b.wav"));

    // Ten seconds ahead nothing is prepared; the bell's lead is the main player's fixed one.
    Q_EMIT session.scheduler()->tick();
    QTest::qWait(300);
    QVERIFY(!player->isPrerolled(a));
    QCOMPARE(session.bellPlayer()->startLeadMs(BellKind::Student), BellPlayer::WavLeadMs + BellPlayer::FirstWavExtraMs);

    // Within the preroll window the file is made ready and the lead becomes the channel's own.
    clock.set(bell.addSecs(-5));
    Q_EMIT session.scheduler()->tick();
    QVERIFY(waitFor([&] { return player->isPrerolled(a); }, 10000));
    QCOMPARE(session.bellPlayer()->startLeadMs(BellKind::Student), player->bellChannel()->startLeadMs());

    // The operator picks another melody inside the window: the next tick prerolls it.
    session.settings()->setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("b.wav"));
    clock.set(bell.addSecs(-3));
    Q_EMIT session.scheduler()->tick();
    QVERIFY(waitFor([&] { return player->isPrerolled(b); }, 10000));

    // Rung its lead before the second: it starts on the bell channel, on the second.
    clock.set(bell.addMSecs(-player->startLeadMs(b)));
    SinkRecorder rec;
    QVERIFY(rec.start());
    session.ringBell(BellKind::Student);
    QCOMPARE(player->address(), b);
    QVERIFY(player->playsOnBellChannel());
    QCOMPARE(player->statusText(), QtMediaPlayer::Loading);
    QVERIFY(waitFor([&] { return player->statusText() == QtMediaPlayer::Playing; }, 2000));
    QVERIFY(waitFor([&] { return player->statusText() == MediaPlayer::Stopped; }, 3000));
    rec.stop();
    QVERIFY(rec.peak() > 0.2); // heard, at half volume
}

void TestSessionPreroll::melodyReadyAtTheLastTickStillGetsTheChannelLead()
{
    // The program comes to a bell's last second before its melody was ever prepared (it was started just then,
    // or the clock was set): the tick of that second asks for the melody, the scheduler has already taken the
    // main player's short lead for the second, and the melody is ready a moment later. The bell must still
    // start on the bell channel's own lead.
    TestDataFolder data;
    QVERIFY(oneStudentBell(data));
    const QDateTime bell = BellSecond;
    ShiftedClock clock;
    clock.offsetMs = QDateTime::currentDateTime().msecsTo(bell.addSecs(-60));
    clock.offsetMs -= clock.offsetMs % 1000;
    FakeShell shell;
    const std::unique_ptr<Session> started = startSession(data, &clock, &shell);
    Session& session = *started;
    PrerollPlayer* player = session.prerollPlayer();
    QVERIFY(player);
    auto* channel = player->bellChannel();
    const QString a = data.path(QStringLiteral("Ogrenci/a.wav"));

    qint64 waitingAt = 0;
    connect(channel, &BellChannel::stateChanged, this, [&](BellChannel::State s) {
        if (s == BellChannel::State::Waiting && !waitingAt)
            waitingAt = QDateTime::currentMSecsSinceEpoch();
    });
    // The clock moves on by whole seconds to between two and one second before the bell: the next tick is
    // the bell's last one before its second.
    if (clock.now().msecsTo(bell) % 1000 < 30)
        QTest::qWait(40); // not on the boundary itself
    const qint64 toBell = clock.now().msecsTo(bell);
    clock.offsetMs += toBell - 1000 - toBell % 1000;
    QVERIFY2(clock.now().msecsTo(bell) > 1000 && clock.now().msecsTo(bell) < 2000,
        qPrintable(QString::number(clock.now().msecsTo(bell))));
    QVERIFY(!player->isPrerolled(a));
    const qint64 bellWallMs = QDateTime::currentMSecsSinceEpoch() + clock.now().msecsTo(bell);

    SinkRecorder rec;
    QVERIFY(rec.start());
    QVERIFY(waitFor([&] { return waitingAt != 0; }, 3000));
    QVERIFY(player->isPrerolled(a));
    QVERIFY(player->playsOnBellChannel());
    const qint64 ahead = bellWallMs - waitingAt;
    QVERIFY2(ahead >= BellChannel::MinLeadMs - 100, qPrintable(QString::number(ahead)));
    QVERIFY(waitFor([&] { return player->statusText() == MediaPlayer::Stopped; }, 4000));
    rec.stop();
    QVERIFY(rec.peak() > 0.2);
}

void TestSessionPreroll::automaticAmplifierIsKept()
{
    TestDataFolder data;
    SessionOptions o;
    o.folder = data.folder();
    FakeShell shell;
    o.shell = &shell;
    {
        Session session(o);
        QVERIFY(!session.amplifierAutomatic());
        QCOMPARE(session.amplifierAutomation()->onLeadMs(), AmplifierAutomation::DefaultOnLeadMs);
        QCOMPARE(session.amplifierAutomation()->offDelayMs(), AmplifierAutomation::DefaultOffDelayMs);
        session.setAmplifierAutomatic(true);
        QVERIFY(session.amplifierAutomation()->isEnabled());
    }
    InstallationSettings ini(data.folder().iniFile());
    QVERIFY(ini.amplifierAutomatic());
    ini.setValue(QStringLiteral("Amplifier/OnLeadSeconds"), QStringLiteral("5"));
    Session again(o);
    QVERIFY(again.amplifierAutomatic());
    QCOMPARE(again.amplifierAutomation()->onLeadMs(), 5000);
}

VD_SOUND_TEST_MAIN(TestSessionPreroll, QCoreApplication)
#include "test_session_preroll.moc"
