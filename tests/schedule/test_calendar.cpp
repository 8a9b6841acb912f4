// The school's calendar: holidays and special days decide which table a date rings, on a real database file.

#include "schedule/calendar.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "store/database.h"
#include "test_data.h"

#include <QTest>

using namespace vd;

namespace {
// The other dates are counted from here: Monday plus 2 is Wednesday the 27th, plus 3 is Thursday
// the 28th.
const QDate Monday(2027, 10, 25); // 29 Ekim 2027 is a Friday

// One ring as the runner's hook saw it. A test that only cares how many bells rang leaves the time
// null.
struct Rung {
    QDateTime at;
    BellKind kind;
};

// One active slot in a day table.
bool setSlot(test::TestDataFolder& data, const QString& table, int id, const QString& student,
    const QString& teacher = QString(), const QString& exit = QString())
{
    // The table name goes in through arg(), because a placeholder can stand only for a value. A
    // missing teacher or exit time is bound as a null QVariant and so stored as NULL, not as an
    // empty text.
    return data.exec(
        QStringLiteral("UPDATE %1 SET AKTIF = 1, OGRENCI = ?, OGRETMEN = ?, CIKIS = ? WHERE ID = ?").arg(table),
        { student, teacher.isEmpty() ? QVariant() : teacher, exit.isEmpty() ? QVariant() : exit, id });
}

// Start and end are both part of the entry, so a single day passes the same date twice. The id is
// left at its default, which marks an entry not saved yet.
CalendarEntry entry(const QDate& start, const QDate& end, const QString& name,
    CalendarEntry::Kind kind = CalendarEntry::Kind::NoBells, int specialDay = 0)
{
    CalendarEntry e;
    e.start = start;
    e.end = end;
    e.name = name;
    e.kind = kind;
    e.specialDay = specialDay;
    return e;
}
} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so each row
// works on a fresh database file and no saved entry reaches the next one.
class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void planOfADate_data();
    void planOfADate();
    void badEntriesAreRefused_data();
    void badEntriesAreRefused();
    void survivesARestart();
    void holidaySilencesTheDayAndShowsTheNextBell();
    void specialDayRingsItsOwnTable();
    void midnightIntoAndOutOfAHoliday();

private:
    // The folder is declared before the database so that it is destroyed after it, the same order
    // cleanup() uses.
    std::unique_ptr<test::TestDataFolder> m_data;
    std::unique_ptr<Database> m_db;
    Calendar m_calendar;
};

void TestCalendar::init()
{
    m_data = std::make_unique<test::TestDataFolder>();
    QVERIFY(m_data->isValid());
    m_db = std::make_unique<Database>(m_data->folder().database());
    QString error;
    QVERIFY2(Calendar::ensureTables(*m_db, &error), qPrintable(error));
    // One test object serves all the rows, so the calendar is replaced to drop what the row before
    // left in memory. The tables must exist before load() reads them.
    m_calendar = Calendar();
    QVERIFY(m_calendar.load(*m_db));
}

void TestCalendar::cleanup()
{
    // The database is closed before its folder goes, since an open file can't be deleted on every
    // platform.
    m_db.reset();
    m_data.reset();
}

// The rows rely on the entries that planOfADate() saves before it asks for the plan. The plan's
// kind travels as an int, and an empty status means the day isn't silent.
void TestCalendar::planOfADate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("status");
    const int weekday = int(DayPlan::Kind::Weekday), holiday = int(DayPlan::Kind::Holiday),
              special = int(DayPlan::Kind::Special);
    QTest::newRow("a school day") << Monday << weekday << "PAZARTESI"
                                  << "";
    // The test saves no entry for this date. The holiday comes from the fixed list that
    // ensureTables() fills, and a silent day has no table name.
    QTest::newRow("national holiday, ready ticked") << QDate(2027, 10, 29) << holiday << ""
                                                    << "Bugün tatil: 29 Ekim Cumhuriyet Bayramı";
    // Fixed holidays are matched by day and month, so they hold for any year without a new entry.
    QTest::newRow("national holiday of another year") << QDate(2030, 4, 23) << holiday << ""
                                                      << "Bugün tatil: 23 Nisan Ulusal Egemenlik ve Çocuk Bayramı";
    // planOfADate() switches 19 May off first, so the date falls back to its weekday, a Wednesday.
    QTest::newRow("unticked national holiday") << QDate(2027, 5, 19) << weekday << "CARSAMBA"
                                               << "";
    // This row and the next take the two ends of one entry, 24 January to 4 February, to show that
    // both days belong to it.
    QTest::newRow("first day of a break") << QDate(2028, 1, 24) << holiday << ""
                                          << "Bugün tatil: Yarıyıl Tatili";
    QTest::newRow("last day of a break") << QDate(2028, 2, 4) << holiday << ""
                                         << "Bugün tatil: Yarıyıl Tatili";
    QTest::newRow("day after a break") << QDate(2028, 2, 7) << weekday << "PAZARTESI"
                                       << "";
    // The entry carries special day 2, and that number picks the table OZEL2.
    QTest::newRow("exam day") << QDate(2027, 11, 3) << special << "OZEL2"
                              << "";
    // 30 August is also on the fixed list. The dated entry is the school's own choice and must be
    // looked at first, or the day would be silent.
    QTest::newRow("dated entry wins over a fixed holiday") << QDate(2027, 8, 30) << special << "OZEL1"
                                                           << "";
    // The entry is saved with Calendar::SpecialDayCount as its day, so this row also ties that
    // constant to 4 and to the table OZEL4.
    QTest::newRow("the last special day") << QDate(2027, 12, 15) << special << "OZEL4"
                                          << "";
}

void TestCalendar::planOfADate()
{
    QFETCH(QDate, date);
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, status);
    QString error;
    // save() needs a named entry, so the lambda takes a copy that a temporary can fill. Anything
    // save() writes into it is lost, which is fine because these entries are not edited again.
    auto save = [&](CalendarEntry e) { return m_calendar.save(*m_db, e, &error); };
    QVERIFY2(save(entry(QDate(2028, 1, 24), QDate(2028, 2, 4), QStringLiteral("Yarıyıl Tatili"))), qPrintable(error));
    QVERIFY2(save(entry(QDate(2027, 11, 3), QDate(2027, 11, 3), QStringLiteral("Sınav Günü"),
                 CalendarEntry::Kind::SpecialProgram, 2)),
        qPrintable(error));
    QVERIFY2(save(entry(QDate(2027, 8, 30), QDate(2027, 8, 30), QStringLiteral("Uyum Haftası"),
                 CalendarEntry::Kind::SpecialProgram, 1)),
        qPrintable(error));
    QVERIFY2(save(entry(QDate(2027, 12, 15), QDate(2027, 12, 15), QStringLiteral("Deneme Sınavı"),
                 CalendarEntry::Kind::SpecialProgram, Calendar::SpecialDayCount)),
        qPrintable(error));
    const auto fixed = m_calendar.fixedHolidays();
    QCOMPARE(fixed.size(), 7);
    // The holiday is found by its date, not its place in the list. The loop walks a copy, so the
    // calendar may change its own list meanwhile.
    for (const FixedHoliday& h : fixed)
        if (h.month == 5 && h.day == 19)
            QVERIFY(m_calendar.setFixedHolidayActive(*m_db, h.id, false, &error));

    // Nothing is loaded again before this call, so the saves and the switched-off holiday must
    // have reached the calendar's memory and not only the file.
    const DayPlan plan = m_calendar.planFor(date);
    QCOMPARE(int(plan.kind), kind);
    QCOMPARE(plan.table, table);
    QCOMPARE(plan.silentText(), status);
}

void TestCalendar::badEntriesAreRefused_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("name");
    // 0 makes an ordinary entry without bells, and -1 makes a special program whose day was not
    // chosen.
    QTest::addColumn<int>("specialDay");
    QTest::addColumn<QString>("message");
    const QDate d(2027, 3, 10);
    QTest::newRow("end before start") << d << d.addDays(-1) << "Bayram" << 0
                                      << "Bitiş tarihi başlangıç tarihinden önce olamaz.";
    // The name is two spaces: a name of blanks only counts as missing.
    QTest::newRow("no name") << d << d << "  " << 0 << "Bir ad yazın (örneğin \"Kurban Bayramı\").";
    QTest::newRow("special program without its day")
        << d << d << "Sınav" << -1 << "Özel Program için bir özel gün seçin.";
    QTest::newRow("inside another entry")
        << QDate(2027, 3, 2) << QDate(2027, 3, 2) << "Tören" << 0
        << "Bu tarihler \"Ramazan Bayramı\" kaydıyla çakışıyor (01.03.2027 - 03.03.2027).";
    // The two entries share only 3 March, and one shared day is enough for a clash.
    QTest::newRow("over the end of another")
        << QDate(2027, 3, 3) << QDate(2027, 3, 8) << "Gezi" << 0
        << "Bu tarihler \"Ramazan Bayramı\" kaydıyla çakışıyor (01.03.2027 - 03.03.2027).";
    // Both ends of this entry lie outside the saved one, so a check of its ends alone would miss
    // the clash.
    QTest::newRow("around another") << QDate(2027, 2, 20) << QDate(2027, 3, 20) << "Tatil" << 0
                                    << "Bu tarihler \"Ramazan Bayramı\" kaydıyla çakışıyor (01.03.2027 - 03.03.2027).";
}

void TestCalendar::badEntriesAreRefused()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, name);
    QFETCH(int, specialDay);
    QFETCH(QString, message);
    QString error;
    CalendarEntry existing = entry(QDate(2027, 3, 1), QDate(2027, 3, 3), QStringLiteral("Ramazan Bayramı"));
    QVERIFY2(m_calendar.save(*m_db, existing, &error), qPrintable(error));
    // The day after it is free, and the entry can be changed without meeting itself.
    QVERIFY(m_calendar.check(entry(QDate(2027, 3, 4), QDate(2027, 3, 4), QStringLiteral("x"))).isEmpty());
    // The entry shrinks to 2 March and grows back to 3 March, each time saved over itself. It must
    // end on the 3rd again, as the expected messages name 01.03 to 03.03.
    existing.end = QDate(2027, 3, 2);
    QVERIFY2(m_calendar.save(*m_db, existing, &error), qPrintable(error));
    existing.end = QDate(2027, 3, 3);
    QVERIFY2(m_calendar.save(*m_db, existing, &error), qPrintable(error));

    // A specialDay of -1 becomes the special program kind with day 0, since qMax() lifts it to 0.
    // That is the state of a form where no day was picked.
    CalendarEntry bad = entry(start, end, name,
        specialDay ? CalendarEntry::Kind::SpecialProgram : CalendarEntry::Kind::NoBells, qMax(0, specialDay));
    QVERIFY(!m_calendar.save(*m_db, bad, &error));
    QCOMPARE(error, message);
    // A refused entry must keep id 0, or a later save could take it for a stored one. The count
    // then shows that the file holds just the first entry, also after its two changes.
    QCOMPARE(bad.id, 0);
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 1);
}

void TestCalendar::survivesARestart()
{
    QString error;
    CalendarEntry e = entry(QDate(2027, 5, 26), QDate(2027, 5, 30), QStringLiteral("Kurban Bayramı"));
    QVERIFY(m_calendar.save(*m_db, e, &error));
    QVERIFY(m_calendar.renameSpecialDay(*m_db, 3, QStringLiteral("Geç Başlayan Gün"), &error));
    // The first fixed holiday is taken to be New Year's Day; the plan for 1 January 2028 further
    // down would fail if it were another.
    const int newYear = m_calendar.fixedHolidays().first().id;
    QVERIFY(m_calendar.setFixedHolidayActive(*m_db, newYear, false, &error));
    // The first connection is closed so that everything checked below is read back from the file.
    // cleanup() can reset the empty pointer again without harm.
    m_db.reset();

    // A new start on the same file: the tables exist, nothing is seeded twice, every choice is kept.
    Database again(m_data->folder().database());
    QVERIFY(Calendar::ensureTables(again, &error));
    Calendar calendar;
    QVERIFY(calendar.load(again));
    QCOMPARE(calendar.entries().size(), 1);
    QCOMPARE(calendar.entries().first().name, QStringLiteral("Kurban Bayramı"));
    QCOMPARE(calendar.entries().first().end, QDate(2027, 5, 30));
    // Seven again and not fourteen: the second ensureTables() found the list and added nothing.
    // The 20 rows of OZEL1 are checked for the same reason.
    QCOMPARE(calendar.fixedHolidays().size(), 7);
    QVERIFY(!calendar.fixedHolidays().first().active);
    // Special days are numbered from 1 and the list of names from 0, so day 3 is found at index 2.
    QCOMPARE(calendar.specialDayNames().at(2), QStringLiteral("Geç Başlayan Gün"));
    QCOMPARE(m_data->query(QStringLiteral("SELECT COUNT(*) FROM OZEL1")).toInt(), 20);
    QCOMPARE(calendar.planFor(QDate(2027, 5, 28)).silentText(), QStringLiteral("Bugün tatil: Kurban Bayramı"));
    // 1 January 2028 is a Saturday and would be a holiday if the switch had not been kept. The
    // kind Weekday covers the weekend too.
    QCOMPARE(calendar.planFor(QDate(2028, 1, 1)).kind, DayPlan::Kind::Weekday);
    // The entry ends on 30 May. It is still listed on that day and is gone on the 31st.
    QVERIFY(calendar.upcoming(QDate(2027, 5, 31)).isEmpty());
    QCOMPARE(calendar.upcoming(QDate(2027, 5, 30)).size(), 1);
}

void TestCalendar::holidaySilencesTheDayAndShowsTheNextBell()
{
    // Thursday 28 and Friday 29 Ekim off (the 28th entered by the school); the next bell is Monday's first.
    for (const char* day : { "PAZARTESI", "PERSEMBE", "CUMA" })
        QVERIFY(setSlot(
            *m_data, QLatin1String(day), 1, QStringLiteral("08:30"), QStringLiteral("09:10"), QStringLiteral("09:50")));
    QVERIFY(setSlot(*m_data, QStringLiteral("PAZARTESI"), 2, QStringLiteral("10:00")));
    QString error;
    CalendarEntry eve = entry(QDate(2027, 10, 28), QDate(2027, 10, 28), QStringLiteral("Arife"));
    QVERIFY(m_calendar.save(*m_db, eve, &error));

    TodaySchedule today;
    QList<Rung> rung;
    // The load hook passes the calendar to today.load(), which is what lets a holiday or special
    // day replace the weekday's table. Nothing is loaded beforehand: the first tick has to ask for
    // its day.
    TickRunner runner(&today,
        { [&](const QDate& d) { today.load(*m_db, d, &m_calendar); },
            [&](BellKind k) {
                rung << Rung { QDateTime(), k };
            },
            nullptr });
    const QDate friday(2027, 10, 29);
    const TickResult r = runner.tick(QDateTime(friday, QTime(8, 0)), {});
    QCOMPARE(today.table(), QString());
    QCOMPARE(r.period, QStringLiteral("Bugün tatil: 29 Ekim Cumhuriyet Bayramı"));
    QCOMPARE(r.nextBellKind, QStringLiteral("Öğrenci Zili"));
    QCOMPARE(r.nextBellTime, QStringLiteral("08:30:00"));
    // From Friday 08:00 to Monday 08:30 is three days and 30 minutes, so 72 hours and 30 minutes.
    // The search passes over the weekend, whose tables have no bells set here.
    QCOMPARE(r.timeLeft, QStringLiteral("72:30:00"));
    QCOMPARE(r.displayInfo, r.period); // "Anlık Bilgi " ticked: the display screen says why
    QCOMPARE(r.displayHeading, QStringLiteral("Derse Giriş Ziline\rKalan Süre:"));
    QCOMPARE(r.displayTime, r.timeLeft);
    // Friday's own table has a bell at 08:30; the holiday rings none.
    for (const QTime t : { QTime(8, 30), QTime(9, 10), QTime(9, 50) })
        runner.tick(QDateTime(friday, t), {});
    QVERIFY(rung.isEmpty());
    // Less than a day ahead: only the time.
    const TickResult evening = runner.tick(QDateTime(QDate(2027, 10, 31), QTime(20, 0)), {});
    QCOMPARE(evening.period, QStringLiteral("Serbest Zaman")); // a Sunday without bells is an ordinary free day
    // On this ordinary Sunday the next bell is expected blank, though Monday's 08:30 is only 12
    // hours 30 minutes off. The holiday on Friday did look ahead to it.
    QCOMPARE(evening.nextBellTime, QString());
    // Monday is a school day again and rings.
    runner.tick(QDateTime(QDate(2027, 11, 1), QTime(8, 30)), {});
    // The list has been filling since the first tick, so a size of one also shows that nothing
    // rang on Friday or Sunday.
    QCOMPARE(rung.size(), 1);
    QCOMPARE(rung.first().kind, BellKind::Student);
    // The time left fits the status page's box however far the bell is.
    QCOMPARE(tick_text::timeLeftText(86399), QStringLiteral("23:59:59"));
    // 86461 seconds are 24 hours, 1 minute and 1 second: the hours run on past 23 and don't start
    // again at 0.
    QCOMPARE(tick_text::timeLeftText(86400 + 61), QStringLiteral("24:01:01"));
    QCOMPARE(tick_text::timeLeftText(100 * 3600 - 1), QStringLiteral("99:59:59"));
    // 360000 seconds would need three digits for the hours, so the text changes to whole days. 4
    // days and 4 hours are cut down to 4.
    QCOMPARE(tick_text::timeLeftText(100 * 3600), QStringLiteral("4 gün"));
    QCOMPARE(tick_text::timeLeftText(15 * 86400 + 7200), QStringLiteral("15 gün"));
}

void TestCalendar::specialDayRingsItsOwnTable()
{
    // Wednesday's normal table rings at 08:30; the exam day's table at 09:15 only. Thursday is normal again.
    for (const char* day : { "CARSAMBA", "PERSEMBE" })
        QVERIFY(setSlot(*m_data, QLatin1String(day), 1, QStringLiteral("08:30")));
    QVERIFY(setSlot(*m_data, QStringLiteral("OZEL1"), 1, QStringLiteral("09:15"), QStringLiteral("10:00")));
    QString error;
    CalendarEntry exam = entry(
        Monday.addDays(2), Monday.addDays(2), QStringLiteral("Ortak Sınav"), CalendarEntry::Kind::SpecialProgram, 1);
    QVERIFY2(m_calendar.save(*m_db, exam, &error), qPrintable(error));

    TodaySchedule today;
    QList<Rung> rung;
    // The ring hook gets only the kind of bell, so the loop sets this before each tick and the
    // hook reads it by reference.
    QDateTime now;
    TickRunner runner(&today,
        { [&](const QDate& d) { today.load(*m_db, d, &m_calendar); },
            [&](BellKind k) {
                rung << Rung { now, k };
            },
            nullptr });
    const QDate wednesday = Monday.addDays(2), thursday = Monday.addDays(3);
    // Wednesday 08:30 and Thursday 09:15 are in the list to stay silent: each is a bell of the
    // table that isn't in use that day. The pair around midnight makes the runner change tables.
    for (const QDateTime& t : { QDateTime(wednesday, QTime(8, 29, 59)), QDateTime(wednesday, QTime(8, 30)),
             QDateTime(wednesday, QTime(9, 15)), QDateTime(wednesday, QTime(10, 0)),
             QDateTime(wednesday, QTime(23, 59, 59)), QDateTime(thursday, QTime(0, 0)),
             QDateTime(thursday, QTime(8, 30)), QDateTime(thursday, QTime(9, 15)) }) {
        now = t;
        const TickResult r = runner.tick(t, {});
        // One second before the normal table's 08:30 bell, the next bell must already be the exam
        // table's 09:15.
        if (t == QDateTime(wednesday, QTime(8, 29, 59))) {
            QCOMPARE(today.table(), QStringLiteral("OZEL1"));
            QCOMPARE(r.period, QStringLiteral("1.Ders"));
            QCOMPARE(r.nextBellTime, QStringLiteral("09:15:00"));
        }
    }
    QCOMPARE(rung.size(), 3);
    QCOMPARE(rung[0].at, QDateTime(wednesday, QTime(9, 15)));
    QCOMPARE(rung[1].at, QDateTime(wednesday, QTime(10, 0)));
    QCOMPARE(rung[1].kind, BellKind::Teacher);
    QCOMPARE(rung[2].at, QDateTime(thursday, QTime(8, 30)));
    QCOMPARE(today.table(), QStringLiteral("PERSEMBE"));
}

void TestCalendar::midnightIntoAndOutOfAHoliday()
{
    // A 00:00 bell on each day: the holiday's is silent, the days around it ring.
    for (const char* day : { "PERSEMBE", "CUMA", "CUMARTESI" })
        QVERIFY(setSlot(*m_data, QLatin1String(day), 1, QStringLiteral("00:00"), QStringLiteral("00:01")));
    TodaySchedule today;
    QList<Rung> rung;
    QDateTime now;
    TickRunner runner(&today,
        { [&](const QDate& d) { today.load(*m_db, d, &m_calendar); },
            [&](BellKind k) {
                rung << Rung { now, k };
            },
            nullptr });
    // Friday is the fixed holiday of 29 October, so this test needs no entry of its own.
    const QDate thursday(2027, 10, 28), friday(2027, 10, 29), saturday(2027, 10, 30);
    QStringList periods;
    // The clock jumps from Thursday 00:00 to 23:59:59, past the 00:01 teacher bell. The two rings
    // expected below mean that a bell skipped this way is not rung late.
    for (const QDateTime& t : { QDateTime(thursday, QTime(0, 0)), QDateTime(thursday, QTime(23, 59, 59)),
             QDateTime(friday, QTime(0, 0)), QDateTime(friday, QTime(0, 1)), QDateTime(friday, QTime(23, 59, 59)),
             QDateTime(saturday, QTime(0, 0)), QDateTime(saturday, QTime(0, 0, 30)) }) {
        now = t;
        periods << runner.tick(t, {}).period;
    }
    QCOMPARE(rung.size(), 2);
    QCOMPARE(rung[0].at, QDateTime(thursday, QTime(0, 0)));
    QCOMPARE(rung[1].at, QDateTime(saturday, QTime(0, 0)));
    const QString holiday = QStringLiteral("Bugün tatil: 29 Ekim Cumhuriyet Bayramı");
    // One text for each tick, in order: a break after Thursday's 00:00 bell, free time after its
    // last bell, the holiday three times, then Saturday's break twice. The holiday text must be
    // there from the first second of Friday and gone at the first of Saturday.
    QCOMPARE(periods,
        QStringList({ QStringLiteral("1.Tenefüs"), QStringLiteral("Serbest Zaman"), holiday, holiday, holiday,
            QStringLiteral("1.Tenefüs"), QStringLiteral("1.Tenefüs") }));
}

QTEST_GUILESS_MAIN(TestCalendar)
#include "test_calendar.moc"
