/*
 * Writes timetables into a temporary database file, loads them for fixed dates and checks the
 * slots that come out. Each database test first changes a day table through the data folder, then
 * opens a Database on the same file and lets a TodaySchedule load the date whose weekday belongs
 * to that table. The slots are indexed by the record's ID, from 1 to 20. One test also opens the
 * same table in the grid model, so that what rings and what the user sees agree, and the weekday
 * test needs no database at all.
 */
#include "schedule/day_table_model.h"
#include "schedule/scheduler_tick.h"
#include "schedule/today_schedule.h"
#include "store/database.h"
#include "test_data.h"

#include <QLocale>
#include <QTest>

using namespace vd;

// Today's 20 slots from the day table of today's Turkish weekday.
class TestTodaySchedule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void todaySlotsFromDayTable();
    void moreThanTwentyRecordsAreIgnored();
    void yesStoredAsMinusOne();
    void weekdayMapsToDayTable_data();
    void weekdayMapsToDayTable();
};

void TestTodaySchedule::todaySlotsFromDayTable()
{
    test::TestDataFolder data;
    // Without a WHERE this fills every row alike, so it has to run first: the statements below
    // each spoil single rows, and run earlier they would be overwritten.
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                     "CIKIS = '09:15', MUZIK = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 0 WHERE ID = 3")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRETMEN = NULL WHERE ID = 2")));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '9:05' WHERE ID = 4"))); // one-digit hour
    // Slots 15 to 20 now have no record behind them. They must still be there and read as
    // inactive, as the loop at the end checks.
    QVERIFY(data.exec(QStringLiteral("DELETE FROM CARSAMBA WHERE ID >= 15")));
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, QDate(2026, 12, 30))); // a Wednesday
    QCOMPARE(today.table(), QStringLiteral("CARSAMBA"));
    const SlotArray& s = today.slots();
    QVERIFY(s[1].active);
    QCOMPARE(s[1].time(BellKind::Student), QTime(8, 30));
    QCOMPARE(s[1].time(BellKind::Exit), QTime(9, 15));
    QVERIFY(s[1].breakMusic);
    QVERIFY(!s[2].time(BellKind::Teacher).isValid()); // empty stays empty
    QVERIFY(!s[3].active);
    QCOMPARE(s[4].time(BellKind::Student), QTime(9, 5));
    QVERIFY(s[14].active);
    for (int i = 15; i <= 20; ++i)
        QVERIFY2(!s[i].active, qPrintable(QString::number(i)));
}

void TestTodaySchedule::moreThanTwentyRecordsAreIgnored()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1")));
    // Only the surplus records carry a time. A 07:00 found in slot 20 would mean that one of them
    // had been written over the last real slot.
    for (int id = 21; id <= 25; ++id)
        QVERIFY(data.exec(QStringLiteral("INSERT INTO PERSEMBE (ID, AKTIF, OGRENCI) VALUES (?, 1, '07:00')"), { id }));
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, QDate(2026, 12, 31)));
    QCOMPARE(today.table(), QStringLiteral("PERSEMBE"));
    QVERIFY(today.slots()[20].active);
    QVERIFY(!today.slots()[20].time(BellKind::Student).isValid());
}

void TestTodaySchedule::yesStoredAsMinusOne()
{
    // Older databases and other tools store "yes" as -1: such a timetable rings, and its grid shows it.
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE CUMA SET AKTIF = -1, OGRENCI = '08:30', MUZIK = -1 WHERE ID = 1")));
    // Quoted here, unquoted in row 1: both spellings have to count as yes.
    QVERIFY(data.exec(QStringLiteral("UPDATE CUMA SET AKTIF = '-1', OGRENCI = '09:30' WHERE ID = 2")));
    Database db(data.folder().database());
    TodaySchedule today;
    QVERIFY(today.load(db, QDate(2027, 1, 1))); // a Friday
    QVERIFY(today.slots()[1].active);
    QVERIFY(today.slots()[1].breakMusic);
    QVERIFY(today.slots()[2].active);
    QVERIFY(!today.slots()[3].active);
    QCOMPARE(bellsAt(today.slots(), QTime(8, 30)), QList<BellKind> { BellKind::Student });

    // The grid counts its rows from 0 and the slots count from 1, so grid row 0 is the record with
    // ID 1 and grid row 2 is the untouched slot 3.
    DayTableModel grid(db.connection());
    QVERIFY(grid.showTable(QStringLiteral("CUMA")));
    QCOMPARE(grid.index(0, DayTableModel::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(grid.index(0, DayTableModel::Music).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(grid.index(1, DayTableModel::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(grid.index(2, DayTableModel::Active).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(grid.cellText(0, DayTableModel::Active), QStringLiteral("1")); // as the day copy keeps it
}

void TestTodaySchedule::weekdayMapsToDayTable_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("table");
    // The seven dates run from a Monday to the Sunday after it, so each weekday is met once,
    // across a change of year.
    QTest::newRow("Pazartesi") << QDate(2026, 12, 28) << "PAZARTESI";
    QTest::newRow("Salı") << QDate(2026, 12, 29) << "SALI";
    QTest::newRow("Çarşamba") << QDate(2026, 12, 30) << "CARSAMBA";
    QTest::newRow("Perşembe") << QDate(2026, 12, 31) << "PERSEMBE";
    QTest::newRow("Cuma") << QDate(2027, 1, 1) << "CUMA";
    QTest::newRow("Cumartesi") << QDate(2027, 1, 2) << "CUMARTESI";
    QTest::newRow("Pazar") << QDate(2027, 1, 3) << "PAZAR";
}

void TestTodaySchedule::weekdayMapsToDayTable()
{
    QFETCH(QDate, date);
    QFETCH(QString, table);
    // The default locale holds for the whole process and is not put back. This is the last test
    // function, so only its own remaining data rows run under it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // the system's locale plays no part
    QCOMPARE(TodaySchedule::dayTableFor(date), table);
}

QTEST_MAIN(TestTodaySchedule)
#include "test_today_schedule.moc"
