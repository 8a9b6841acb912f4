// What the web view's actions do to the running session (its own rules, a real database file), and what the
// pages are told of the day: a real Session with a player that notes what it is given.
#include "fakes.h"
#include "test_data.h"

#include "remote/session_bridge.h"
#include "remote/web_pages.h"
#include "schedule/calendar.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "sound/bell_log.h"

#include <QTest>
#include <QTime>
#include <memory>

using namespace vd;

namespace {

// The weekday matters: the bells are set in the PERSEMBE table, which the session reads for this
// date.
const QDate Thursday(2026, 12, 31);

// A whole session on a temporary data folder, with the clock standing at 10:00 so that the day has
// bells behind it and one ahead. The bells and the alarm get separate fake players, so a test can
// tell which of them was given a sound.
struct School {
    test::TestDataFolder data;
    test::FakeClock clock { QDateTime(Thursday, QTime(10, 0)) };
    test::FakePlayer player;
    test::FakePlayer alarmPlayer;
    std::unique_ptr<Session> session;

    // The sql statements run after the default ones and before the session reads anything, so a
    // test can overwrite a setting and have the session start with it.
    explicit School(const QStringList& sql = {})
    {
        for (const QString& m : { QStringLiteral("Ogrenci/zil.wav"), QStringLiteral("Ogretmen/zil.wav"),
                 QStringLiteral("Cikis/zil.wav"), QStringLiteral("Toren/mars.mp3"), QStringLiteral("Toren/saygi.mp3"),
                 QStringLiteral("Anonslar/tören.mp3") })
            test::writeMelody(data.path(m));
        // Each sound gets a file of its own, so the address given to the player tells which action
        // chose it. The announcements that go with the bells are switched off, leaving the bell
        // file as the only sound of a bell.
        data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav', OGRETMEN_ZIL = 'zil.wav', "
                                 "CIKIS_ZIL = 'zil.wav', MARS_ZIL = 'mars.mp3', SAYGI_ZIL = 'saygi.mp3', "
                                 "ANONS_ZIL = 'tören.mp3', OGRENCI_ANONS = 0, OGRETMEN_ANONS = 0, CIKIS_ANONS = 0"));
        // Every lesson is switched off first, so only the two set below make up the day, whatever
        // the fresh database holds.
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 0"));
        // Lesson 1 gives three bells, all before 10:00.
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:31', "
                                 "CIKIS = '09:10' WHERE ID = 1"));
        // Lesson 2 gives a single bell, still ahead at 10:00; NULL means no bell, so the day has 3
        // + 1 = 4.
        data.exec(QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '10:30', OGRETMEN = NULL, CIKIS = NULL "
                                 "WHERE ID = 2"));
        for (const QString& s : sql)
            data.exec(s);
        SessionOptions o;
        o.folder = data.folder();
        o.clock = &clock;
        o.player = &player;
        o.alarmPlayer = &alarmPlayer;
        session = std::make_unique<Session>(o);
        // Settings first, then the day: the session is ready for the tests only after both, with
        // its scheduler running.
        session->loadSettings();
        session->reloadToday();
    }
    // The session holds plain pointers to the clock and the players, so it has to go before them.
    ~School() { session.reset(); }
};

} // namespace

class TestSessionBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void actionGoesThroughTheSession_data();
    void actionGoesThroughTheSession();
    void noBellsTodayAndUndo();
    void alarmInTheAccountsName();
    void todaysBellsWithTheirOutcome();
    void textsFromOutsideAreEscaped();
};

void TestSessionBridge::actionGoesThroughTheSession_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("blankField"); // a chooser left blank first, or empty
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("played"); // the file the player was given last, relative to the data folder
    QTest::addColumn<bool>("runningAfter");
    QTest::newRow("student bell now") << int(RemoteAction::RingStudent) << "" << true << "Ogrenci/zil.wav" << true;
    QTest::newRow("teacher bell now") << int(RemoteAction::RingTeacher) << "" << true << "Ogretmen/zil.wav" << true;
    QTest::newRow("exit bell now") << int(RemoteAction::RingExit) << "" << true << "Cikis/zil.wav" << true;
    QTest::newRow("stop the bells") << int(RemoteAction::StopBells) << "" << true << "" << false;
    // A ceremony sound stops the scheduler, as the ceremony page's buttons do.
    QTest::newRow("anthem") << int(RemoteAction::Anthem) << "" << true << "Toren/mars.mp3" << false;
    QTest::newRow("moment of silence") << int(RemoteAction::Silence) << "" << true << "Toren/saygi.mp3" << false;
    QTest::newRow("announcement") << int(RemoteAction::Announcement) << "" << true << "Anonslar/tören.mp3" << false;
    // A refused ceremony leaves the bells running: the scheduler is not stopped for a sound that
    // cannot be played.
    QTest::newRow("anthem with no sound chosen") << int(RemoteAction::Anthem) << "MARS_ZIL" << false << "" << true;
}

void TestSessionBridge::actionGoesThroughTheSession()
{
    QFETCH(int, action);
    QFETCH(QString, blankField);
    QFETCH(bool, done);
    QFETCH(QString, played);
    QFETCH(bool, runningAfter);
    // The field is blanked through the constructor because the session loads its settings there; a
    // later UPDATE would come after that load. The name goes in with arg(), as a column name
    // cannot be a bound value.
    School school(blankField.isEmpty() ? QStringList()
                                       : QStringList { QStringLiteral("UPDATE GENEL SET %1 = ''").arg(blankField) });
    SessionBridge bridge(*school.session);
    QVERIFY(school.session->scheduler()->isRunning());
    // Drops whatever the start of the session gave the player, so the list holds the action's
    // sounds alone.
    school.player.addresses.clear();
    const SessionBridge::Outcome o = bridge.perform(RemoteAction(action), QString());
    QCOMPARE(o.done, done);
    // The user is told something either way, also when the action was refused.
    QVERIFY(!o.text.isEmpty());
    // An empty column means that the player was given nothing at all, not merely some other file.
    if (played.isEmpty())
        QVERIFY2(school.player.addresses.isEmpty(), qPrintable(school.player.addresses.join(u' ')));
    else
        QCOMPARE(school.player.addresses.value(school.player.addresses.size() - 1), school.data.path(played));
    QCOMPARE(school.session->scheduler()->isRunning(), runningAfter);

    // Başlat, and the sound stopped by hand, the same way.
    QVERIFY(bridge.perform(RemoteAction::StartBells, QString()).done);
    // In the rows where the bells never stopped, StartBells still reports done, so pressing it
    // twice does no harm to the outcome.
    QVERIFY(school.session->scheduler()->isRunning());
    // Cleared so that the "stop" found below comes from StopSound and not from the action before
    // it.
    school.player.calls.clear();
    QVERIFY(bridge.perform(RemoteAction::StopSound, QString()).done);
    QVERIFY(school.player.calls.contains(QStringLiteral("stop")));
}

// Follows one calendar entry through its life: none to undo, made, a second one refused, undone.
// After each step the plan, the snapshot and the table have to agree.
void TestSessionBridge::noBellsTodayAndUndo()
{
    School school;
    SessionBridge bridge(*school.session);
    QVERIFY(!school.session->today()->plan().silent());
    QCOMPARE(bridge.perform(RemoteAction::UndoNoBells, QString()).done, false);

    const SessionBridge::Outcome o = bridge.perform(RemoteAction::NoBellsToday, QStringLiteral("Kar tatili"));
    QVERIFY2(o.done, qPrintable(o.text));
    // No reload is called here: perform() itself has to bring today's plan up to date, and the
    // same holds for the undo below.
    QVERIFY(school.session->today()->plan().silent());
    DaySnapshot day = bridge.snapshot();
    QCOMPARE(day.noBellsEntry, QStringLiteral("Kar tatili"));
    QVERIFY2(day.silentReason.contains(QStringLiteral("Kar tatili")), qPrintable(day.silentReason));
    QVERIFY(day.bells.isEmpty());
    // Stored in the calendar's table: a restart keeps it.
    QCOMPARE(school.data.query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 1);
    // A second one the same day is refused by the calendar's own rule (entries may not overlap).
    QCOMPARE(bridge.perform(RemoteAction::NoBellsToday, QStringLiteral("Yine")).done, false);

    // The refused second entry left the first one in place, so there is still exactly one to take
    // back.
    QVERIFY(bridge.perform(RemoteAction::UndoNoBells, QString()).done);
    QVERIFY(!school.session->today()->plan().silent());
    QVERIFY(bridge.snapshot().noBellsEntry.isEmpty());
    // Undoing deletes the row instead of marking it, so the day is free for a new entry.
    QCOMPARE(school.data.query(QStringLiteral("SELECT COUNT(*) FROM TAKVIM")).toInt(), 0);
}

// Compares the status page before and during an alarm, then reads the bell log to see under whose
// name the alarm was started and ended.
void TestSessionBridge::alarmInTheAccountsName()
{
    School school;
    SessionBridge bridge(*school.session);
    // With no alarm sounding there is nothing to end, and the answer says so.
    QCOMPARE(bridge.perform(RemoteAction::EndAlarm, QString(), QStringLiteral("yonetici")).done, false);
    const QByteArray quiet = web_pages::status(bridge.snapshot(), QStringLiteral("yonetici"), true, "t", QString());
    QVERIFY(quiet.contains("alarm-yangin"));
    QVERIFY(!quiet.contains("alarmi-bitir"));

    const SessionBridge::Outcome o = bridge.perform(RemoteAction::AlarmFire, QString(), QStringLiteral("yonetici"));
    QVERIFY2(o.done, qPrintable(o.text));
    QVERIFY(school.session->alarm()->isActive());
    QCOMPARE(school.session->alarm()->kind(), AlarmKind::Fire);
    // The alarm sounds through its own player, not through the one that plays the bells.
    QVERIFY(!school.alarmPlayer.address().isEmpty());
    const DaySnapshot day = bridge.snapshot();
    QVERIFY2(day.alarm.startsWith(QStringLiteral("YANGIN ALARMI")), qPrintable(day.alarm));
    // While it sounds the page offers its end, not another alarm.
    const QByteArray sounding = web_pages::status(day, QStringLiteral("yonetici"), true, "t", QString());
    QVERIFY(sounding.contains("alarmi-bitir"));
    QVERIFY(!sounding.contains("alarm-deprem"));

    QVERIFY(bridge.perform(RemoteAction::EndAlarm, QString(), QStringLiteral("yonetici")).done);
    QVERIFY(!school.session->alarm()->isActive());
    QVERIFY(bridge.snapshot().alarm.isEmpty());
    // Both ends are in the bell log in the account's name.
    const QList<QStringList> lines = school.session->bellLog().readDay(Thursday);
    // Counts lines by name: one for the start and one for the end make 2. The refused EndAlarm at
    // the top must not add a third.
    int named = 0;
    for (const QStringList& line : lines)
        if (line.join(u' ').contains(QStringLiteral("yonetici")))
            ++named;
    QCOMPARE(named, 2);
}

// Walks through the four outcomes a bell can show at 10:00: logged as rung, logged as failed with
// its reason, past with no line in the log, and still to come.
void TestSessionBridge::todaysBellsWithTheirOutcome()
{
    School school;
    BellLog::Entry rang;
    rang.scheduled = QDateTime(Thursday, QTime(8, 30));
    rang.started = rang.scheduled;
    rang.kind = BellLog::Kind::StudentBell;
    rang.lesson = 1;
    rang.outcome = BellLog::Outcome::Rang;
    QVERIFY(school.session->bellLog().write(rang));
    // A copy, so it stays in lesson 1; time, kind, outcome and reason are what set it apart from
    // the first entry.
    BellLog::Entry failed = rang;
    failed.scheduled = QDateTime(Thursday, QTime(8, 31));
    failed.kind = BellLog::Kind::TeacherBell;
    failed.outcome = BellLog::Outcome::Failed;
    failed.reason = QStringLiteral("ses çıkışı yok");
    SessionBridge bridge(*school.session);
    // Index 1 is the 08:31 teacher bell. It is past and not yet in the log, so it counts as not
    // rung until its line is written below.
    QCOMPARE(bridge.snapshot().bells.value(1).outcome, QStringLiteral("çalmadı: zil günlüğünde kaydı yok"));
    // A line written while the web view runs is in the next copy.
    QVERIFY(school.session->bellLog().write(failed));
    const DaySnapshot day = bridge.snapshot();
    QCOMPARE(day.bells.size(), 4);
    // The list is in order of time. 09:10 has passed without a line, while 10:30 lies after the
    // clock's 10:00 and is therefore waiting, not missed.
    const QStringList expected { QStringLiteral("08:30 Öğrenci zili çaldı"),
        QStringLiteral("08:31 Öğretmen zili çalmadı: ses çıkışı yok"),
        QStringLiteral("09:10 Çıkış zili çalmadı: zil günlüğünde kaydı yok"),
        QStringLiteral("10:30 Öğrenci zili bekliyor") };
    QStringList seen;
    for (const DaySnapshot::Bell& b : day.bells)
        seen << QStringLiteral("%1 %2 %3").arg(b.time, b.kind, b.outcome);
    QCOMPARE(seen, expected);
    QVERIFY(day.running);

    // The timetable edited and today loaded again: the next copy has the new bells.
    QVERIFY(school.data.exec(QStringLiteral("UPDATE PERSEMBE SET OGRENCI = '11:15' WHERE ID = 2")));
    school.session->reloadToday();
    // The new timetable may arrive after reloadToday() has returned, hence the wait. Slot 2 is the
    // lesson with ID 2, while bells is a plain list counted from 0, where that lesson's bell is
    // the fourth, at index 3.
    QVERIFY(test::waitFor(
        [&] { return school.session->today()->slots()[2].time(BellKind::Student) == QTime(11, 15); }, 3000));
    QCOMPARE(bridge.snapshot().bells.value(3).time, QStringLiteral("11:15"));
}

void TestSessionBridge::textsFromOutsideAreEscaped()
{
    School school;
    SessionBridge bridge(*school.session);
    // Holds all five characters that HTML escaping has to replace: both angle brackets, both
    // quotes and the ampersand.
    const QString name = QStringLiteral("<script>alert(1)</script>\"'&");
    QVERIFY(bridge.perform(RemoteAction::NoBellsToday, name).done);
    const DaySnapshot day = bridge.snapshot();
    // The name reaches the pages by two ways, as the stored calendar entry in the snapshot and as
    // the last argument of status(); the account name of today() carries markup as well. Joining
    // both pages lets one set of checks cover them.
    const QByteArray pages = web_pages::status(day, QStringLiteral("yonetici"), true, "abc", name)
        + web_pages::today(day, QStringLiteral("<b>"), "abc");
    QVERIFY(!pages.contains("<script>alert"));
    QVERIFY(!pages.contains("<b>"));
    // Escaped once only: an ampersand escaped again would give &amp;lt; and fail here.
    QVERIFY(pages.contains("&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;"));
    // The one script of a page is the server's own file.
    QCOMPARE(pages.count("<script"), 1);
    QVERIFY(pages.contains("<script src=\"/durum.js\" defer></script>"));
}

QTEST_GUILESS_MAIN(TestSessionBridge)
#include "test_session_bridge.moc"
