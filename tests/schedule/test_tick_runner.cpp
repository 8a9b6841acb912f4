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
    void bellRingsAtMostOnce_data();
    void bellRingsAtMostOnce();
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

void TestTickRunner::bellRingsAtMostOnce_data()
{
    // What the clock shows at each tick, in order: "HH:mm:ss" a tick one second after the one before;
    // "a" before it the early ring of that second; "p" before it a tick after the program was paused
    // (the machine ran as long as the wall clock moved); "A..B" a tick every second from A to B; "+1d"
    // before it the same time of the next day.
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("rung"); // kind@second of each bell rung, in order
    QTest::addColumn<QString>("missed"); // kind@second:reason of each bell named as not rung

    QTest::newRow("on time, early ring and its tick") << "08:29:59 a08:30:00 08:30:00 08:30:01"
                                                      << "S@08:30:00"
                                                      << "";
    QTest::newRow("clock back 2 s at the bell second")
        << "08:29:59 a08:30:00 08:30:00 08:29:58 08:29:59 a08:30:00 08:30:00 08:30:01"
        << "S@08:30:00"
        << "";
    QTest::newRow("clock back 10 min after the bell") << "08:29:59 a08:30:00 08:30:00 08:30:01 08:20:01..08:30:05"
                                                      << "S@08:30:00"
                                                      << "";
    QTest::newRow("the same second ticked twice") << "08:29:59 08:30:00 08:30:00 a08:30:00 08:30:00"
                                                  << "S@08:30:00"
                                                  << "";
    QTest::newRow("clock +6 s over the bell, then the next bell rings")
        << "08:29:57 08:30:04 08:34:59 a08:35:00 08:35:00"
        << "T@08:35:00"
        << "S@08:30:00:s";
    QTest::newRow("paused across the bell") << "08:29:50 p08:30:40 08:30:41"
                                            << ""
                                            << "S@08:30:00:p";
    QTest::newRow("passed over twice is named once") << "08:29:50 08:31:00 08:29:50 08:31:00"
                                                     << ""
                                                     << "S@08:30:00:s";
    QTest::newRow("forward over it, set back, it rings on its second")
        << "08:29:50 08:31:00 08:29:59 a08:30:00 08:30:00"
        << "S@08:30:00"
        << "S@08:30:00:s";
    QTest::newRow("rung, then passed over after a set back: not named") << "08:30:00 08:29:00 08:31:00"
                                                                        << "S@08:30:00"
                                                                        << "";
    QTest::newRow("early ring after a jump names what lay between") << "08:29:00 a08:35:00 08:35:00"
                                                                    << "T@08:35:00"
                                                                    << "S@08:30:00:s";
    QTest::newRow("the next day rings it again") << "08:30:00 08:30:01 +1d08:29:59 +1d08:30:00"
                                                 << "S@08:30:00,S@08:30:00"
                                                 << "";
}

// The timetable's bell (day, row, kind) rings once however the clock moves; one passed over is named once.
void TestTickRunner::bellRingsAtMostOnce()
{
    QFETCH(QString, ticks);
    const QDate wednesday(2026, 12, 30);
    test::TestDataFolder data;
    for (const char* table : { "CARSAMBA", "PERSEMBE" })
        QVERIFY(data.exec(QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                         "CIKIS = '09:15' WHERE ID = 1")
                              .arg(QLatin1String(table))));
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, wednesday));
    QStringList rung;
    QStringList missed;
    qint64 uptime = 1000000;
    auto name = [](const DueBell& b) {
        const QString kind = b.kind == BellKind::Student ? QStringLiteral("S")
            : b.kind == BellKind::Teacher                ? QStringLiteral("T")
                                                         : QStringLiteral("E");
        return kind + u'@' + b.second.time().toString(QStringLiteral("HH:mm:ss"));
    };
    TickRunner::Hooks hooks;
    hooks.loadDay = [&](const QDate& date) { QVERIFY(today.load(db, date)); };
    hooks.ringDue = [&](const DueBell& b) { rung << name(b); };
    hooks.missed = [&](const DueBell& b, MissReason why) {
        missed << name(b) + (why == MissReason::ClockStepped ? QStringLiteral(":s") : QStringLiteral(":p"));
    };
    hooks.uptimeMs = [&] { return uptime; };
    TickRunner runner(&today, hooks);

    QDateTime previous;
    auto step = [&](QString t) {
        QDate date = wednesday;
        const bool ahead = t.startsWith(u'a');
        const bool paused = t.startsWith(u'p');
        if (ahead || paused)
            t.remove(0, 1);
        if (t.startsWith(QLatin1String("+1d"))) {
            date = date.addDays(1);
            t.remove(0, 3);
        }
        const QDateTime at(date, QTime::fromString(t, QStringLiteral("HH:mm:ss")));
        QVERIFY2(at.isValid(), qPrintable(t));
        if (ahead) {
            runner.ringAhead(at);
            return;
        }
        uptime += paused && previous.isValid() ? previous.msecsTo(at) : 1000;
        runner.tick(at.addMSecs(5), {});
        previous = at;
    };
    for (const QString& t : ticks.split(u' ')) {
        const qsizetype range = t.indexOf(QLatin1String(".."));
        if (range < 0) {
            step(t);
            continue;
        }
        QTime from = QTime::fromString(t.left(range), QStringLiteral("HH:mm:ss"));
        const QTime to = QTime::fromString(t.mid(range + 2), QStringLiteral("HH:mm:ss"));
        for (; from <= to; from = from.addSecs(1))
            step(from.toString(QStringLiteral("HH:mm:ss")));
    }
    QTEST(rung.join(u','), "rung");
    QTEST(missed.join(u','), "missed");
}

QTEST_GUILESS_MAIN(TestTickRunner)
#include "test_tick_runner.moc"
