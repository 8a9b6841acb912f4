#include "core/clock.h"
#include "core/status_texts.h"
#include "schedule/scheduler.h"
#include "test_data.h"

#include <QTest>

using namespace vd;

// The scheduler's timer on the real clock: ticks just after each second begins, early rings the lead
// before a second with a bell, nothing while stopped.
class TestScheduler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksAlignToTheSecond();
    void stopAndStart();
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

QTEST_GUILESS_MAIN(TestScheduler)
#include "test_scheduler.moc"
