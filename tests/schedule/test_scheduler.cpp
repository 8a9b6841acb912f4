#include "core/clock.h"
#include "core/status_texts.h"
#include "schedule/scheduler.h"
#include "test_data.h"

#include <QTest>
#include <QTimer>

using namespace vd;

// The scheduler's timer on the real clock: ticks just after each second begins, early rings the lead
// before a second with a bell, nothing while stopped.
class TestScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksAlignToTheSecond();
    void stopAndStart();
    void aChangedLeadMovesTheEarlyRing_data();
    void aChangedLeadMovesTheEarlyRing();
};

void TestScheduler::ticksAlignToTheSecond()
{
    StatusTexts status;
    SystemClock clock;
    Scheduler scheduler(&status);
    // Every odd second "has a bell" 200 ms ahead.
    scheduler.setLead([](const QDateTime& second) { return second.time().second() % 2 ? 200 : -1; });
    scheduler.setClock(&clock); // arms the timers anew, with the lead
    QList<QTime> ticks;
    QList<QPair<QTime, QTime>> rings; // when, for which second
    connect(&scheduler, &Scheduler::tick, this, [&] { ticks << QTime::currentTime(); });
    connect(&scheduler, &Scheduler::ringAhead, this,
        [&](const QDateTime& second) { rings << qMakePair(QTime::currentTime(), second.time()); });
    QTest::qWait(5200);
    QVERIFY2(ticks.size() >= 5 && ticks.size() <= 6, qPrintable(QString::number(ticks.size())));
    for (int i = 0; i < ticks.size(); ++i) {
        QVERIFY2(ticks[i].msec() >= Scheduler::TickOffsetMs - 1 && ticks[i].msec() < 250,
            qPrintable(ticks[i].toString(QStringLiteral("HH:mm:ss.zzz"))));
        if (i > 0)
            QCOMPARE(ticks[i - 1].secsTo(ticks[i]), 1);
    }
    QVERIFY(rings.size() >= 2);
    for (const auto& [when, second] : rings) {
        QCOMPARE(second.second() % 2, 1);
        QCOMPARE(second.msec(), 0);
        const int ahead = when.msecsTo(second);
        QVERIFY2(ahead > 0 && ahead <= 200, qPrintable(QString::number(ahead)));
    }
}

void TestScheduler::stopAndStart()
{
    StatusTexts status;
    Scheduler scheduler(&status);
    scheduler.setLead([](const QDateTime&) { return 100; });
    int ticks = 0, rings = 0;
    QStringList titles;
    connect(&scheduler, &Scheduler::tick, this, [&] { ++ticks; });
    connect(&scheduler, &Scheduler::ringAhead, this, [&] { ++rings; });
    connect(&scheduler, &Scheduler::titleChanged, this, [&](const QString& t) { titles << t; });
    scheduler.stop();
    QCOMPARE(status.text(StatusTexts::NextBellTime), Scheduler::StoppedText);
    QTest::qWait(2100);
    QCOMPARE(ticks, 0);
    QCOMPARE(rings, 0);
    scheduler.start();
    scheduler.start(); // starting a running scheduler changes nothing
    QVERIFY(test::waitFor([&] { return ticks >= 2; }, 2600));
    QTest::qWait(300);
    QVERIFY(ticks <= 3);
    QVERIFY(rings >= 2);
    QCOMPARE(titles, (QStringList { Scheduler::StoppedTitle, Scheduler::RunningTitle, Scheduler::RunningTitle }));
}

void TestScheduler::aChangedLeadMovesTheEarlyRing_data()
{
    QTest::addColumn<int>("leadNow"); // the lead asked once the coming second is armed on 100 ms
    QTest::addColumn<int>("minAhead"); // how early the ring must then come before its second
    QTest::addColumn<int>("maxAhead");
    QTest::addColumn<bool>("rings");
    QTest::newRow("a longer lead") << 600 << 540 << 600 << true;
    QTest::newRow("a lead already passed: at once") << 2000 << 900 << 1000 << true;
    QTest::newRow("a shorter lead") << 40 << 0 << 40 << true;
    QTest::newRow("no bell armed: nothing") << -1 << 0 << 0 << false;
}

void TestScheduler::aChangedLeadMovesTheEarlyRing()
{
    QFETCH(int, leadNow);
    QFETCH(int, minAhead);
    QFETCH(int, maxAhead);
    QFETCH(bool, rings);
    StatusTexts status;
    SystemClock clock;
    Scheduler scheduler(&status);
    // Only the second after the next tick has a bell; it is armed with 100 ms when that tick comes, or not
    // at all ("no bell armed").
    QDateTime bellSecond;
    int lead = leadNow < 0 ? -1 : 100;
    scheduler.setLead([&](const QDateTime& second) { return second == bellSecond ? lead : -1; });
    scheduler.setClock(&clock);
    QList<QPair<QDateTime, QDateTime>> seen; // when, for which second
    connect(&scheduler, &Scheduler::ringAhead, this,
        [&](const QDateTime& second) { seen << qMakePair(QDateTime::currentDateTime(), second); });
    bool changed = false;
    connect(&scheduler, &Scheduler::tick, this, [&] {
        if (bellSecond.isValid())
            return;
        const QDateTime now = QDateTime::currentDateTime();
        bellSecond
            = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())).addSecs(1);
        // Once the scheduler has armed the coming second, its melody turns out ready: a new lead.
        QTimer::singleShot(0, this, [&] {
            if (leadNow >= 0)
                lead = leadNow;
            scheduler.reconsiderLead();
            changed = true;
        });
    });
    QVERIFY(test::waitFor([&] { return changed; }, 2500));
    QTest::qWait(1300);
    if (!rings) {
        QVERIFY(seen.isEmpty());
        return;
    }
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].second, bellSecond);
    const qint64 ahead = seen[0].first.msecsTo(bellSecond);
    QVERIFY2(ahead >= minAhead && ahead <= maxAhead, qPrintable(QString::number(ahead)));
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "test_scheduler.moc"
