// The alarms without sound: their generated signals told apart from each other and from the bell tone, the
// repeat and the longest time, the melody of the Alarm folder and its fallback, the bell log's lines, the
// missing output, the amplifier held on, and the installation values.
#include "fakes.h"
#include "signal_pattern.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "sound/alarm.h"
#include "sound/alarm_signal.h"
#include "sound/amplifier_automation.h"
#include "sound/bell_log.h"
#include "sound/generated_tone.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;
using namespace vd::test;

// Lets the enum serve as a test data column: addColumn and QFETCH carry values as meta-types, and
// banner() takes its kind that way.
Q_DECLARE_METATYPE(vd::AlarmKind)
Q_DECLARE_METATYPE(vd::test::SignalPattern)

namespace {

// The moment the fake clock shows at first. The banner rows (10:42:05) and the log times
// (10:42:05.000, and 10:42:09.000 after an advance of 4000 ms) are written out to match it, so a
// change here has to be made there too.
const QDateTime Start(QDate(2026, 12, 31), QTime(10, 42, 5));

// An alarm with its surroundings: a data folder of its own, a clock that moves when told and a
// player without sound. Members are built in the order written and destroyed in reverse, so the
// folder exists before the log and the alarm ask for its path, and the clock, player and log
// outlive the alarm that is given their addresses.
struct Rig {
    TestDataFolder data;
    FakeClock clock { Start };
    FakePlayer player;
    BellLog log { data.folder() };
    Alarm alarm { data.folder(), &log, &clock };
    QHash<AlarmKind, QString> melodies;
    Rig()
    {
        alarm.setPlayer(&player);
        // The map is looked up when the alarm asks, so a test may fill it after the Rig is built
        // but before start(). A kind not in the map gives an empty name, which stands for no
        // melody chosen. The lambda holds this, so a Rig must stay where it was built.
        alarm.setMelodyChoice([this](AlarmKind kind) { return melodies.value(kind); });
    }
    // Reads the day of Start, not the clock's present day; an advance past midnight would put
    // later lines out of its sight.
    QList<QStringList> lines() const { return log.readDay(Start.date()); }
};

} // namespace

class TestAlarm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalsToldApart_data();
    void signalsToldApart();
    void signalFilesKeptAndMended();
    void banner_data();
    void banner();
    void repeatsUntilEnded();
    void startAndEndLogged_data();
    void startAndEndLogged();
    void melodyOfTheAlarmFolder_data();
    void melodyOfTheAlarmFolder();
    void outputMissingIsTold();
    void failedSignalTriedAgainASecondLater();
    void amplifierHeldOn_data();
    void amplifierHeldOn();
    void installationValues_data();
    void installationValues();
};

void TestAlarm::signalsToldApart_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<SignalPattern>("pattern");
    QTest::newRow("Deprem") << AlarmSignal::address(AlarmKind::Earthquake) << SignalPattern::Intermittent;
    QTest::newRow("Yangın") << AlarmSignal::address(AlarmKind::Fire) << SignalPattern::TwoTone;
    QTest::newRow("Tahliye") << AlarmSignal::address(AlarmKind::Evacuation) << SignalPattern::RisingSweep;
    QTest::newRow("Tatbikat Sonu") << AlarmSignal::address(AlarmKind::AllClear) << SignalPattern::SteadyTone;
    // The bell tone belongs to no alarm kind; it is here so that an alarm signal resembling it, or
    // a classifier that cannot tell them apart, makes a row fail.
    QTest::newRow("the bell tone") << GeneratedTone::Address << SignalPattern::Bell;
}

void TestAlarm::signalsToldApart()
{
    // The made files themselves; the recorded sound is told apart the same way in the audio test.
    QFETCH(QString, address);
    QFETCH(SignalPattern, pattern);
    // An alarm's address gives its kind, the bell tone's gives none; the empty result is what
    // sends the bell row to GeneratedTone.
    const std::optional<AlarmKind> kind = AlarmSignal::kindOf(address);
    const QByteArray wav = kind ? AlarmSignal::wav(*kind) : GeneratedTone::wav();
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The samples begin after the 44 bytes of the WAV header; left in, the header would be read as
    // sound. The window is the first 3000 ms.
    const SignalFeatures f = analyseSignal(wav.mid(44), 0, 3000);
    QVERIFY2(classifySignal(f) == pattern,
        qPrintable(patternName(classifySignal(f)) + QStringLiteral(": ") + describeSignal(f)));
    // The data must be exactly as long as the duration told: 44100 frames a second, four bytes a
    // frame, so 1000 ms make 176400 bytes. Multiplying before dividing keeps the frames exact
    // (44100 / 1000 alone would give 44), and qint64 keeps the product from overflowing, which an
    // int would do from about 48.7 seconds on.
    if (kind)
        QCOMPARE(qint64(wav.size() - 44), qint64(AlarmSignal::durationMs(*kind)) * 44100 / 1000 * 4);
}

void TestAlarm::signalFilesKeptAndMended()
{
    // The files a fresh player starts faster: the same bytes as the signal, under fixed names, and a file that
    // has been changed since is written anew.
    const QString path = AlarmSignal::file(AlarmKind::Evacuation);
    QVERIFY(!path.isEmpty());
    QVERIFY(path.endsWith(QStringLiteral("alarm-Tahliye.wav")));
    QCOMPARE(readFile(path), AlarmSignal::wav(AlarmKind::Evacuation));
    // Asked again with the file untouched: the path must not change from call to call.
    QCOMPARE(AlarmSignal::file(AlarmKind::Evacuation), path);
    // Spoils the kept file behind the signal's back. The next file() call has to notice that the
    // content differs, not merely that a file exists, and put the right bytes back under the same
    // path.
    QVERIFY(writeFile(path, "damaged"));
    QCOMPARE(AlarmSignal::file(AlarmKind::Evacuation), path);
    QCOMPARE(readFile(path), AlarmSignal::wav(AlarmKind::Evacuation));
    QVERIFY(AlarmSignal::file(AlarmKind::Earthquake) != path);
}

void TestAlarm::banner_data()
{
    QTest::addColumn<AlarmKind>("kind");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("question");
    QTest::newRow("Deprem") << AlarmKind::Earthquake << "DEPREM ALARMI 10:42:05"
                            << "Deprem alarmı başlatılsın mı?";
    QTest::newRow("Yangın") << AlarmKind::Fire << "YANGIN ALARMI 10:42:05"
                            << "Yangın alarmı başlatılsın mı?";
    // The capital is the Turkish dotted İ. A plain upper-casing of "Tahliye" gives "TAHLIYE" and
    // would fail here; the same holds for "TATBİKAT" below.
    QTest::newRow("Tahliye") << AlarmKind::Evacuation << "TAHLİYE ALARMI 10:42:05"
                             << "Tahliye alarmı başlatılsın mı?";
    QTest::newRow("Tatbikat Sonu") << AlarmKind::AllClear << "TATBİKAT SONU ALARMI 10:42:05"
                                   << "Tatbikat Sonu alarmı başlatılsın mı?";
}

void TestAlarm::banner()
{
    QFETCH(AlarmKind, kind);
    Rig rig;
    // No banner before the start, and none again after the end: the text belongs to an active
    // alarm, not to the last one.
    QCOMPARE(rig.alarm.bannerText(), QString());
    QVERIFY(rig.alarm.start(kind, Alarm::ThisComputer));
    // QTEST compares with the named column of the current row, so the expected text needs no
    // QFETCH of its own.
    QTEST(rig.alarm.bannerText(), "banner");
    QTEST(alarm_kind::question(kind), "question");
    rig.alarm.end(Alarm::ThisComputer);
    QCOMPARE(rig.alarm.bannerText(), QString());
}

void TestAlarm::repeatsUntilEnded()
{
    Rig rig;
    rig.alarm.setVolume(85);
    // The spy has to be there before start(): the signal is sent within that call, as the count
    // straight after it shows, and a later spy would miss it.
    QSignalSpy started(&rig.alarm, &Alarm::started);
    QVERIFY(rig.alarm.start(AlarmKind::Earthquake, Alarm::ThisComputer));
    QCOMPARE(started.size(), 1);
    const QString signal = AlarmSignal::address(AlarmKind::Earthquake);
    QCOMPARE(rig.player.address(), signal);
    QCOMPARE(rig.player.volume(), 85);
    // The start itself was the first play, so the rounds count from 2: three ends reported by the
    // player, four plays in all. Each round waits for its restart before the next end is reported,
    // since the restart may need the event loop to run.
    for (int round = 2; round <= 4; ++round) {
        rig.player.finish();
        QVERIFY(waitFor([&] { return rig.player.addresses.count(signal) == round; }, 1000));
        QCOMPARE(rig.player.statusText(), QStringLiteral("Çalıyor"));
    }
    rig.alarm.end(Alarm::ThisComputer);
    QVERIFY(!rig.alarm.isActive());
    QCOMPARE(rig.player.calls.last(), QStringLiteral("stop"));
    // A last end reported after it changes nothing.
    rig.player.setStatus(QStringLiteral("Çalıyor"));
    rig.player.finish();
    // Gives the event loop time to run a restart that was wrongly left pending; checking at once
    // could pass before it came.
    QTest::qWait(50);
    QCOMPARE(rig.player.addresses.count(signal), 4);
}

void TestAlarm::startAndEndLogged_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QString>("how"); // "hand", "time", "another"
    QTest::addColumn<QStringList>("reasons");
    QTest::newRow("ended here") << "bu bilgisayar"
                                << "hand"
                                << QStringList { "Yangın alarmı, başlatan: bu bilgisayar",
                                       "Yangın alarmı, bitiren: bu bilgisayar" };
    QTest::newRow("from the web, ended there")
        << "yonetici"
        << "hand" << QStringList { "Yangın alarmı, başlatan: yonetici", "Yangın alarmı, bitiren: yonetici" };
    // The limit set in the test is 300 ms, and 300 / 60000 is 0.005 minutes, written with the
    // Turkish decimal comma.
    QTest::newRow("its time up") << "bu bilgisayar"
                                 << "time"
                                 << QStringList { "Yangın alarmı, başlatan: bu bilgisayar",
                                        "Yangın alarmı, süre doldu (0,005 dk)" };
    // Three lines, not four: the first alarm's start, its end with the reason naming the follower,
    // and the follower's start. The test leaves the second alarm running, so no end is logged for
    // it.
    QTest::newRow("followed by the evacuation")
        << "bu bilgisayar"
        << "another"
        << QStringList { "Yangın alarmı, başlatan: bu bilgisayar",
               "Yangın alarmı, yerine Tahliye alarmı başlatıldı (bu bilgisayar)",
               "Tahliye alarmı, başlatan: bu bilgisayar" };
}

void TestAlarm::startAndEndLogged()
{
    QFETCH(QString, who);
    QFETCH(QString, how);
    QFETCH(QStringList, reasons);
    Rig rig;
    rig.alarm.setVolume(90);
    // Short enough to wait for in the "time" row. The other rows act at once after the start, well
    // before the limit.
    rig.alarm.setMaxDurationMs(300);
    QSignalSpy ended(&rig.alarm, &Alarm::ended);
    QVERIFY(rig.alarm.start(AlarmKind::Fire, who));
    QCOMPARE(rig.alarm.startedBy(), who);
    // Moves only the time written in the log. The longest time does not follow this clock: 4000 ms
    // is far over the 300 ms limit, yet the "time" row still expects no end within the next 150 ms
    // of real time.
    rig.clock.advance(4000);
    if (how == QLatin1String("hand")) {
        rig.alarm.end(who);
    } else if (how == QLatin1String("time")) {
        QVERIFY(!ended.wait(150)); // not before its time
        QVERIFY(ended.wait(1000));
    } else {
        // Started over the running alarm without an end() between; the alarm has to close the
        // first one itself.
        rig.alarm.start(AlarmKind::Evacuation, who);
        QCOMPARE(rig.player.address(), AlarmSignal::address(AlarmKind::Evacuation));
        QVERIFY(rig.alarm.isActive());
    }
    // A replaced alarm is not "ended": what it holds stays held for the next one.
    QCOMPARE(ended.size(), how == QLatin1String("another") ? 0 : 1);
    const QList<QStringList> lines = rig.lines();
    // Must come before the loop, which takes reasons[i] for every line read; with more lines than
    // reasons it would reach past the list.
    QCOMPARE(lines.size(), reasons.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList& l = lines[i];
        // The columns as checked here: 0 how it was started, 1 time, 2 kind of entry, 4 what was
        // played, 5 volume, 6 started or ended, 7 reason. value() gives an empty text for a column
        // that is not there, so a short line fails the comparison instead of stopping the program.
        QCOMPARE(l.value(0), QStringLiteral("elle"));
        QCOMPARE(l.value(2), QStringLiteral("Alarm"));
        QCOMPARE(l.value(4), BellLog::AlarmSignalName);
        QCOMPARE(l.value(5), QStringLiteral("90"));
        QCOMPARE(l.value(6), QString(i == 0 || i == 2 ? "başladı" : "bitti"));
        QCOMPARE(l.value(7), reasons[i]);
    }
    QCOMPARE(lines[0].value(1), QStringLiteral("10:42:05.000"));
    QCOMPARE(lines[1].value(1), QStringLiteral("10:42:09.000"));
}

void TestAlarm::melodyOfTheAlarmFolder_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("playerFails");
    QTest::addColumn<bool>("playsMelody");
    QTest::addColumn<QString>("endReason");
    QTest::newRow("none chosen") << "" << false << false << false << "Deprem alarmı, bitiren: bu bilgisayar";
    QTest::newRow("chosen, there") << "siren.wav" << true << false << true << "Deprem alarmı, bitiren: bu bilgisayar";
    QTest::newRow("chosen, gone") << "siren.wav" << false << false << false
                                  << "Deprem alarmı, bitiren: bu bilgisayar; sinyal çaldı, melodi çalmadı: "
                                     "siren.wav: melodi bulunamadı";
    // The file named does exist (fileThere writes it too), so the refusal comes from where it lies
    // and not from its absence, and the reason logged differs from the row above.
    QTest::newRow("a name leading out of the folder")
        << "../Ogrenci/Ogrenci_Zili.wav" << true << false << false
        << "Deprem alarmı, bitiren: bu bilgisayar; sinyal çaldı, melodi çalmadı: ../Ogrenci/Ogrenci_Zili.wav: Alarm "
           "klasöründe değil";
    QTest::newRow("chosen, cannot play")
        << "siren.wav" << true << true << false
        << "Deprem alarmı, bitiren: bu bilgisayar; sinyal çaldı, melodi çalmadı: siren.wav: oynatılamadı";
}

void TestAlarm::melodyOfTheAlarmFolder()
{
    QFETCH(QString, chosen);
    QFETCH(bool, fileThere);
    QFETCH(bool, playerFails);
    QFETCH(bool, playsMelody);
    Rig rig;
    if (fileThere) {
        // Both files are written for every row that has files; the name chosen decides which of
        // them is meant.
        QVERIFY(writeTone(rig.data.path(QStringLiteral("Alarm/siren.wav")), 0.5));
        QVERIFY(writeTone(rig.data.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")), 0.5));
    }
    rig.melodies[AlarmKind::Earthquake] = chosen;
    QVERIFY(rig.alarm.start(AlarmKind::Earthquake, Alarm::ThisComputer));
    const QString melody = rig.data.path(QStringLiteral("Alarm/siren.wav"));
    const QString signal = AlarmSignal::address(AlarmKind::Earthquake);
    if (playerFails) {
        QCOMPARE(rig.player.address(), melody);
        // A player that cannot play reports the failure and then that it has stopped. The stop
        // must not be taken for the melody's normal end, which would start the same melody again
        // instead of falling back to the signal.
        rig.player.setStatus(MediaPlayer::Failed);
        rig.player.setStatus(MediaPlayer::Stopped);
        QVERIFY(waitFor([&] { return rig.player.address() == signal; }, 1000));
        QVERIFY(rig.alarm.playsGeneratedSignal());
    } else {
        QCOMPARE(rig.player.address(), playsMelody ? melody : signal);
        QCOMPARE(rig.alarm.playsGeneratedSignal(), !playsMelody);
    }
    rig.alarm.end(Alarm::ThisComputer);
    const QList<QStringList> lines = rig.lines();
    QCOMPARE(lines.size(), 2);
    // The start line is written before it is known whether the melody plays, so it names the
    // melody even when the player then fails. The fallback is told in the end line. A melody that
    // is missing or outside the folder is turned down before that, and the start line names the
    // signal.
    QCOMPARE(lines[0].value(4), playsMelody || playerFails ? melody : BellLog::AlarmSignalName);
    QTEST(lines[1].value(7), "endReason");
}

void TestAlarm::outputMissingIsTold()
{
    Rig rig;
    bool output = false;
    // Held by reference, so setting output below changes the answer the alarm gets the next time
    // it asks.
    rig.alarm.setOutputCheck([&output] { return output; });
    QVERIFY(!rig.alarm.outputMissing()); // nothing sounds, nothing is missed
    QVERIFY(rig.alarm.start(AlarmKind::Evacuation, Alarm::ThisComputer));
    QVERIFY(rig.alarm.outputMissing());
    QCOMPARE(rig.lines().value(0).value(7),
        QStringLiteral("Tahliye alarmı, başlatan: bu bilgisayar; Ses çıkışı yok: alarm duyulmuyor"));
    QSignalSpy changed(&rig.alarm, &Alarm::changed);
    output = true;
    // The alarm has to be told to look again; it then sends changed only if the answer differs
    // from the one before, as the second call shows.
    rig.alarm.outputChanged();
    QCOMPARE(changed.size(), 1);
    QVERIFY(!rig.alarm.outputMissing());
    rig.alarm.outputChanged(); // no change, no signal
    QCOMPARE(changed.size(), 1);
}

void TestAlarm::failedSignalTriedAgainASecondLater()
{
    // The signal itself cannot play (the sound server went away): tried again a second later, never in a tight
    // loop, and once it plays it is left to play.
    Rig rig;
    QVERIFY(rig.alarm.start(AlarmKind::Fire, Alarm::ThisComputer));
    const QString signal = AlarmSignal::address(AlarmKind::Fire);
    // Started before the failure is reported, so the time measured cannot be shorter than the
    // alarm's own wait.
    QElapsedTimer since;
    since.start();
    rig.player.setStatus(MediaPlayer::Failed);
    rig.player.setStatus(MediaPlayer::Stopped);
    QTest::qWait(500);
    // Half a second on, the first play is still the only one: a retry at once, or in a loop, would
    // have counted more.
    QCOMPARE(rig.player.addresses.count(signal), 1);
    QVERIFY(waitFor([&] { return rig.player.addresses.count(signal) == 2; }, 2000));
    // 950 and not 1000 ms, since a timer may fire a little early.
    QVERIFY2(since.elapsed() >= 950, qPrintable(QString::number(since.elapsed())));
    QCOMPARE(rig.player.statusText(), QStringLiteral("Çalıyor"));
    // Longer than two retry waits: a retry timer left running after the success would show as a
    // third play.
    QTest::qWait(2200);
    QCOMPARE(rig.player.addresses.count(signal), 2);
    QVERIFY(rig.alarm.isActive());
}

void TestAlarm::amplifierHeldOn_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("onByHand"); // switched on with "Aç" before the alarm
    QTest::addColumn<bool>("onAfter"); // on once the off delay after the end has passed
    QTest::newRow("automatic: off after the delay") << true << false << false;
    QTest::newRow("by hand, was off: off at the end") << false << false << false;
    QTest::newRow("by hand, was on: stays on") << false << true << true;
    QTest::newRow("automatic, was on by hand: stays on") << true << true << true;
}

void TestAlarm::amplifierHeldOn()
{
    QFETCH(bool, automatic);
    QFETCH(bool, onByHand);
    FakePlayer player;
    bool on = onByHand;
    QList<bool> switched;
    // The three functions are on, off and "is it on?", in that order. The assignments both switch
    // and note, so switched holds every call made, even one that changes nothing.
    AmplifierAutomation automation(
        &player, { [&] { switched << (on = true); }, [&] { switched << (on = false); }, [&] { return on; } });
    automation.setOffDelayMs(200);
    automation.setEnabled(automatic);
    // Holds the amplifier on whether or not the automation is ticked: the rows with automatic
    // false expect it on as well.
    automation.holdOn();
    QVERIFY(on);
    // While held, the end of the main player's sound and a bell gone from the timetable switch nothing off.
    player.setAddress(QStringLiteral("/zil.wav"));
    player.finish();
    automation.soundDue(QDateTime());
    // Twice the off delay of 200 ms, so a switch-off wrongly begun by the sound's end would have
    // come by now.
    QTest::qWait(400);
    QVERIFY(on);
    automation.release();
    // Only here does the off delay count: the automation is ticked and it was the hold that
    // switched the amplifier on. In the other rows the final state is simply read after the wait
    // below.
    if (automatic && !onByHand) {
        QVERIFY(on); // the off delay first
        QVERIFY(waitFor([&] { return !on; }, 1000));
    }
    QTest::qWait(300);
    QTEST(on, "onAfter");
    // An amplifier already on by hand is not switched on again, and that is also how the hold can
    // know to leave it on at release.
    QCOMPARE(switched.count(true), onByHand ? 0 : 1);
}

void TestAlarm::installationValues_data()
{
    QTest::addColumn<QString>("maxMinutes");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<qint64>("maxMs");
    QTest::addColumn<int>("volumeOut");
    QTest::newRow("defaults") << QString() << QString() << qint64(600000) << 100;
    // 0.05 minutes are 3000 ms; the blanks around the number are ignored.
    QTest::newRow("set, a fraction") << " 0.05 "
                                     << "70" << qint64(3000) << 70;
    QTest::newRow("no number") << "on"
                               << "yüksek" << qint64(600000) << 100;
    // The two values are treated differently out of range: zero minutes fall back to the default
    // of 10, while a volume is kept within 0 to 100. The next row shows it more plainly, where -5
    // becomes 0 and not the default 100.
    QTest::newRow("zero, over 100") << "0"
                                    << "150" << qint64(600000) << 100;
    QTest::newRow("negative") << "-3"
                              << "-5" << qint64(600000) << 0;
}

void TestAlarm::installationValues()
{
    QFETCH(QString, maxMinutes);
    QFETCH(QString, volume);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VenrokDorvanta.ini"));
    QVERIFY(InstallationSettings::writeDefaults(file));
    InstallationSettings ini(file);
    // A null text means the row leaves the line as writeDefaults made it. An empty but not null
    // text would be written, so the rows use QString() and not "".
    if (!maxMinutes.isNull())
        QVERIFY(ini.setValue(QStringLiteral("Alarm/MaxMinutes"), maxMinutes));
    if (!volume.isNull())
        QVERIFY(ini.setValue(QStringLiteral("Alarm/Volume"), volume));
    QTEST(ini.alarmMaxMs(), "maxMs");
    QTEST(ini.alarmVolume(), "volumeOut");
    for (const AlarmKind kind : alarm_kind::All)
        QCOMPARE(ini.alarmMelody(kind), QString());
    // The name is trimmed when stored, not just when read: the raw value under the key is checked
    // as well.
    QVERIFY(ini.setAlarmMelody(AlarmKind::Fire, QStringLiteral(" siren.mp3 ")));
    QCOMPARE(ini.alarmMelody(AlarmKind::Fire), QStringLiteral("siren.mp3"));
    QCOMPARE(ini.value(QStringLiteral("Alarm/Yangin")), QStringLiteral("siren.mp3"));
}

QTEST_GUILESS_MAIN(TestAlarm)
#include "test_alarm.moc"
