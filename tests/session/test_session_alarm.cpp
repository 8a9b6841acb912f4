// An alarm in the running program, without its windows: the bells due while it sounds are not rung and are
// logged so, and the next one after its end rings on its second; music and ceremony sounds stop and do not
// start; the longest time and the volume come from VenrokDorvanta.ini; the amplifier's relay on a real
// pseudo-terminal is switched on at the start and off after the end.
#include "headless_session.h"
#include "music_list_stub.h"
#include "pty_pair.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "sound/alarm_signal.h"
#include "sound/amplifier_relay.h"
#include "sound/bell_log.h"
#include "sound/ceremony.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace vd;
using namespace vd::test;

namespace {

const QDate Wednesday(2026, 12, 30);

struct Headless : HeadlessSession {
    Headless()
        : HeadlessSession(QDateTime(Wednesday, QTime(8, 29, 58)))
    {
    }
    void ini(const QString& key, const QString& value)
    {
        QVERIFY(InstallationSettings(data.folder().iniFile()).setValue(key, value));
    }
    QList<QStringList> log() const { return session->bellLog().readDay(Wednesday); }
};

const QStringList TwoBells { QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRENCI_SES = '40', "
                                            "OGRETMEN_ZIL = 'zil2.wav', OGRETMEN_SES = '60'"),
    QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:31', CIKIS = '09:15' "
                   "WHERE ID = 1") };

} // namespace

class TestSessionAlarm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bellsDueDuringItAreNotRung();
    void musicStopsAndCeremonyWaits();
    void longestTimeAndVolumeFromTheIni();
    void endsWithTheProgram();
    void relayOnThePseudoTerminal_data();
    void relayOnThePseudoTerminal();
};

void TestSessionAlarm::bellsDueDuringItAreNotRung()
{
    Headless h;
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogrenci/zil.wav"))));
    QVERIFY(writeMelody(h.data.path(QStringLiteral("Ogretmen/zil2.wav"))));
    h.open(TwoBells);
    h.tickAt(QTime(8, 29, 58));
    QVERIFY(h.session->startAlarm(AlarmKind::Earthquake, Alarm::ThisComputer));
    QVERIFY(h.session->alarmActive());
    QCOMPARE(h.alarmPlayer.address(), AlarmSignal::address(AlarmKind::Earthquake));
    QCOMPARE(h.session->status()->text(StatusTexts::Alarm), QStringLiteral("DEPREM ALARMI 08:29:58"));

    // The student bell's second passes during the alarm: nothing is given to the main player.
    h.tickAt(QTime(8, 29, 59));
    h.tickAt(QTime(8, 30, 0));
    h.tickAt(QTime(8, 30, 1));
    QVERIFY2(h.player.addresses.isEmpty(), qPrintable(h.player.addresses.join(u',')));
    QCOMPARE(h.session->warnings()->lines().value(0), QStringLiteral("08:30 Öğrenci zili çalmadı: alarm sürüyor"));
    // By hand neither.
    h.session->ringBell(BellKind::Teacher);
    QVERIFY(h.player.addresses.isEmpty());

    h.clock.set(QDateTime(Wednesday, QTime(8, 30, 20)));
    h.session->endAlarm(Alarm::ThisComputer);
    QVERIFY(!h.session->alarmActive());
    QCOMPARE(h.session->status()->text(StatusTexts::Alarm), QString());
    // The missed bell does not ring late; the next one rings on its second.
    h.tickAt(QTime(8, 30, 21));
    h.tickAt(QTime(8, 30, 59));
    QVERIFY(h.player.addresses.isEmpty());
    h.tickAt(QTime(8, 31, 0));
    QCOMPARE(h.player.addresses, QStringList { h.data.folder().teacherFolder() + QStringLiteral("zil2.wav") });

    const QList<QStringList> lines = h.log();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0].mid(6), (QStringList { "başladı", "Deprem alarmı, başlatan: bu bilgisayar" }));
    QCOMPARE(lines[1].value(0), QStringLiteral("08:30:00"));
    QCOMPARE(lines[1].value(2), QStringLiteral("Öğrenci zili"));
    QCOMPARE(lines[1].value(3), QStringLiteral("1"));
    QCOMPARE(lines[1].value(4), h.data.folder().studentFolder() + QStringLiteral("zil.wav"));
    QCOMPARE(lines[1].value(5), QStringLiteral("40"));
    QCOMPARE(lines[1].mid(6), (QStringList { "çalmadı", "alarm sürüyor" }));
    QCOMPARE(lines[2].value(0), QStringLiteral("elle"));
    QCOMPARE(lines[2].value(2), QStringLiteral("Öğretmen zili"));
    QCOMPARE(lines[2].mid(6), (QStringList { "çalmadı", "alarm sürüyor" }));
    QCOMPARE(lines[3].value(1), QStringLiteral("08:30:20.000"));
    QCOMPARE(lines[3].mid(6), (QStringList { "bitti", "Deprem alarmı, bitiren: bu bilgisayar" }));
}

void TestSessionAlarm::musicStopsAndCeremonyWaits()
{
    Headless h;
    QVERIFY(writeFile(h.data.path(QStringLiteral("Toren/mars.wav"))));
    QVERIFY(writeFile(h.data.path(QStringLiteral("Muzik/a.mp3"))));
    h.open({ QStringLiteral("UPDATE GENEL SET MARS_ZIL = 'mars.wav'") });
    MusicListStub list;
    list.entries = { QStringLiteral("a.mp3") };
    h.session->ceremony()->setMusicList(&list);
    h.session->ceremony()->startMusic();
    QCOMPARE(h.player.statusText(), QStringLiteral("Çalıyor"));
    QVERIFY(h.session->scheduler()->isRunning());

    QVERIFY(h.session->startAlarm(AlarmKind::Fire, QStringLiteral("yonetici")));
    QCOMPARE(h.player.statusText(), MediaPlayer::Stopped);
    QCOMPARE(h.player.calls.last(), QStringLiteral("stop"));
    const int given = int(h.player.addresses.size());
    // Neither the next music file nor a ceremony sound starts; the anthem does not stop the scheduler.
    h.session->ceremony()->playNextMusic();
    h.session->ceremony()->startMusic();
    h.session->ceremony()->start(Ceremony::Row::Anthem);
    QCOMPARE(h.player.addresses.size(), given);
    QVERIFY(h.session->scheduler()->isRunning());
    // A sound given to the main player some other way is stopped before it is heard.
    h.player.setAddress(h.data.path(QStringLiteral("Muzik/a.mp3")));
    QVERIFY(waitFor([&] { return h.player.statusText() == MediaPlayer::Stopped; }, 500));

    h.session->endAlarm(QStringLiteral("yonetici"));
    h.session->ceremony()->start(Ceremony::Row::Anthem);
    QCOMPARE(h.player.address(), h.data.path(QStringLiteral("Toren/mars.wav")));
    QCOMPARE(h.log().value(0).value(7), QStringLiteral("Yangın alarmı, başlatan: yonetici"));
}

void TestSessionAlarm::longestTimeAndVolumeFromTheIni()
{
    Headless h;
    h.ini(QStringLiteral("Alarm/MaxMinutes"), QStringLiteral("0.01")); // 600 ms
    h.ini(QStringLiteral("Alarm/Volume"), QStringLiteral("70"));
    h.open();
    QSignalSpy ended(h.session->alarm(), &Alarm::ended);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(h.session->startAlarm(AlarmKind::Evacuation, Alarm::ThisComputer));
    QCOMPARE(h.alarmPlayer.volume(), 70);
    QCOMPARE(h.player.volume(), 100); // not a bell's volume, nor the main player's
    QVERIFY(ended.wait(2000));
    QVERIFY2(clock.elapsed() >= 590 && clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!h.session->alarmActive());
    QCOMPARE(h.alarmPlayer.calls.last(), QStringLiteral("stop"));
    QCOMPARE(h.log().value(1).mid(6), (QStringList { "bitti", "Tahliye alarmı, süre doldu (0,01 dk)" }));
}

void TestSessionAlarm::endsWithTheProgram()
{
    Headless h;
    h.open();
    QVERIFY(h.session->startAlarm(AlarmKind::AllClear, Alarm::ThisComputer));
    const BellLog log(h.data.folder());
    h.session.reset();
    const QList<QStringList> lines = log.readDay(Wednesday);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1].mid(6), (QStringList { "bitti", "Tatbikat Sonu alarmı, program kapandı" }));
    QCOMPARE(h.alarmPlayer.calls.last(), QStringLiteral("stop"));
}

void TestSessionAlarm::relayOnThePseudoTerminal_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic switching on") << true;
    QTest::newRow("automatic switching off") << false;
}

void TestSessionAlarm::relayOnThePseudoTerminal()
{
    QFETCH(bool, automatic);
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");
    PtyPair pty;
    QVERIFY(pty.isValid());
    Headless h;
    h.ini(QStringLiteral("Serial/Com1"), pty.first());
    h.ini(QStringLiteral("Amplifier/Automatic"), automatic ? QStringLiteral("1") : QStringLiteral("0"));
    h.ini(QStringLiteral("Amplifier/OffDelaySeconds"), QStringLiteral("0.4"));
    h.open();
    h.session->setRelayChoice([] { return QStringLiteral("Com1"); });
    QVERIFY(!processHolds(pty.first()));

    QVERIFY(h.session->startAlarm(AlarmKind::Earthquake, Alarm::ThisComputer));
    QVERIFY(processHolds(pty.first())); // the port open: DTR raised
    QVERIFY(h.session->relay().isOn());
    // Held while the alarm sounds, whatever the main player does.
    QTest::qWait(700);
    QVERIFY(processHolds(pty.first()));

    QElapsedTimer sinceEnd;
    h.session->endAlarm(Alarm::ThisComputer);
    sinceEnd.start();
    if (automatic) {
        QVERIFY(processHolds(pty.first())); // the off delay first
        QVERIFY(waitFor([&] { return !processHolds(pty.first()); }, 2000));
        QVERIFY2(sinceEnd.elapsed() >= 390, qPrintable(QString::number(sinceEnd.elapsed())));
    } else {
        QVERIFY(!processHolds(pty.first())); // it was off before the alarm
    }
    QVERIFY(!h.session->relay().isOn());
}

QTEST_GUILESS_MAIN(TestSessionAlarm)
#include "test_session_alarm.moc"
