// The look ahead at today's bells, and today's timetable that always loads, on a real database file.
#include "fakes.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "core/warning_list.h"
#include "schedule/bell_check.h"
#include "schedule/day_loader.h"
#include "schedule/scheduler.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "store/database.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace vd;

namespace {

// The real clock moved by a set offset: the program's timers run in real time while the time of day is chosen.
class OffsetClock : public Clock {
public:
    explicit OffsetClock(const QDateTime& startAt) { setNow(startAt); }
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(m_offset); }
    // Only the distance to the real clock is stored, so the time of day jumps to t and then runs
    // on at normal speed. A t in the past gives a negative offset.
    void setNow(const QDateTime& t) { m_offset = QDateTime::currentDateTime().msecsTo(t); }

private:
    qint64 m_offset = 0;
};

// Each row holds the student, teacher and exit times. Row 0 fills slot 1, so slot numbers match
// the table's row ids and slot 0 stays inactive. An empty string stands for a bell the row doesn't
// have.
SlotArray day(const QList<std::array<QString, 3>>& rows)
{
    SlotArray s {};
    for (int i = 0; i < rows.size(); ++i) {
        s[i + 1].active = true;
        s[i + 1].time(BellKind::Student) = TodaySchedule::parseTime(rows[i][0]);
        s[i + 1].time(BellKind::Teacher) = TodaySchedule::parseTime(rows[i][1]);
        s[i + 1].time(BellKind::Exit) = TodaySchedule::parseTime(rows[i][2]);
    }
    return s;
}

// Holds the file's exclusive lock as a nightly backup would.
class Locker {
public:
    // The locker opens its own Database, because the lock must be held by another connection than
    // the one the loader reads through.
    explicit Locker(const QString& file)
        : m_db(file)
    {
    }
    bool lock() { return QSqlQuery(m_db.connection()).exec(QStringLiteral("BEGIN EXCLUSIVE")); }
    // Nothing is written between the two statements, so the commit only ends the transaction and
    // frees the file with its data unchanged.
    bool unlock() { return QSqlQuery(m_db.connection()).exec(QStringLiteral("COMMIT")); }

private:
    Database m_db;
};

} // namespace

class TestBellCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data();
    void check();
    void unreadableRowTimes();
    void failedLoadKeepsTheSlots();
    void failedReloadOfTodayIsTriedAgain();
    void lockedAcrossMidnight();
};

void TestBellCheck::check_data()
{
    QTest::addColumn<QString>("now");
    // Index 0 is student, 1 teacher and 2 exit, the same order as the volumes. An empty text means
    // that kind's melody has no problem.
    QTest::addColumn<QStringList>("problems"); // per bell kind
    QTest::addColumn<QList<int>>("volumes");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("melody");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("stopped");

    const QStringList fine { "", "", "" };
    const QList<int> loud { 80, 80, 80 };
    QTest::newRow("all well") << "08:00:00" << fine << loud << true << ""
                              << ""
                              << "";
    // The 08:35 teacher bell is over at 10:00. That leaves 10:40 and 11:30, so the first is named
    // and the other becomes (+1).
    QTest::newRow("teacher melody missing: the first remaining teacher bell and the others")
        << "10:00:00" << QStringList { "", "melodi bulunamadı", "" } << loud << true
        << "10:40 Öğretmen zili: melodi bulunamadı (+1)"
        << ""
        << "";
    // A bell on the very second of the clock already counts as past: 10:40 is dropped, 11:30 is
    // alone, and no count follows it.
    QTest::newRow("past bells do not count") << "10:40:00" << QStringList { "", "melodi bulunamadı", "" } << loud
                                             << true << "11:30 Öğretmen zili: melodi bulunamadı"
                                             << ""
                                             << "";
    // Three student and three teacher bells remain, six in all. The 08:30 student bell is named
    // with its own kind's problem, and the other five are the (+5).
    QTest::newRow("two kinds: the earliest is named, all are counted")
        << "08:00:00" << QStringList { "melodi okunamıyor", "melodi bulunamadı", "" } << loud << true
        << "08:30 Öğrenci zili: melodi okunamıyor (+5)"
        << ""
        << "";
    // The last bell is at 12:05, so at 12:10 even bad melodies, zero volumes and a stopped
    // scheduler together give no warning.
    QTest::newRow("after the last bell nothing is due")
        << "12:10:00" << QStringList { "melodi bulunamadı", "melodi bulunamadı", "melodi bulunamadı" }
        << QList<int> { 0, 0, 0 } << false << ""
        << ""
        << "";
    QTest::newRow("exit volume 0") << "08:00:00" << fine << QList<int> { 80, 80, 0 } << true << ""
                                   << "09:15 Çıkış zili: ses seviyesi 0 (+2)"
                                   << "";
    // One second earlier than in the row for past bells, 10:40 is still due and is the bell named
    // as lost.
    QTest::newRow("stopped while bells are due") << "10:39:59" << fine << loud << false << ""
                                                 << ""
                                                 << "Ziller durduruldu: 10:40 zili çalmayacak";
}

void TestBellCheck::check()
{
    QFETCH(QString, now);
    QFETCH(QStringList, problems);
    QFETCH(QList<int>, volumes);
    // Every data row is judged against this one timetable. Its third row has no teacher or exit
    // bell and its fourth no student bell, so the expected counts also show that empty times are
    // not counted.
    const SlotArray slots = day({ { "08:30", "08:35", "09:15" }, { "10:00", "10:40", "11:20" }, { "11:25", "", "" },
        { "", "11:30", "12:05" } });
    BellCheckInput in;
    in.now = QDateTime(QDate(2026, 12, 31), QTime::fromString(now, QStringLiteral("HH:mm:ss")));
    // The input keeps a pointer, so the slots need a named object that lives until checkBells()
    // has returned.
    in.slots = &slots;
    for (int k = 0; k < 3; ++k) {
        in.melodyProblem[k] = problems[k];
        in.volume[k] = volumes[k];
    }
    QFETCH(bool, running);
    in.schedulerRunning = running;
    const QHash<QString, QString> w = checkBells(in);
    // value() gives an empty text for a missing key as well as for an empty warning, so these
    // comparisons alone can't show that a key was answered. The contains() check at the end does
    // that for two of the keys.
    QTEST(w.value(WarningList::Melody), "melody");
    QTEST(w.value(WarningList::Volume), "volume");
    QTEST(w.value(WarningList::SchedulerStopped), "stopped");
    // Every key of the check is answered, so a mended cause clears its warning.
    QVERIFY(w.contains(WarningList::Melody) && w.contains(WarningList::RowTime));
}

void TestBellCheck::unreadableRowTimes()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:30' WHERE ID <= 4")));
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET OGRETMEN = '25:99' WHERE ID = 2")));
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET CIKIS = 'ab:cd' WHERE ID = 4")));
    // Row 5 has a bad time too, but it is switched off, so the list must hold just the two from
    // rows 2 and 4.
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 0, CIKIS = '99:99' WHERE ID = 5"))); // inactive
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, QDate(2026, 12, 31)));
    const auto bad = today.unreadableTimes();
    QCOMPARE(bad.size(), 2);
    QCOMPARE(bad[0].slot, 2);
    QCOMPARE(bad[0].stored, QStringLiteral("25:99"));
    BellCheckInput in;
    in.now = QDateTime(QDate(2026, 12, 31), QTime(7, 0));
    in.slots = &today.slots();
    in.unreadable = bad;
    QCOMPARE(
        checkBells(in).value(WarningList::RowTime), QStringLiteral("2. satır Öğretmen saati okunamıyor: 25:99 (+1)"));
}

// 31 December 2026 is a Thursday and the next day a Friday. Their tables get different first
// bells, 08:30 and 09:00, so the slots show which day is really in memory.
void TestBellCheck::failedLoadKeepsTheSlots()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CUMA SET AKTIF = 1, OGRENCI = '09:00' WHERE ID = 1")));
    test::FakeClock clock(QDateTime(QDate(2026, 12, 31), QTime(12, 0, 0, 100)));
    TodaySchedule today;
    DayLoader loader(data.folder().database(), &today, &clock);
    QVERIFY(loader.load(QDate(2026, 12, 31)));
    QCOMPARE(today.slots()[1].time(BellKind::Student), QTime(8, 30));

    Locker locker(data.folder().database());
    QVERIFY(locker.lock());
    // The spy starts after the good load, so its count covers only the change into failing.
    QSignalSpy failing(&loader, &DayLoader::failingChanged);
    QElapsedTimer t;
    t.start();
    QVERIFY(!loader.load(QDate(2027, 1, 1)));
    const qint64 waited = t.elapsed();
    QVERIFY2(waited < 1000, qPrintable(QString::number(waited))); // a short wait, never the tick's second
    QVERIFY(loader.isFailing());
    QCOMPARE(failing.count(), 1);
    // Table, slots and date are checked together, since a load that gave up halfway could leave
    // the new day's name over the old day's bells.
    QCOMPARE(today.table(), QStringLiteral("PERSEMBE"));
    QCOMPARE(today.slots()[1].time(BellKind::Student), QTime(8, 30)); // the day keeps what it had
    QCOMPARE(today.loadedFor(), QDate(2026, 12, 31));
    QVERIFY(locker.unlock());
    QVERIFY(loader.load(QDate(2027, 1, 1)));
    QVERIFY(!loader.isFailing());
    QCOMPARE(today.slots()[1].time(BellKind::Student), QTime(9, 0));
}

// Today's table edited and read again while the file is locked: today stays loaded with its old slots, and the
// read is tried again beside the tick until it gets the new ones.
void TestBellCheck::failedReloadOfTodayIsTriedAgain()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    test::FakeClock clock(QDateTime(QDate(2026, 12, 31), QTime(12, 0, 0, 100)));
    TodaySchedule today;
    DayLoader loader(data.folder().database(), &today, &clock);
    QVERIFY(loader.load(QDate(2026, 12, 31)));
    // The edit comes after the first load and before the lock, so 08:30 is now stale and 08:45 can
    // only come from a second read of the file.
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET OGRENCI = '08:45' WHERE ID = 1")));
    Locker locker(data.folder().database());
    QVERIFY(locker.lock());
    QVERIFY(!loader.load(QDate(2026, 12, 31)));
    QVERIFY(loader.isFailing());
    // The loaded date already equals the wanted one, so it can't show that a reload is still owed.
    // Only isFailing() tells that.
    QCOMPARE(today.loadedFor(), QDate(2026, 12, 31));
    QCOMPARE(today.slots()[1].time(BellKind::Student), QTime(8, 30));
    QVERIFY(locker.unlock());
    // The macro runs the event loop while it waits, which lets the loader's own retry happen. The
    // test doesn't call load() again.
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isFailing(), 3000);
    QCOMPARE(today.slots()[1].time(BellKind::Student), QTime(8, 45));
}

void TestBellCheck::lockedAcrossMidnight()
{
    // Wednesday to Thursday. Thursday's first bell is 00:00 (during the lock, lost), its second 00:01.
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '00:00', OGRETMEN = '00:01' "
                                     "WHERE ID = 1")));
    // Midnight is 2.8 seconds away, so the wait for 00:00:02 takes about 4.8 seconds of real time,
    // inside its limit of 8.
    OffsetClock clock(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 57, 200)));
    TodaySchedule today;
    DayLoader loader(data.folder().database(), &today, &clock);
    QVERIFY(loader.load(QDate(2026, 12, 30)));
    Locker locker(data.folder().database());
    QVERIFY(locker.lock());

    QList<QPair<BellKind, QDateTime>> rung;
    qint64 longestTickMs = 0;
    TickRunner::Hooks hooks;
    // The tick hands the new date to adopt() and doesn't call load(), whose wait on a locked file
    // would hold up the tick.
    hooks.loadDay = [&](const QDate& date) { loader.adopt(date); };
    hooks.ringDue = [&](const DueBell& b) { rung << qMakePair(b.kind, b.second); };
    TickRunner runner(&today, hooks);
    StatusTexts status;
    Scheduler scheduler(&status);
    scheduler.setClock(&clock);
    // The lambda holds references to locals. The scheduler is declared after the clock, runner and
    // counters, so it is destroyed first and can't tick into a dead object.
    QObject::connect(&scheduler, &Scheduler::tick, [&] {
        QElapsedTimer t;
        t.start();
        runner.tick(clock.now(), {});
        longestTickMs = qMax(longestTickMs, t.elapsed());
    });
    QSignalSpy failing(&loader, &DayLoader::failingChanged);

    // Past midnight with the lock held: the old day's slots stay, the load fails and is tried again.
    QVERIFY(
        test::waitFor([&] { return clock.now().time() >= QTime(0, 0, 2) && clock.now().time() < QTime(1, 0); }, 8000));
    // The wait before this also needs its upper bound of 01:00, because 23:59:57 as a plain time
    // of day is already later than 00:00:02.
    QVERIFY(loader.isFailing());
    QCOMPARE(today.loadedFor(), QDate(2026, 12, 30));
    QVERIFY(locker.unlock());
    QVERIFY(test::waitFor([&] { return !loader.isFailing() && today.loadedFor() == QDate(2026, 12, 31); }, 3000));
    // One signal for the start of failing and one for its end: failed retries in between must not
    // add more.
    QCOMPARE(failing.count(), 2);
    // To just before the next bell, through the program's clock.
    clock.setNow(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 58, 500)));
    // The bell is 1.5 seconds off after the jump. Had the lost 00:00 bell been rung late, the list
    // would already hold a student bell and the next check would fail.
    QVERIFY(test::waitFor([&] { return !rung.isEmpty(); }, 4000));
    QCOMPARE(rung.first().first, BellKind::Teacher);
    QCOMPARE(rung.first().second, QDateTime(QDate(2026, 12, 31), QTime(0, 1)));
    qInfo("longest tick while the database was locked: %lld ms", longestTickMs);
    QVERIFY2(longestTickMs < 20, qPrintable(QString::number(longestTickMs))); // the tick never read the file
}

QTEST_GUILESS_MAIN(TestBellCheck)
#include "test_bell_check.moc"
