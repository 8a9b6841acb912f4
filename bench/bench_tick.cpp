// Tick cost (the pure tick, and the tick as the control window applies it) and the idle CPU load of the
// control window with the scheduler running for 60 s. Set VD_BENCH_IDLE_SECONDS to shorten the idle run.
#include "control_window.h"
#include "core/process_figures.h"
#include "test_data.h"

#include "schedule/scheduler.h"
#include "schedule/scheduler_tick.h"
#include "session/session.h"
#include "ui/control/frm_dorvanta.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace vd;

namespace {
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);

    // A full day: 20 active slots, the clock walking through it so every branch of the walk is taken.
    SlotArray slots {};
    for (int i = 1; i <= 20; ++i) {
        const QTime s = QTime(7, 0).addSecs((i - 1) * 40 * 60);
        slots[i] = { true, { s, s.addSecs(300), s.addSecs(2100) }, i % 2 == 0 };
    }
    QList<double> pure;
    TickInput in;
    in.slots = &slots;
    in.settings.shutdownTime = QStringLiteral("17:30");
    QDateTime now(QDate(2026, 12, 30), QTime(6, 50));
    for (int n = 0; n < 50000; ++n) {
        now = now.addSecs(1);
        in.now = now;
        QElapsedTimer t;
        t.start();
        const TickResult r = computeTick(in);
        pure << t.nsecsElapsed() / 1000.0;
        in.ledger = r.ledger;
        in.previousTick = now;
    }
    std::printf(
        "pure tick: median %.1f us, 99th percentile %.1f us over %lld ticks\n", median(pure),
        [&] {
            QList<double> v = pure;
            std::sort(v.begin(), v.end());
            return v[int(v.size() * 0.99)];
        }(),
        static_cast<long long>(pure.size()));

    test::ControlWindow control;
    control.open({ .realPlayer = true, .realClock = true },
        { QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '23:57', OGRETMEN = '23:58', CIKIS = '23:59'") });
    Session& session = *control.session;
    FrmDorvanta& window = *control.window;
    window.show();
    QTest::qWait(200);
    QList<double> applied;
    for (int n = 0; n < 2000; ++n) {
        QElapsedTimer t;
        t.start();
        Q_EMIT window.context().scheduler->tick(); // what the timer does each second
        applied << t.nsecsElapsed() / 1000.0;
    }
    std::printf("tick applied by the control window: median %.1f us over %lld ticks\n", median(applied),
        static_cast<long long>(applied.size()));

    const int seconds = qEnvironmentVariableIntValue("VD_BENCH_IDLE_SECONDS") > 0
        ? qEnvironmentVariableIntValue("VD_BENCH_IDLE_SECONDS")
        : 60;
    int ticks = 0;
    QObject::connect(&session, &Session::tickApplied, [&ticks] { ++ticks; });
    const double cpu0 = process_figures::cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // A plain event loop: QTest::qWait would poll every few ms and measure itself.
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = process_figures::cpuSeconds() - cpu0;
    std::printf("idle control window, scheduler running: %.2f %% of a core over %.0f s (%d ticks)\n",
        100.0 * cpu / (wall.elapsed() / 1000.0), wall.elapsed() / 1000.0, ticks);
    return 0;
}
