/*
 * Feeds hand-made timetables and moments to computeTick and compares the whole result with
 * expected values, with no timer or real clock involved. Each pair of functions splits into rows
 * of data and a body that turns a row into a TickInput. What a tick does depends on the moment,
 * the slots and what came before, so the bodies pass that history in: a ledger of handled seconds
 * for bells, the previous tick for the shutdown. Since no state is kept between calls, rows can
 * run in any order. The typing rule of the shutdown box is tested separately, key by key.
 */
#include "schedule/scheduler_tick.h"

#include <QTest>

using namespace vd;

Q_DECLARE_METATYPE(SlotArray)

namespace {
// Slots written as "active|student|teacher|exit|music;..." for slot 1, 2, ...; an empty time stays empty.
SlotArray slotsFrom(const QString& rows)
{
    // Slots not named in the text keep their value-initialised state, so an empty text stands for
    // a day without lessons.
    SlotArray slots {};
    int i = 1;
    // Skipped empty parts take no number: to leave a slot out, write it as an inactive row, or the
    // ones after it move up.
    for (const QString& row : rows.split(u';', Qt::SkipEmptyParts)) {
        // A missing field reads as empty through value(), and an empty text parses to an invalid
        // QTime, which is how a slot without that bell is expressed.
        const QStringList f = row.split(u'|');
        // Numbering starts at 1, so the array index equals the number shown in texts such as
        // "1.Ders"; index 0 is left alone.
        ScheduleSlot& s = slots[i++];
        s.active = f.value(0) == QLatin1String("1");
        s.time(BellKind::Student) = QTime::fromString(f.value(1), QStringLiteral("HH:mm"));
        s.time(BellKind::Teacher) = QTime::fromString(f.value(2), QStringLiteral("HH:mm"));
        s.time(BellKind::Exit) = QTime::fromString(f.value(3), QStringLiteral("HH:mm"));
        s.breakMusic = f.value(4) == QLatin1String("1");
    }
    return slots;
}

// Keeps the order of the list, so a row expecting "E,S" also checks which bell comes first.
QString bellNames(const QList<BellKind>& bells)
{
    QStringList names;
    for (BellKind k : bells)
        names << (k == BellKind::Student ? QStringLiteral("S")
                : k == BellKind::Teacher ? QStringLiteral("T")
                                         : QStringLiteral("E"));
    return names.join(u',');
}

// The expected dates in nextBellValues_data are written out for this day, so changing it means
// changing them too.
const QDate Day(2026, 12, 30);
QDateTime at(const QString& hms, int ms = 0)
{
    return QDateTime(Day, QTime::fromString(hms, QStringLiteral("HH:mm:ss")).addMSecs(ms));
}
} // namespace

// The once-a-second tick: texts, bells, break music and the shutdown, as a pure function.
class TestTick : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void nextBellValues_data();
    void nextBellValues();
    void bellsOverTime_data();
    void bellsOverTime();
    void shutdown_data();
    void shutdown();
    void shutdownBoxRule_data();
    void shutdownBoxRule();
    void clockAndDate();
};

void TestTick::texts_data()
{
    QTest::addColumn<QString>("slots");
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("instantInfo");
    QTest::addColumn<QString>("bells");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("nextTime");
    QTest::addColumn<QString>("nextKind");
    QTest::addColumn<QString>("timeLeft");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("displayTime");
    QTest::addColumn<QString>("displayInfo");
    QTest::addColumn<int>("breakMusic"); // -1: left as it was

    const QString one = QStringLiteral("1|08:30|08:35|09:15|1");
    // The tick comes at 08:29:59.400, yet one full second is expected to remain: time left is
    // counted from the start of the tick's second, not from its milliseconds.
    QTest::newRow("one second before the student bell") << one << "08:29:59" << true << ""
                                                        << "1.Ders"
                                                        << "08:30:00"
                                                        << "Öğrenci Zili"
                                                        << "00:00:01"
                                                        << "Derse Giriş Ziline\rKalan Süre:"
                                                        << "00:00:01"
                                                        << "1.Ders" << -1;
    // In the bell's own second the bell rings and the texts have already moved on to the following
    // bell, 08:35 - 08:30 = 5 minutes away.
    QTest::newRow("the student bell's second") << one << "08:30:00" << true << "S"
                                               << "1.Tenefüs"
                                               << "08:35:00"
                                               << "Öğretmen Zili"
                                               << "00:05:00"
                                               << "Öğretmen Ziline\rKalan Süre:"
                                               << "00:05:00"
                                               << "1.Tenefüs" << -1;
    // The slot's music flag matters once the lesson proper has begun: here it gives 1, while the
    // rows before the teacher bell expect no decision at all.
    QTest::newRow("between teacher and exit bell, break music") << one << "08:40:00" << true << ""
                                                                << "1.Ders"
                                                                << "09:15:00"
                                                                << "Çıkış Zili"
                                                                << "00:35:00"
                                                                << "Dersten Çıkış Ziline\rKalan Süre:"
                                                                << "00:35:00"
                                                                << "1.Ders" << 1;
    // Flag 0 yields an explicit off, which differs from -1. With instant info off the message
    // replaces the period on the display, but the countdown stays.
    QTest::newRow("between teacher and exit bell, no break music") << "1|08:30|08:35|09:15|0"
                                                                   << "08:40:00" << false << ""
                                                                   << "1.Ders"
                                                                   << "09:15:00"
                                                                   << "Çıkış Zili"
                                                                   << "00:35:00"
                                                                   << "Dersten Çıkış Ziline\rKalan Süre:"
                                                                   << "00:35:00"
                                                                   << "Hoş geldiniz" << 0;
    // With no bell left, the next-bell texts are empty and the display falls back to the clock, as
    // instant info is on.
    QTest::newRow("the last exit bell's second, instant info") << one << "09:15:00" << true << "E"
                                                               << "Serbest Zaman"
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << ""
                                                               << "09:15:00"
                                                               << "Serbest Zaman" << -1;
    // Same state with instant info off: the display time is empty instead of showing the clock.
    QTest::newRow("after the last exit bell, message shown") << one << "10:00:00" << false << ""
                                                             << "Serbest Zaman"
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << ""
                                                             << "Hoş geldiniz" << -1;
    // 08:05 is the teacher time of slot 2, but slot 1 still waits for 08:30. Slot order counts,
    // not the time alone, so nothing rings and the countdown is 25 minutes to slot 1.
    QTest::newRow("a later slot with earlier times neither rings nor shows")
        << one + QStringLiteral(";1|08:00|08:05|08:10|0") << "08:05:00" << true << ""
        << "1.Ders"
        << "08:30:00"
        << "Öğrenci Zili"
        << "00:25:00"
        << "Derse Giriş Ziline\rKalan Süre:"
        << "00:25:00"
        << "1.Ders" << -1;
    // The period is "2.Ders" although this is the first slot with times: the number is the row's,
    // not a count of usable slots.
    QTest::newRow("an active slot with all times empty is passed over")
        << QStringLiteral("1||||1;1|08:30|08:35|09:15|0") << "08:20:00" << true << ""
        << "2.Ders"
        << "08:30:00"
        << "Öğrenci Zili"
        << "00:10:00"
        << "Derse Giriş Ziline\rKalan Süre:"
        << "00:10:00"
        << "2.Ders" << -1;
    // The tick falls exactly on the inactive slot's student time, so a forgotten active check
    // would show up as a bell here.
    QTest::newRow("an inactive slot rings nothing")
        << QStringLiteral("0|08:30|08:35|09:15|1;1|10:00|10:05|10:45|0") << "08:30:00" << true << ""
        << "2.Ders"
        << "10:00:00"
        << "Öğrenci Zili"
        << "01:30:00"
        << "Derse Giriş Ziline\rKalan Süre:"
        << "01:30:00"
        << "2.Ders" << -1;
    // Both bells are due at 09:15, and the exit bell of the earlier slot must come before the
    // student bell of the later one. The texts then count from slot 2: 09:20 - 09:15 = 5 minutes.
    QTest::newRow("exit bell of one slot and student bell of the next in one second")
        << one + QStringLiteral(";1|09:15|09:20|10:00|0") << "09:15:00" << true << "E,S"
        << "2.Tenefüs"
        << "09:20:00"
        << "Öğretmen Zili"
        << "00:05:00"
        << "Öğretmen Ziline\rKalan Süre:"
        << "00:05:00"
        << "2.Tenefüs" << -1;
    // Without a teacher bell there is no waiting period: the student bell leads straight to
    // "1.Ders", and break music is decided in that same second.
    QTest::newRow("slot without a teacher time goes from student to exit bell")
        << QStringLiteral("1|08:30||09:15|1") << "08:30:00" << true << "S"
        << "1.Ders"
        << "09:15:00"
        << "Çıkış Zili"
        << "00:45:00"
        << "Dersten Çıkış Ziline\rKalan Süre:"
        << "00:45:00"
        << "1.Ders" << 1;
    QTest::newRow("no active slot") << QString() << "12:00:00" << true << ""
                                    << "Serbest Zaman"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "12:00:00"
                                    << "Serbest Zaman" << -1;
}

void TestTick::texts()
{
    QFETCH(QString, slots);
    QFETCH(QString, now);
    QFETCH(bool, instantInfo);
    const SlotArray s = slotsFrom(slots);
    TickInput in;
    in.now = at(now, 400); // the tick comes a little after the second began
    in.slots = &s;
    in.settings.instantInfo = instantInfo;
    in.settings.message = QStringLiteral("Hoş geldiniz");
    // Everything up to the second before is marked as handled, so a row can ring only the bells of
    // its own second. For 08:30:00 the ledger stands at 08:29:59.
    in.ledger = { wallSecond(at(now)) - 1, false };
    const TickResult r = computeTick(in);
    QTEST(bellNames(r.bells), "bells");
    QTEST(r.period, "period");
    QTEST(r.nextBellTime, "nextTime");
    QTEST(r.nextBellKind, "nextKind");
    QTEST(r.timeLeft, "timeLeft");
    QTEST(r.displayHeading, "heading");
    QTEST(r.displayTime, "displayTime");
    QTEST(r.displayInfo, "displayInfo");
    // An empty optional means the tick leaves the music as it is; -1 stands for it in the data.
    QTEST(r.breakMusic ? int(*r.breakMusic) : -1, "breakMusic");
    QCOMPARE(r.clock, now);
    // No shutdown time is set in the input, so a shutdown in one of these rows would be an error.
    QVERIFY(!r.shutdown);
}

// The next bell as values: which bell, its second, the seconds left, its row and period.
void TestTick::nextBellValues_data()
{
    QTest::addColumn<QString>("slots");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("silentDay");
    QTest::addColumn<QString>("kind"); // S, T, E; "" for none
    QTest::addColumn<QString>("at"); // "yyyy-MM-dd HH:mm:ss"
    QTest::addColumn<qint64>("secondsLeft");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("period");

    // Row 2 is inactive and row 3 lacks a teacher time, so walking through the day meets both
    // kinds of gap.
    const QString day = QStringLiteral("1|08:30|08:35|09:15|0;0|09:20|09:25|10:00|0;1|10:10||10:50|0");
    QTest::newRow("before the first bell") << day << "07:00:00"
                                           << ""
                                           << "S"
                                           << "2026-12-30 08:30:00" << qint64(5400) << 1 << "1.Ders";
    QTest::newRow("on a bell's second: the following one") << day << "08:30:00"
                                                           << ""
                                                           << "T"
                                                           << "2026-12-30 08:35:00" << qint64(300) << 1 << "1.Tenefüs";
    // 09:15:00 - 08:35:01 is 39 minutes 59 seconds, or 2399.
    QTest::newRow("in the break") << day << "08:35:01"
                                  << ""
                                  << "E"
                                  << "2026-12-30 09:15:00" << qint64(2399) << 1 << "1.Ders";
    // Row 2's 09:20 is skipped in favour of 10:10, which is 55 minutes or 3300 seconds away, and
    // the slot reported is the row number 3.
    QTest::newRow("inactive row passed over") << day << "09:15:00"
                                              << ""
                                              << "S"
                                              << "2026-12-30 10:10:00" << qint64(3300) << 3 << "3.Ders";
    QTest::newRow("empty teacher time passed over") << day << "10:10:00"
                                                    << ""
                                                    << "E"
                                                    << "2026-12-30 10:50:00" << qint64(2400) << 3 << "3.Ders";
    // An empty kind ends the test body early, so the date, seconds and slot of this row are
    // placeholders that are not compared.
    QTest::newRow("after the last bell") << day << "10:50:00"
                                         << ""
                                         << ""
                                         << "" << qint64(0) << 0 << "Serbest Zaman";
    // From 30 December 20:00 four whole days lead to 3 January 20:00, then 12 h 35 min (45300 s)
    // to 08:35 on the 4th. The bell belongs to no row of this day, hence slot 0, and the period
    // carries the silent day's text.
    QTest::newRow("silent day: the first bell after it")
        << ""
        << "20:00:00"
        << "Bugün tatil: Kar Tatili"
        << "T"
        << "2027-01-04 08:35:00" << qint64(4 * 86400 + 45300) << 0 << "Bugün tatil: Kar Tatili";
}

void TestTick::nextBellValues()
{
    QFETCH(QString, slots);
    QFETCH(QString, now);
    QFETCH(QString, silentDay);
    QFETCH(QString, kind);
    const SlotArray s = slotsFrom(slots);
    TickInput in;
    in.now = at(now, 400);
    in.slots = &s;
    in.silentDay = silentDay;
    // The later bell is handed in by the caller: the slots cover one day only, so a silent day
    // can't find it there.
    if (!silentDay.isEmpty())
        in.upcoming = UpcomingBell { QDateTime(QDate(2027, 1, 4), QTime(8, 35)), BellKind::Teacher };
    const TickResult r = computeTick(in);
    QTEST(r.period, "period");
    // Must come before the early return below, or a next bell wrongly absent would pass unnoticed.
    QCOMPARE(r.nextBell.has_value(), !kind.isEmpty());
    if (!r.nextBell)
        return;
    QCOMPARE(bellNames({ r.nextBell->kind }), kind);
    QTEST(r.nextBell->at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "at");
    QTEST(r.nextBell->secondsLeft, "secondsLeft");
    QTEST(r.nextBell->slot, "slot");
    QTEST(r.nextBell->period, "period");
    // The texts are the values formatted.
    QCOMPARE(r.nextBellKind, tick_text::kindText(r.nextBell->kind));
    QCOMPARE(r.timeLeft, tick_text::timeLeftText(r.nextBell->secondsLeft));
}

// Which bells a tick rings depends on which seconds were handled before it.
void TestTick::bellsOverTime_data()
{
    QTest::addColumn<QString>("through"); // seconds handled so far ("" before the first tick)
    QTest::addColumn<bool>("ahead"); // that second was rung early
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("bells");
    QTest::addColumn<QString>("ledgerAfter");
    QTest::addColumn<bool>("aheadAfter");

    auto row = [](const char* name, const char* through, bool ahead, const char* now, const char* bells,
                   const char* after, bool aheadAfter) {
        QTest::newRow(name) << QString::fromLatin1(through) << ahead << QString::fromLatin1(now)
                            << QString::fromLatin1(bells) << QString::fromLatin1(after) << aheadAfter;
    };
    // Without a ledger, a tick handles its own second and nothing earlier: this row rings, while
    // the next, one second later, doesn't catch the bell up.
    row("first tick on the bell's second", "", false, "08:30:00", "S", "08:30:00", false);
    row("first tick after the bell's second", "", false, "08:30:01", "", "08:30:01", false);
    // The ledger ends at 08:29:59, so this tick covers 08:30:00 and 08:30:01 and finds the bell in
    // the first of them.
    row("tick one second late", "08:29:59", false, "08:30:01", "S", "08:30:01", false);
    row("tick three seconds late", "08:29:57", false, "08:30:02", "S", "08:30:02", false);
    // Five seconds separate ledger and tick, and the bell still rings.
    row("gap just within catch-up", "08:29:59", false, "08:30:04", "S", "08:30:04", false);
    // A six-minute jump counts as a changed clock, not as lateness: the 08:30 bell inside it is
    // given up and the ledger moves straight to the new time.
    row("clock set forward by minutes skips", "08:25:00", false, "08:31:00", "", "08:31:00", false);
    // Going back 30 seconds takes the ledger back as well, so the bell second is treated as new.
    row("clock set back rings again", "08:30:30", false, "08:30:00", "S", "08:30:00", false);
    // Both ticks fall in 08:30:00; the ledger alone keeps the bell from ringing twice.
    row("second tick in one second rings nothing", "08:30:00", false, "08:30:00", "", "08:30:00", false);
    // The tick of the second rung early uses up the flag: it stays silent and leaves ahead false.
    // In the row after this one the flag must survive, since the tick of 08:30:00 is still to
    // come; one second back is then not a clock set back.
    row("tick of a second already rung early", "08:30:00", true, "08:30:00", "", "08:30:00", false);
    // The early ring of 08:30:00 came before the (late) tick of 08:29:59: that tick rings nothing.
    row("late tick of the second before one rung early", "08:30:00", true, "08:29:59", "", "08:30:00", true);
    row("teacher bell caught up", "08:34:58", false, "08:35:01", "T", "08:35:01", false);
}

void TestTick::bellsOverTime()
{
    QFETCH(QString, through);
    QFETCH(bool, ahead);
    QFETCH(QString, now);
    const SlotArray s = slotsFrom(QStringLiteral("1|08:30|08:35|09:15|0"));
    TickInput in;
    in.now = at(now, 20);
    in.slots = &s;
    // An untouched ledger is what the first tick after a start sees.
    if (!through.isEmpty())
        in.ledger = { wallSecond(at(through)), ahead };
    const TickResult r = computeTick(in);
    QTEST(bellNames(r.bells), "bells");
    // Only the time of day is compared, not the date.
    QTEST(fromWallSecond(r.ledger.through).time().toString(QStringLiteral("HH:mm:ss")), "ledgerAfter");
    QTEST(r.ledger.ahead, "aheadAfter");
}

void TestTick::shutdown_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("previous"); // the previous tick's second, "" for none
    QTest::addColumn<QString>("now");
    QTest::addColumn<bool>("shutdown");

    // The shutdown is due when its second lies after the previous tick and not after this one, as
    // the following rows show from both sides.
    QTest::newRow("on its second") << "17:30"
                                   << "17:29:59"
                                   << "17:30:00" << true;
    QTest::newRow("first tick on its second") << "17:30"
                                              << ""
                                              << "17:30:00" << true;
    QTest::newRow("one second before") << "17:30"
                                       << "17:29:58"
                                       << "17:29:59" << false;
    // The previous tick already stood on 17:30:00, so the shutdown has had its turn.
    QTest::newRow("one second after") << "17:30"
                                      << "17:30:00"
                                      << "17:30:01" << false;
    QTest::newRow("a minute after") << "17:30"
                                    << "17:30:59"
                                    << "17:31:00" << false;
    QTest::newRow("a second tick in its second") << "17:30"
                                                 << "17:30:00"
                                                 << "17:30:00" << false;
    // No tick landed on 17:30:00 itself, but it lies between 17:29:58 and 17:30:02 and must not be
    // lost.
    QTest::newRow("late tick passing it") << "17:30"
                                          << "17:29:58"
                                          << "17:30:02" << true;
    QTest::newRow("blanks around") << "  17:30 "
                                   << "17:29:59"
                                   << "17:30:00" << true;
    // An unfinished entry is no time: "17:3" must mean neither 17:30 here nor 17:03 in the next
    // row.
    QTest::newRow("four characters") << "17:3"
                                     << "17:29:59"
                                     << "17:30:00" << false;
    QTest::newRow("four characters at 17:03") << "17:3"
                                              << "17:02:59"
                                              << "17:03:00" << false;
    // 01:10 is where a lenient reader would land by wrapping each part: 25 - 24 = 1 and 70 - 60 =
    // 10.
    QTest::newRow("no time of day") << "25:70"
                                    << "01:09:59"
                                    << "01:10:00" << false;
    // An unreadable time must not turn into midnight, which a first tick at 00:00:00 would reveal;
    // the empty box below is checked the same way.
    QTest::newRow("no time of day, first tick") << "25:70"
                                                << ""
                                                << "00:00:00" << false;
    QTest::newRow("empty") << ""
                           << ""
                           << "00:00:00" << false;
}

void TestTick::shutdown()
{
    QFETCH(QString, box);
    QFETCH(QString, previous);
    QFETCH(QString, now);
    const SlotArray s {};
    TickInput in;
    in.now = at(now, 5);
    in.slots = &s;
    in.settings.shutdownTime = box;
    // Leaving previousTick unset marks the first tick, which has no earlier moment to measure
    // from.
    if (!previous.isEmpty())
        in.previousTick = at(previous);
    QTEST(computeTick(in).shutdown, "shutdown");
}

void TestTick::shutdownBoxRule_data()
{
    QTest::addColumn<QString>("keys"); // typed one by one
    QTest::addColumn<QString>("box");

    // The third place belongs to the colon, so the 3 typed there becomes ":" and the 0 lands after
    // it: "1", "17", "17:", "17:0".
    QTest::newRow("1,7,3,0") << "1730"
                             << "17:0";
    QTest::newRow("1,7,:,3,0") << "17:30"
                               << "17:30";
    QTest::newRow("a letter becomes 0") << "1a:30"
                                        << "10:30";
    QTest::newRow("a sixth key is cut") << "17:305"
                                        << "17:30";
    // Each place is corrected by its position: letters become 0 in the digit places, and the
    // semicolon in the third becomes a colon.
    QTest::newRow("letters everywhere") << "ab;cd"
                                        << "00:00";
    QTest::newRow("a minus sign") << "-5"
                                  << "05";
}

void TestTick::shutdownBoxRule()
{
    QFETCH(QString, keys);
    QString box;
    for (QChar key : keys) {
        // Each key is added to the already corrected text, as in a real box, so an early
        // correction shapes what later keys meet.
        box = shutdownTimeInput(box + key);
        QCOMPARE(shutdownTimeInput(box), box); // a second run changes nothing
    }
    QTEST(box, "box");
}

void TestTick::clockAndDate()
{
    const SlotArray s {};
    TickInput in;
    // At 999 ms a rounding clock would show 20:51:57; the milliseconds must be cut off.
    in.now = QDateTime(QDate(2023, 2, 13), QTime(20, 51, 56, 999));
    in.slots = &s;
    const TickResult r = computeTick(in);
    QCOMPARE(r.clock, QStringLiteral("20:51:56"));
    QCOMPARE(r.date, QStringLiteral("13 Şubat 2023 Pazartesi"));
}

QTEST_GUILESS_MAIN(TestTick)
#include "test_tick.moc"
