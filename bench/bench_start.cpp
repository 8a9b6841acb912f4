// How long the program takes from its start to the control window on the screen, and what it holds then.
// It starts the program VD_BENCH_RUNS times (5) on a fresh data folder with VD_START_TRACE set, reads the
// program's start trace (each step's time and resident memory), and prints each step's median time since the
// process was started; then the same for a one-label Qt window (this bench started with --one-label), the
// least a Qt window costs. The first run of the program is the cold one when the page cache could be dropped
// (as root: /proc/sys/vm/drop_caches), which is said. VD_BENCH_PROGRAM names another build to start. Run it under X
// (DISPLAY set, QT_QPA_PLATFORM=xcb) with the test services, for a window manager's real mapping under openbox.
#include "core/process_figures.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// The reference: one label in a window, and the same trace line once it is on the screen.
int oneLabel(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Zil"));
    label.show();
    struct Watch : QObject {
        bool eventFilter(QObject* o, QEvent* e) override
        {
            auto* w = qobject_cast<QWindow*>(o);
            if (e->type() == QEvent::Expose && w && w->isExposed()) {
                std::fprintf(stderr, "start-trace: %.1f window mapped rss %ld\n", vd::process_figures::monotonicMs(),
                    vd::process_figures::residentKb());
                std::fflush(stderr);
                QCoreApplication::quit();
            }
            return false;
        }
    } watch;
    label.windowHandle()->installEventFilter(&watch);
    return app.exec();
}

struct Run {
    QList<QPair<QString, double>> steps; // step, ms since the process was started
    QMap<QString, long> rss; // kB at each step
};

Run startOnce(const QString& program, const QStringList& args, const char* last)
{
    Run run;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VD_START_TRACE"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setReadChannel(QProcess::StandardError);
    const double started = vd::process_figures::monotonicMs();
    p.start(program, args);
    QByteArray pending;
    QElapsedTimer limit;
    limit.start();
    bool done = false;
    while (!done && limit.elapsed() < 15000 && p.waitForReadyRead(15000)) {
        pending += p.readAllStandardError();
        int nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(nl));
            pending.remove(0, nl + 1);
            if (!line.startsWith(QLatin1String("start-trace: ")))
                continue;
            const QStringList parts = line.mid(13).split(u' ');
            const double at = parts.value(0).toDouble();
            const int rssAt = int(parts.lastIndexOf(QStringLiteral("rss")));
            const QString step = parts.mid(1, rssAt - 1).join(u' ');
            run.steps << qMakePair(step, at - started);
            run.rss[step] = parts.value(rssAt + 1).toLong();
            if (step == QLatin1String(last))
                done = true;
        }
    }
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(3000);
    }
    return run;
}

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

void print(const char* title, const QList<Run>& runs)
{
    std::printf("%s (%lld runs, median ms since the process started; resident memory at that step):\n", title,
        (long long)runs.size());
    if (runs.isEmpty())
        return;
    for (const auto& [step, at] : runs.first().steps) {
        QList<double> times;
        QList<double> kb;
        for (const Run& r : runs) {
            for (const auto& [s, t] : r.steps)
                if (s == step)
                    times << t;
            kb << double(r.rss.value(step));
        }
        std::printf("  %-16s %7.1f ms  %5.0f MB\n", qPrintable(step), median(times), median(kb) / 1024);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--one-label")
        return oneLabel(argc, argv);
    QCoreApplication app(argc, argv);
    const QString program = qEnvironmentVariableIsSet("VD_BENCH_PROGRAM") ? qEnvironmentVariable("VD_BENCH_PROGRAM")
                                                                          : QStringLiteral(VD_APP_BINARY);
    const int runs = qEnvironmentVariableIsSet("VD_BENCH_RUNS") ? qEnvironmentVariableIntValue("VD_BENCH_RUNS") : 5;
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QProcess install;
    install.start(program, { QStringLiteral("--install-data"), data });
    install.waitForFinished(60000);
    if (install.exitCode() != 0) {
        std::printf("the data folder could not be installed: %s\n", install.readAllStandardError().constData());
        return 1;
    }
    const QStringList args { QStringLiteral("--data-dir"), data };

    // The very first start in a home folder also builds GStreamer's plug-in registry there (once per user).
    print("first start of this user (GStreamer's registry made)", { startOnce(program, args, "window mapped") });
    QFile drop(QStringLiteral("/proc/sys/vm/drop_caches"));
    QProcess::execute(QStringLiteral("sync"), {});
    const bool cold = drop.open(QIODevice::WriteOnly) && drop.write("3\n") == 2;
    drop.close();
    const Run first = startOnce(program, args, "window mapped");
    print(cold ? "cold start (page cache dropped)" : "first start (the page cache could not be dropped: not cold)",
        { first });
    QList<Run> warm;
    for (int i = 0; i < runs; ++i)
        warm << startOnce(program, args, "window mapped");
    print("warm start", warm);
    QList<Run> reference;
    for (int i = 0; i < runs; ++i)
        reference << startOnce(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--one-label") }, "window mapped");
    print("one-label Qt window", reference);
    return 0;
}
