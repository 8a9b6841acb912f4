// The session with its own players (the QtMediaPlayer and the bell channel beside it): each tick makes the
// next bell's file ready ahead, a changed melody is followed, the bell then starts on the bell channel on its
// second, and "Otomatik Anfi Aç/Kapa" is kept as an installation value.
#include "fakes.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/amplifier_automation.h"
#include "sound/bell_channel.h"
#include "sound/bell_player.h"
#include "sound/preroll_player.h"
#include "sound/qt_media_player.h"
#include "store/settings_model.h"
#include "update/installation_settings.h"

#include <QCoreApplication>
#include <QTest>

using namespace vd;
using namespace vd::test;

class TestSessionPreroll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nextBellIsPrerolledAndRingsOnTheChannel();
    void automaticAmplifierIsKept();
};

void TestSessionPreroll::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no sound server with the null sink");
}

void TestSessionPreroll::nextBellIsPrerolledAndRingsOnTheChannel()
{
    TestDataFolder data;
    QVERIFY(writeTone(data.path(QStringLiteral("Ogrenci/a.wav")), 0.4, 660.0));
    QVERIFY(writeTone(data.path(QStringLiteral("Ogrenci/b.wav")), 0.4, 440.0));
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'a.wav', OGRENCI_SES = '50'")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = NULL, "
                                     "CIKIS = NULL WHERE ID = 1")));
    const QDateTime bell(QDate(2026, 12, 30), QTime(8, 30));
    FakeClock clock(bell.addSecs(-10));
    FakeShell shell;
    SessionOptions o;
    o.folder = data.folder();
    o.clock = &clock;
    o.shell = &shell;
    Session session(o);
    session.loadSettings();
    session.Yukle();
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
