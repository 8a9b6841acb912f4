// The coming week on a real database file, through the calendar: the band's next-bell line over the days
// to come, and the warnings ahead of what will not ring.

#include "core/warning_list.h"
#include "fakes.h"
#include "schedule/calendar.h"
#include "schedule/today_schedule.h"
#include "schedule/week_watch.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace vd;

namespace {
// Real weekdays of 2027, so the first date reads PERSEMBE and the second CUMA. The expected lines
// spell out day and month, so moving a date means changing those texts too.
const QDate Thursday(2027, 3, 11);
const QDate Friday(2027, 3, 12);

// A row of a day table: "table|slot|active|student|teacher|exit" (an empty time is stored as nothing).
bool writeRow(test::TestDataFolder& data, const QString& spec)
{
    // Empty parts are kept by the split, so the closing bars count: "CUMA|1|1|08:30||" gives six
    // parts, the last two empty, while "CUMA|1|1|08:30" gives four and is refused.
    const QStringList p = spec.split(u'|');
    if (p.size() != 6)
        return false;
    // An invalid QVariant is bound as NULL, which is not the same as storing an empty text.
    auto time = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // A table name cannot be bound as a value, so it is put into the text. The slot stands second
    // in the spec but is bound last, because it fills the WHERE. Being an UPDATE, this adds no
    // record for a slot the table lacks.
    return data.exec(
        QStringLiteral("UPDATE %1 SET AKTIF = ?, OGRENCI = ?, OGRETMEN = ?, CIKIS = ? WHERE ID = ?").arg(p[0]),
        { p[2].toInt(), time(p[3]), time(p[4]), time(p[5]), p[1].toInt() });
}

// Both days are included, so a single day has the same start and end. With specialDay 0 the entry
// is a day without bells; another number n makes the day run on the table OZELn, as 1 does with
// OZEL1 below.
CalendarEntry dayEntry(const QDate& start, const QDate& end, const QString& name, int specialDay = 0)
{
    CalendarEntry e;
    e.start = start;
    e.end = end;
    e.name = name;
    e.kind = specialDay ? CalendarEntry::Kind::SpecialProgram : CalendarEntry::Kind::NoBells;
    e.specialDay = specialDay;
    return e;
}

// The week watch as the session has it: a real database, the calendar, the settings record, a clock the test
// sets.
struct Week {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // watch goes before the calendar, settings, clock and warnings it was given, and the database
    // is closed before its folder goes.
    test::TestDataFolder data;
    std::unique_ptr<Database> db;
    Calendar calendar;
    SettingsModel settings;
    test::FakeClock clock;
    WarningList warnings;
    std::unique_ptr<WeekWatch> watch;
    // Asked through the callback set in open(), so a test can switch it at any time; the line
    // shows the change after the next follow() or refresh.
    bool running = true;

    // Call once, before anything uses watch, which is null until then. The tables are made before
    // the rows are written, since a row may name a special day's table, and the settings are read
    // from the file here, so volumes must be stored before the call. False means that a step
    // failed and the watch was not made.
    bool open(const QStringList& rows, const QList<CalendarEntry>& entries = {})
    {
        if (!data.isValid())
            return false;
        // The special days' tables come with the calendar's.
        db = std::make_unique<Database>(data.folder().database());
        if (!Calendar::ensureTables(*db))
            return false;
        for (const QString& r : rows)
            if (!writeRow(data, r))
                return false;
        if (!calendar.load(*db))
            return false;
        QString error;
        for (CalendarEntry e : entries)
            if (!calendar.save(*db, e, &error)) {
                // The caller's QVERIFY would only report false; this puts the calendar's own
                // reason into the test log.
                qWarning("%s", qPrintable(error));
                return false;
            }
        settings.load(*db);
        watch = std::make_unique<WeekWatch>(data.folder().database(), calendar, nullptr, &settings, &clock, &warnings);
        // The callback keeps the address of this Week, so the object has to stay where it is after
        // open().
        watch->setSchedulerRunning([this] { return running; });
        return true;
    }
};
} // namespace

// Three ways to bring the watch up to date are used here. After refreshNow() the days have been
// read and the results can be checked at once; follow() chooses the line again from the days
// already read; refreshSoon() does its work later, so its result has to be waited for. The fake
// clock stands still between calls, which makes each expected text exact.
class TestWeekAhead : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nextBellLine_data();
    void nextBellLine();
    void lineFollowsTheClock();
    void busyFileKeepsTheDaysRead();
    void warningsAhead_data();
    void warningsAhead();
    void warningGoesWhenRowIsTicked();
};

void TestWeekAhead::nextBellLine_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<CalendarEntry>>("entries");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("line");
    const QList<CalendarEntry> none;
    // At 10:20 slot 1 is over and slot 2's student bell of 10:00 has passed, so the next is that
    // same slot's teacher bell at 10:40.
    QTest::newRow("a bell still today") << QDateTime(Thursday, QTime(10, 20)) << none << true
                                        << "Sonraki zil: bugün 10:40 Öğretmen Zili";
    QTest::newRow("after today's last bell")
        << QDateTime(Thursday, QTime(16, 0)) << none << true << "Sonraki zil: Cuma 12 Mart 08:30 Öğrenci Zili";
    // With Friday off and no times in the weekend's tables, the search goes on to Monday's table.
    QTest::newRow("Friday a holiday") << QDateTime(Thursday, QTime(16, 0))
                                      << QList { dayEntry(Friday, Friday, QStringLiteral("Kar Tatili")) } << true
                                      << "Sonraki zil: Pazartesi 15 Mart 08:30 Öğrenci Zili";
    // On that day OZEL1 takes the place of CUMA, so 09:50 is expected and not Friday's usual
    // 08:30.
    QTest::newRow("Friday a special day")
        << QDateTime(Thursday, QTime(16, 0)) << QList { dayEntry(Friday, Friday, QStringLiteral("Sınav Günü"), 1) }
        << true << "Sonraki zil: Cuma 12 Mart 09:50 Öğretmen Zili";
    QTest::newRow("Saturday") << QDateTime(QDate(2027, 3, 13), QTime(12, 0)) << none << true
                              << "Sonraki zil: Pazartesi 15 Mart 08:30 Öğrenci Zili";
    // The break covers 12 March to 2 April, both included, and a weekend without times follows.
    // The next bell is therefore on Monday 5 April, 25 days after the clock's date, and still has
    // to be found.
    QTest::newRow("a break beyond the week read")
        << QDateTime(Thursday, QTime(16, 0))
        << QList { dayEntry(Friday, QDate(2027, 4, 2), QStringLiteral("Ara Tatil")) } << true
        << "Sonraki zil: Pazartesi 5 Nisan 08:30 Öğrenci Zili";
    // The same moment as in the first row, where a bell is due at 10:40: being stopped takes
    // precedence over it.
    QTest::newRow("stopped") << QDateTime(Thursday, QTime(10, 20)) << none << false << "Ziller durduruldu";
}

void TestWeekAhead::nextBellLine()
{
    QFETCH(QDateTime, now);
    QFETCH(QList<CalendarEntry>, entries);
    QFETCH(bool, running);
    QFETCH(QString, line);
    Week w;
    // Slot 1 of the special day has no student bell: its first bell is the teacher bell.
    QVERIFY(w.open({ "PAZARTESI|1|1|08:30|08:35|09:15", "PERSEMBE|1|1|08:30|08:35|09:15",
                       "PERSEMBE|2|1|10:00|10:40|11:20", "CUMA|1|1|08:30|08:35|09:15", "OZEL1|1|1||09:50|10:30" },
        entries));
    w.clock.set(now);
    w.running = running;
    // The watch exists only after open(), and the spy must be listening before the refresh, or the
    // one signal would be missed.
    QSignalSpy changed(w.watch.get(), &WeekWatch::lineChanged);
    w.watch->refreshNow();
    QCOMPARE(w.watch->line(), line);
    // One refresh announces the finished line once, with no passing text before it.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toString(), line);
}

void TestWeekAhead::lineFollowsTheClock()
{
    Week w;
    QVERIFY(w.open({ "PERSEMBE|2|1|10:00|10:40|11:20", "CUMA|1|1|08:30||" }));
    w.clock.set(QDateTime(Thursday, QTime(10, 39, 59)));
    w.watch->refreshNow();
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: bugün 10:40 Öğretmen Zili"));
    // The bell's second: the next one is the exit bell, chosen from what was read.
    w.clock.set(QDateTime(Thursday, QTime(10, 40, 0)));
    // A bell due at exactly the current second no longer counts as the next one: at 10:40:00 the
    // line moves on to 11:20. The same holds at 11:20:00, where the day is used up and Friday's
    // first bell follows.
    w.watch->follow();
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: bugün 11:20 Çıkış Zili"));
    w.clock.set(QDateTime(Thursday, QTime(11, 20, 0)));
    w.watch->follow();
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Cuma 12 Mart 08:30 Öğrenci Zili"));
    w.running = false;
    w.watch->follow();
    QCOMPARE(w.watch->line(), QStringLiteral("Ziller durduruldu"));
    w.running = true;
    // No new read is needed after the stop: the days read earlier are still held, so the same line
    // comes back.
    w.watch->follow();
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Cuma 12 Mart 08:30 Öğrenci Zili"));
    // Past midnight, before the days are read again: yesterday's bells are not the next ones.
    w.clock.set(QDateTime(Friday, QTime(0, 0, 1)));
    w.watch->follow();
    // The day is worded by the clock and not by the time of reading: the bell shown as "Cuma 12
    // Mart" a moment ago is now "bugün".
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: bugün 08:30 Öğrenci Zili"));
}

void TestWeekAhead::busyFileKeepsTheDaysRead()
{
    Week w;
    // One row for each result that has to survive the failed read: Monday's inactive row gives the
    // warning, Friday's active row gives the line.
    QVERIFY(w.open({ "PAZARTESI|1|0|08:30||", "CUMA|1|1|08:30||" }));
    w.clock.set(QDateTime(Thursday, QTime(16, 0)));
    w.watch->refreshNow();
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Cuma 12 Mart 08:30 Öğrenci Zili"));
    const QString inactive = w.warnings.text(WarningList::InactiveRow);
    // Without this check the comparison after the failed read could pass with two empty texts.
    QVERIFY(!inactive.isEmpty());
    // Another program holds the file locked past the store's wait: the read fails.
    Database other(w.data.folder().database());
    QSqlQuery lock(other.connection());
    // A plain BEGIN would take no lock until its first statement; EXCLUSIVE takes it at once, so
    // the file is already held when the refresh starts.
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QElapsedTimer waited;
    waited.start();
    w.watch->refreshNow();
    // Waited briefly, as the day loader does, not the store's seconds: this runs between the window's events.
    QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));
    // A failed read must not be taken for an empty week, which would show "Sonraki zil: yok" and
    // clear the warning.
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Cuma 12 Mart 08:30 Öğrenci Zili"));
    QCOMPARE(w.warnings.text(WarningList::InactiveRow), inactive);
    // The lock has to go first, or the update below would run into it as well.
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE CUMA SET OGRENCI = '09:10' WHERE ID = 1")));
    w.watch->refreshNow();
    // The changed time shows that the days were really read again, and that the failure did not
    // leave the watch on its old copy.
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Cuma 12 Mart 09:10 Öğrenci Zili"));
}

// Each case gives the rows, calendar entries and volumes, then the three warning texts expected.
// An empty text means that the warning must not be there, so each case also checks that no other
// kind appears.
void TestWeekAhead::warningsAhead_data()
{
    // Friday 15:00: the week looked at is Friday to Thursday.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<CalendarEntry>>("entries");
    QTest::addColumn<QStringList>("volumes"); // student, teacher, exit
    QTest::addColumn<QString>("inactive");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("emptyDay");
    const QList<CalendarEntry> none;
    const QStringList loud { "80", "80", "80" };
    const QString full = QStringLiteral("PAZARTESI|1|1|08:30|08:35|09:15");
    QTest::newRow("Monday's times without Aktif") << QStringList { "PAZARTESI|1|0|08:30|08:35|09:15" } << none << loud
                                                  << "Pazartesi 1. satır: saat girilmiş ama Aktif değil, çalmayacak"
                                                  << ""
                                                  << "";
    QTest::newRow("ticked: nothing to say") << QStringList { full } << none << loud << ""
                                            << ""
                                            << "";
    // A warning has room for one finding: the earliest day's row is named and the rest are
    // counted, so Tuesday's row becomes the "(+1)".
    QTest::newRow("two rows on two days")
        << QStringList { full, "PAZARTESI|3|0|10:00||", "SALI|2|0||10:40|" } << none << loud
        << "Pazartesi 3. satır: saat girilmiş ama Aktif değil, çalmayacak (+1)"
        << ""
        << "";
    // All three times lie before 15:00 today, and the next Friday falls outside the seven days, so
    // the row has nothing left to miss.
    QTest::newRow("today's row already past") << QStringList { "CUMA|1|0|08:30|08:35|09:15" } << none << loud << ""
                                              << ""
                                              << "";
    // As with the next-bell line, a time equal to the current second is no longer ahead.
    QTest::newRow("today's row at this very second") << QStringList { "CUMA|4|0|15:00||" } << none << loud << ""
                                                     << ""
                                                     << "";
    QTest::newRow("today's row still ahead") << QStringList { "CUMA|4|0|16:00||" } << none << loud
                                             << "Cuma 4. satır: saat girilmiş ama Aktif değil, çalmayacak"
                                             << ""
                                             << "";
    // 08:00 has passed today and would come round again only on Friday 19 March, the eighth day.
    QTest::newRow("a week on is not the coming week") << QStringList { full, "CUMA|4|0|08:00||" } << none << loud << ""
                                                      << ""
                                                      << "";
    QTest::newRow("a holiday rings nothing anyway")
        << QStringList { "PAZARTESI|1|0|08:30||" }
        << QList { dayEntry(QDate(2027, 3, 15), QDate(2027, 3, 15), QStringLiteral("Kar Tatili")) } << loud << ""
        << ""
        << "";
    // 16 March is a Tuesday that runs on OZEL2. The row is found in that table, but the text names
    // the weekday with the entry's name in brackets, so the user can tell which day is meant.
    QTest::newRow("a special day's row named by its day")
        << QStringList { "OZEL2|1|0|09:00||" }
        << QList { dayEntry(QDate(2027, 3, 16), QDate(2027, 3, 16), QStringLiteral("Sınav Günü"), 2) } << loud
        << "Salı (Sınav Günü) 1. satır: saat girilmiş ama Aktif değil, çalmayacak"
        << ""
        << "";
    QTest::newRow("teacher volume not a number")
        << QStringList { full } << none << QStringList { "80", "abc", "80" } << ""
        << "Öğretmen zili sesi 'abc': zil duyulmayacak"
        << "";
    QTest::newRow("exit volume 0") << QStringList { full } << none << QStringList { "80", "80", "0" } << ""
                                   << "Çıkış zili sesi '0': zil duyulmayacak"
                                   << "";
    // Both texts leave a bell silent. They are taken in the order student, teacher, exit, so the
    // student bell is named and the teacher bell counted.
    QTest::newRow("two silent bells") << QStringList { full } << none << QStringList { "-5", "abc", "80" } << ""
                                      << "Öğrenci zili sesi '-5': zil duyulmayacak (+1)"
                                      << "";
    // 0.4 is above zero but becomes 0 when rounded, so it is reported. 84.5 is a usable volume,
    // fraction or not, and adds no "(+1)".
    QTest::newRow("rounds to 0") << QStringList { full } << none << QStringList { "0.4", "84.5", "80" } << ""
                                 << "Öğrenci zili sesi '0.4': zil duyulmayacak"
                                 << "";
    // The only time of the week is a student bell, whose volume is 80. The teacher and exit
    // volumes are unusable, but no such bell is due, so nothing is said.
    QTest::newRow("a silent bell that does not ring this week")
        << QStringList { "PAZARTESI|1|1|08:30||" } << none << QStringList { "80", "abc", "abc" } << ""
        << ""
        << "";
    // Two active rows on one day still give a single text. The days without active rows, such as
    // Wednesday, are not reported: it is the tick without a time that matters.
    QTest::newRow("active rows without a time")
        << QStringList { full, "SALI|1|1|||", "SALI|2|1|||" } << none << loud << ""
        << ""
        << "Salı: Aktif satırlarda zil saati yok, zil çalmayacak";
}

void TestWeekAhead::warningsAhead()
{
    QFETCH(QStringList, rows);
    QFETCH(QList<CalendarEntry>, entries);
    QFETCH(QStringList, volumes);
    QFETCH(QString, inactive);
    QFETCH(QString, volume);
    QFETCH(QString, emptyDay);
    Week w;
    // Stored before open(), which loads the settings record; written afterwards, the volumes would
    // not reach the watch.
    QVERIFY(w.data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_SES = ?, OGRETMEN_SES = ?, CIKIS_SES = ?"),
        { volumes[0], volumes[1], volumes[2] }));
    QVERIFY(w.open(rows, entries));
    w.clock.set(QDateTime(Friday, QTime(15, 0)));
    w.watch->refreshNow();
    QCOMPARE(w.warnings.text(WarningList::InactiveRow), inactive);
    QCOMPARE(w.warnings.text(WarningList::VolumeText), volume);
    QCOMPARE(w.warnings.text(WarningList::EmptyDay), emptyDay);
}

void TestWeekAhead::warningGoesWhenRowIsTicked()
{
    Week w;
    QVERIFY(w.open({ "PAZARTESI|1|0|08:30|08:35|09:15" }));
    w.clock.set(QDateTime(Friday, QTime(15, 0)));
    w.watch->refreshNow();
    QVERIFY(w.warnings.has(WarningList::InactiveRow));
    // The week's only row is inactive, so there is a warning but no bell to announce.
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: yok"));
    QVERIFY(w.data.exec(QStringLiteral("UPDATE PAZARTESI SET AKTIF = 1 WHERE ID = 1")));
    w.watch->refreshSoon();
    // The refresh comes later, so the test waits up to two seconds for the warning to go. The line
    // is then checked without a further wait, so it has to be up to date by that time.
    QVERIFY(test::waitFor([&] { return !w.warnings.has(WarningList::InactiveRow); }, 2000));
    QCOMPARE(w.watch->line(), QStringLiteral("Sonraki zil: Pazartesi 15 Mart 08:30 Öğrenci Zili"));
    // A volume edited in the settings record is looked at again by itself.
    w.settings.setText(QStringLiteral("OGRETMEN_SES"), QStringLiteral("0"));
    // No refresh is called here; the edit alone has to bring one about. The row ticked above is
    // needed too: it makes Monday's 08:35 teacher bell due, and the volume of a bell that is not
    // due gives no warning.
    QVERIFY(test::waitFor([&] { return w.warnings.has(WarningList::VolumeText); }, 2000));
    QCOMPARE(w.warnings.text(WarningList::VolumeText), QStringLiteral("Öğretmen zili sesi '0': zil duyulmayacak"));
}

QTEST_GUILESS_MAIN(TestWeekAhead)
#include "test_week_ahead.moc"
