// The tick runner with the real bell actions: how early a second's bells are started.

#include "core/status_texts.h"
#include "fakes.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "sound/bell_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"

#include <QTest>

using namespace vd;

Q_DECLARE_METATYPE(vd::BellKind)

class TestTickRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leadOfTheBellHeard_data();
    void leadOfTheBellHeard();
    void lookAheadAcrossMidnightWaitsForTheReadAhead();
};

void TestTickRunner::leadOfTheBellHeard_data()
{
    QTest::addColumn<QString>("exitMelody");
    QTest::addColumn<QString>("studentMelody");
    QTest::addColumn<QString>("rungBefore"); // a student melody rung earlier in the day, or none
    QTest::addColumn<int>("heard"); // the kind heard, -1 for none
    QTest::addColumn<int>("lead");

    const int exit = int(BellKind::Exit), student = int(BellKind::Student);
    const int wav = BellPlayer::WavLeadMs, mp3 = BellPlayer::CompressedLeadMs;
    const int firstWav = wav + BellPlayer::FirstWavExtraMs, firstMp3 = mp3 + BellPlayer::FirstCompressedExtraMs;
    // Slot 1's exit bell and slot 2's student bell share 09:15:00.
    QTest::newRow("exit WAV, student MP3") << "cikis.wav"
                                           << "ogrenci.mp3"
                                           << "" << student << firstMp3;
    QTest::newRow("exit MP3, student WAV") << "cikis.mp3"
                                           << "ogrenci.wav"
                                           << "" << student << firstWav;
    QTest::newRow("exit WAV, student MP3 played before") << "cikis.wav"
                                                         << "ogrenci.mp3"
                                                         << "onceki.mp3" << student << mp3;
    QTest::newRow("exit MP3, student WAV played before") << "cikis.mp3"
                                                         << "ogrenci.wav"
                                                         << "onceki.wav" << student << wav;
    QTest::newRow("student without melody: the exit bell is heard") << "cikis.wav"
                                                                    << ""
                                                                    << "" << exit << firstWav;
    QTest::newRow("student blanks only: the exit MP3 is heard") << "cikis.mp3"
                                                                << "  "
                                                                << "" << exit << firstMp3;
    QTest::newRow("neither has a melody") << ""
                                          << ""
                                          << "" << -1 << -1;
}

// When two bells fall in one second, each cuts off the one before: the last one that rings is heard, and
// the second is started early by that bell's lead, whichever kinds of file the two are.
void TestTickRunner::leadOfTheBellHeard()
{
    QFETCH(QString, exitMelody);
    QFETCH(QString, studentMelody);
    QFETCH(QString, rungBefore);
    QFETCH(int, heard);
    QFETCH(int, lead);

    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                     "CIKIS = '09:15' WHERE ID = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '09:15', OGRETMEN = '09:20', "
                                     "CIKIS = '10:00' WHERE ID = 2")));
    Database db(data.folder().database());
    SettingsModel settings;
    QVERIFY(settings.load(db));
    StatusTexts status;
    SoundState sound;
    test::FakePlayer player;
    BellPlayer bells(data.folder(), &settings, &player, &sound, &status);
    // The melodies are there, so each bell plays its own and not the fallback.
    for (const QString& m : { rungBefore, studentMelody })
        if (!m.trimmed().isEmpty())
            QVERIFY(test::writeMelody(data.folder().studentFolder() + m));
    if (!exitMelody.trimmed().isEmpty())
        QVERIFY(test::writeMelody(data.folder().exitFolder() + exitMelody));
    if (!rungBefore.isEmpty()) {
        settings.setText(QStringLiteral("OGRENCI_ZIL"), rungBefore);
        bells.ring(BellKind::Student);
    }
    settings.setText(QStringLiteral("CIKIS_ZIL"), exitMelody);
    settings.setText(QStringLiteral("OGRENCI_ZIL"), studentMelody);

    const QDate wednesday(2026, 12, 30);
    TodaySchedule today;
    QVERIFY(today.load(db, wednesday));
    TickRunner::Hooks hooks;
    hooks.loadDay = [&](const QDate& date) { QVERIFY(today.load(db, date)); };
    hooks.ring = [&](BellKind kind) { bells.ring(kind); };
    hooks.startLead = [&](BellKind kind) { return bells.startLeadMs(kind); };
    TickRunner runner(&today, hooks);
    runner.resume(QDateTime(wednesday, QTime(9, 0)));

    const QDateTime second(wednesday, QTime(9, 15));
    QCOMPARE(runner.leadFor(second), lead);
    if (heard >= 0)
        QCOMPARE(lead, bells.startLeadMs(BellKind(heard)));
    QCOMPARE(runner.leadFor(second.addSecs(1)), -1); // no bell in the next second

    // Ringing that second ahead leaves the bell whose lead was used on the player.
    player.addresses.clear();
    runner.ringAhead(second);
    if (heard < 0) {
        QVERIFY(player.addresses.isEmpty());
        return;
    }
    QVERIFY(!player.addresses.isEmpty());
    const QString folder
        = BellKind(heard) == BellKind::Student ? data.folder().studentFolder() : data.folder().exitFolder();
    QCOMPARE(player.addresses.last(), folder + (BellKind(heard) == BellKind::Student ? studentMelody : exitMelody));
}

void TestTickRunner::lookAheadAcrossMidnightWaitsForTheReadAhead()
{
    // Today ends without bells; tomorrow rings at 00:00:02. The next day's table comes only from what was read
    // ahead: while it is not there the look ahead sees nothing, and the tick after it is there sees the bell.
    const QDate day(2026, 12, 31);
    test::TestDataFolder data;
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, day)); // an empty Thursday
    SlotArray tomorrow {};
    tomorrow[1].active = true;
    tomorrow[1].time(BellKind::Student) = QTime(0, 0, 2);
    bool readAhead = false;
    int asked = 0;
    std::optional<UpcomingBell> seen;
    TickRunner::Hooks hooks;
    hooks.loadDay = [](const QDate&) {};
    hooks.preroll = [&](const std::optional<UpcomingBell>& next) { seen = next; };
    hooks.readDay = [&](const QDate& date, SlotArray& slots) {
        ++asked;
        if (!readAhead || date != day.addDays(1))
            return false;
        slots = tomorrow;
        return true;
    };
    TickRunner runner(&today, hooks);
    runner.setLookAheadSeconds(5);
    QVERIFY(!runner.upcomingBell(QDateTime(day, QTime(23, 59, 58)), 5).has_value());
    QVERIFY(asked >= 1);
    readAhead = true;
    const auto bell = runner.upcomingBell(QDateTime(day, QTime(23, 59, 59)), 5);
    QVERIFY(bell.has_value());
    QCOMPARE(bell->at, QDateTime(day.addDays(1), QTime(0, 0, 2)));
    QCOMPARE(bell->kind, BellKind::Student);
    // Once read, the day is not asked for again at every tick.
    const int before = asked;
    QVERIFY(runner.upcomingBell(QDateTime(day, QTime(23, 59, 59, 500)), 5).has_value());
    QCOMPARE(asked, before);
}

QTEST_GUILESS_MAIN(TestTickRunner)
#include "test_tick_runner.moc"
