// The school day as the windows read it, fed by a real session over a real database and bell log.
#include "headless_session.h"

#include "core/warning_list.h"
#include "schedule/calendar.h"
#include "schedule/scheduler.h"
#include "session/school_day_view.h"
#include "session/session.h"
#include "sound/bell_log.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace vd;
using namespace vd::test;

namespace {

const QDate Wednesday(2026, 12, 30);

// With the student bell's melody in place, as every case here wants it.
struct Running : HeadlessSession {
    Running()
        : HeadlessSession(QDateTime(Wednesday, QTime(8, 29, 59)))
    {
    }
    void open(const QStringList& sql)
    {
        QVERIFY(writeMelody(data.path(QStringLiteral("Ogrenci/zil.wav"))));
        QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = 'zil.wav'")));
        HeadlessSession::open(sql);
    }
    SchoolDayView& day() const { return *session->schoolDay(); }
};

const QString TwoRows = QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                       "CIKIS = '09:15' WHERE ID = 1");
const QString SecondRow
    = QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '09:25', OGRETMEN = '', CIKIS = '' WHERE ID = 2");

} // namespace

class TestSchoolDayView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nextBellFollowsTheTicks();
    void todaysBellsWithTheirOutcomes();
    void silentDay();
    void runningAndWarnings();
};

void TestSchoolDayView::nextBellFollowsTheTicks()
{
    Running r;
    r.open({ TwoRows });
    QSignalSpy changed(&r.day(), &SchoolDayView::changed);
    QVERIFY(!r.day().nextBell()); // nothing before the first tick

    r.tickAt(QTime(8, 29, 59));
    QVERIFY(!changed.isEmpty());
    QVERIFY(r.day().nextBell());
    QCOMPARE(r.day().nextBell()->kind, BellKind::Student);
    QCOMPARE(r.day().nextBell()->at, QDateTime(Wednesday, QTime(8, 30)));
    QCOMPARE(r.day().nextBell()->secondsLeft, 1);
    QCOMPARE(r.day().period(), QStringLiteral("1.Ders"));
    // The texts the windows show are the same tick's.
    QCOMPARE(r.day().text(StatusTexts::NextBellTime), QStringLiteral("08:30:00"));
    QCOMPARE(r.day().text(StatusTexts::TimeLeft), QStringLiteral("00:00:01"));

    r.tickAt(QTime(8, 30));
    QCOMPARE(r.day().nextBell()->kind, BellKind::Teacher);
    QCOMPARE(r.day().nextBell()->secondsLeft, 300);
    QCOMPARE(r.day().period(), QStringLiteral("1.Tenefüs"));
    QCOMPARE(r.day().nowPlaying(), QStringLiteral("Öğrenci Zili Çalıyor .."));

    // Stopped, the view keeps the last tick's values; after the day's last bell there is none.
    r.session->stopAction();
    QCOMPARE(r.day().nextBell()->kind, BellKind::Teacher);
    QVERIFY(!r.day().isRunning());
    r.tickAt(QTime(9, 15));
    QVERIFY(!r.day().nextBell());
    QCOMPARE(r.day().period(), QStringLiteral("Serbest Zaman"));
}

void TestSchoolDayView::todaysBellsWithTheirOutcomes()
{
    Running r;
    r.open({ TwoRows, SecondRow });
    // A line of an earlier start today: the exit bell of row 1 rang nothing.
    BellLog earlier(r.data.folder());
    BellLog::Entry failed;
    failed.scheduled = QDateTime(Wednesday, QTime(9, 15));
    failed.started = failed.scheduled;
    failed.kind = BellLog::Kind::ExitBell;
    failed.lesson = 1;
    failed.outcome = BellLog::Outcome::Failed;
    failed.reason = QStringLiteral("Dosya bulunamadı");
    QVERIFY(earlier.write(failed));
    // The same second and kind of another row is not this bell's.
    failed.lesson = 2;
    failed.reason = QStringLiteral("başka satır");
    QVERIFY(earlier.write(failed));

    QSignalSpy changed(&r.day(), &SchoolDayView::changed);
    r.tickAt(QTime(8, 29, 59));
    r.tickAt(QTime(8, 30));
    changed.clear();
    r.player.finish(); // the student bell played to its end: its line is written
    QVERIFY(!changed.isEmpty());

    const QList<SchoolDayView::DayBell> bells = r.day().todaysBells();
    QCOMPARE(bells.size(), 4); // row 2 has only its student bell
    const struct {
        int slot;
        BellKind kind;
        QTime time;
    } expected[] = {
        { 1, BellKind::Student, QTime(8, 30) },
        { 1, BellKind::Teacher, QTime(8, 35) },
        { 1, BellKind::Exit, QTime(9, 15) },
        { 2, BellKind::Student, QTime(9, 25) },
    };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(bells[i].slot, expected[i].slot);
        QCOMPARE(bells[i].kind, expected[i].kind);
        QCOMPARE(bells[i].time, expected[i].time);
    }
    QCOMPARE(bells[0].outcome, std::optional(BellLog::Outcome::Rang));
    QVERIFY(!bells[1].outcome); // still to come
    QCOMPARE(bells[2].outcome, std::optional(BellLog::Outcome::Failed));
    QCOMPARE(bells[2].reason, QStringLiteral("Dosya bulunamadı"));
    QVERIFY(!bells[3].outcome);
    QVERIFY(r.day().silentDayReason().isEmpty());
}

void TestSchoolDayView::silentDay()
{
    Running r;
    r.open({ TwoRows, QStringLiteral("UPDATE PERSEMBE SET AKTIF = 1, OGRENCI = '08:40' WHERE ID = 1") });
    CalendarEntry snow;
    snow.start = snow.end = Wednesday;
    snow.name = QStringLiteral("Kar Tatili");
    QString error;
    QVERIFY2(r.session->calendar().save(r.session->database(), snow, &error), qPrintable(error));
    QSignalSpy changed(&r.day(), &SchoolDayView::changed);
    r.session->calendarChanged();
    QVERIFY(!changed.isEmpty()); // today's plan was loaded anew

    r.tickAt(QTime(8, 0));
    QCOMPARE(r.day().silentDayReason(), QStringLiteral("Kar Tatili"));
    QVERIFY(r.day().todaysBells().isEmpty());
    QCOMPARE(r.day().period(), QStringLiteral("Bugün tatil: Kar Tatili"));
    // The first bell after it, on the next day: no row of today.
    QVERIFY(r.day().nextBell());
    QCOMPARE(r.day().nextBell()->at, QDateTime(Wednesday.addDays(1), QTime(8, 40)));
    QCOMPARE(r.day().nextBell()->secondsLeft, 24 * 3600 + 40 * 60);
    QCOMPARE(r.day().nextBell()->slot, 0);
}

void TestSchoolDayView::runningAndWarnings()
{
    Running r;
    r.open({ TwoRows });
    QVERIFY(r.day().isRunning()); // the bells run from the start
    QSignalSpy changed(&r.day(), &SchoolDayView::changed);
    r.session->stopAction();
    QVERIFY(!r.day().isRunning());
    QVERIFY(!changed.isEmpty());
    changed.clear();
    r.session->startAction();
    QVERIFY(r.day().isRunning());
    QVERIFY(!changed.isEmpty());

    changed.clear();
    r.session->warnings()->set(WarningList::SoundOutput, QStringLiteral("Ses çıkışı yok"));
    r.session->warnings()->set(WarningList::TimetableLoad, QStringLiteral("Ders saatleri okunamadı"));
    QVERIFY(!changed.isEmpty());
    // The most urgent first, as in the status band.
    QCOMPARE(r.day().warnings(), r.session->warnings()->lines());
    QVERIFY(r.day().warnings().contains(QStringLiteral("Ses çıkışı yok")));
    r.session->warnings()->clear(WarningList::SoundOutput);
    QVERIFY(!r.day().warnings().contains(QStringLiteral("Ses çıkışı yok")));
}

QTEST_GUILESS_MAIN(TestSchoolDayView)
#include "test_school_day_view.moc"
