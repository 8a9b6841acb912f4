// A school day's bells from a cold start, heard at the sound output.
//
// For WAV and then MP3 melodies: a fresh data folder whose timetable for today rings a student, a teacher and an
// exit bell, each its own file, one a minute on the real clock; the program itself (VenrokDorvanta, a fresh
// process) is started 15 s before the first bell (VD_BENCH_START_AHEAD seconds, to try a start just before a bell). The
// PulseAudio null sink is recorded throughout; each bell's onset is its first sample at the sink against its second,
// the recording's start estimated from the recording itself near each moment. Between the bells `paplay` is started on
// a second boundary: the floor of this harness, measured in the same run. Prints every onset, median and worst, and the
// program's memory.
//
// Run with the test services (PulseAudio null sink), for example:
//   source scripts/test-services.sh && start_test_services && build-test/bench/bench_bell_day; stop_test_services
// VD_BENCH_BELLS sets the bells per format (6 by default: two school hours, about 6 minutes a format).
#include "core/process_figures.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "schedule/today_schedule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <signal.h>

using namespace vd;

namespace {
double nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Waits with the recorder polled, until the system clock reaches `epochMs`.
void waitUntil(test::SinkRecorder& rec, double epochMs)
{
    while (nowMs() < epochMs) {
        rec.poll();
        const double left = epochMs - nowMs();
        QTest::qWait(int(qBound(0.0, left - 2, 10.0)));
        if (left < 3)
            while (nowMs() < epochMs) { }
    }
}

// What the recorder asks of the sound server (VD_BENCH_RECORD_LATENCY_MS, 1 by default): the monitor hears
// a sample up to about the null sink's latency before the server plays it, and that latency follows the
// least any stream asks for.
int recordLatencyMs()
{
    const int ms = qEnvironmentVariableIntValue("VD_BENCH_RECORD_LATENCY_MS");
    return ms > 0 ? ms : 1;
}

// VD_BENCH_PROGRAM runs another build of the program (an older one, to compare) in the same harness.
QString programPath()
{
    return qEnvironmentVariable("VD_BENCH_PROGRAM", QStringLiteral(VD_APP_BINARY));
}

bool makeMelody(const QString& path, double frequency, bool mp3)
{
    if (!mp3)
        return test::writeTone(path, 1.2, frequency, 0.5, 0.3);
    const QString wav = path + QStringLiteral(".wav");
    if (!test::writeTone(wav, 1.2, frequency, 0.5, 0.3))
        return false;
    const int rc = QProcess::execute(QStringLiteral("lame"), { QStringLiteral("--quiet"), wav, path });
    QFile::remove(wav);
    return rc == 0;
}

struct Summary {
    QList<double> v;
    void print(const char* label) const
    {
        QList<double> s = v;
        std::sort(s.begin(), s.end());
        if (s.isEmpty()) {
            std::printf("  %-34s none heard\n", label);
            return;
        }
        const double median = s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
        const double worst = std::abs(s.first()) > std::abs(s.last()) ? s.first() : s.last();
        std::printf("  %-34s n %lld, median %+.1f ms, worst %+.1f ms (min %+.1f, max %+.1f)\n", label,
            static_cast<long long>(s.size()), median, worst, s.first(), s.last());
    }
};

struct DayResult {
    double firstBell = qQNaN();
    Summary others;
    Summary floor;
    long rssStartKb = 0, rssEndKb = 0;
    int sinkLatencyUs = -1;
};

DayResult runDay(bool mp3, int bells)
{
    DayResult result;
    test::TestDataFolder data;
    const QString ext = mp3 ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    const struct {
        const char* folder;
        const char* field;
        const char* volume;
        double frequency;
    } kinds[3] = { { "Ogrenci/", "OGRENCI_ZIL", "OGRENCI_SES", 660 },
        { "Ogretmen/", "OGRETMEN_ZIL", "OGRETMEN_SES", 550 }, { "Cikis/", "CIKIS_ZIL", "CIKIS_SES", 440 } };
    for (const auto& k : kinds) {
        const QString name = QStringLiteral("zil") + ext;
        if (!makeMelody(data.path(QLatin1String(k.folder) + name), k.frequency, mp3))
            return result;
        data.exec(
            QStringLiteral("UPDATE GENEL SET %1 = ?, %2 = '100'").arg(QLatin1String(k.field), QLatin1String(k.volume)),
            { name });
    }
    const QString floorSound = data.path(QStringLiteral("floor.wav"));
    test::writeTone(floorSound, 0.5, 880, 0.5, 0.1);

    // The first bell on a minute at least 25 s ahead; one bell a minute after it, student, teacher, exit.
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime first(now.date(), QTime(now.time().hour(), now.time().minute()));
    first = first.addSecs(60);
    if (now.secsTo(first) < 25)
        first = first.addSecs(60);
    if (first.addSecs(60 * bells).date() != first.date())
        std::printf("  (the day ends during the run: bells after midnight are not rung)\n");
    const QString table = TodaySchedule::dayTableFor(first.date());
    for (int slot = 1; slot <= 20; ++slot) {
        const QDateTime s = first.addSecs(180 * (slot - 1));
        const bool active = 3 * (slot - 1) < bells;
        data.exec(
            QStringLiteral("UPDATE %1 SET AKTIF = ?, OGRENCI = ?, OGRETMEN = ?, CIKIS = ?, MUZIK = 0 WHERE ID = ?")
                .arg(table),
            { active ? 1 : 0, s.toString(QStringLiteral("HH:mm")),
                3 * (slot - 1) + 1 < bells ? QVariant(s.addSecs(60).toString(QStringLiteral("HH:mm"))) : QVariant(),
                3 * (slot - 1) + 2 < bells ? QVariant(s.addSecs(120).toString(QStringLiteral("HH:mm"))) : QVariant(),
                slot });
    }

    test::SinkRecorder rec;
    if (!rec.startEstimated(1000, recordLatencyMs()))
        return result;
    result.sinkLatencyUs = test::SinkRecorder::sinkLatencyUs();
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&rec] { rec.poll(); });
    poller.start();

    const double firstMs = double(first.toMSecsSinceEpoch());
    const int ahead = qEnvironmentVariableIsSet("VD_BENCH_START_AHEAD")
        ? qBound(1, qEnvironmentVariableIntValue("VD_BENCH_START_AHEAD"), 20)
        : 15;
    waitUntil(rec, firstMs - 1000.0 * ahead);
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(programPath(), { QStringLiteral("--data-dir"), data.root() });
    if (!program.waitForStarted(5000)) {
        std::printf("  the program did not start\n");
        return result;
    }
    QList<double> moments;
    QList<double> floors;
    for (int i = 0; i < bells; ++i) {
        const double bell = firstMs + 60000.0 * i;
        moments << bell;
        waitUntil(rec, bell + 10000);
        if (i == 0)
            result.rssStartKb = process_figures::residentKb(program.processId());
        // The floor: paplay started on a second boundary between two bells.
        const double boundary = std::ceil((nowMs() + 1500) / 1000) * 1000;
        waitUntil(rec, boundary);
        QProcess::startDetached(QStringLiteral("paplay"), { QStringLiteral("--device=nullsink"), floorSound });
        floors << boundary;
    }
    waitUntil(rec, firstMs + 60000.0 * (bells - 1) + 8000);
    result.rssEndKb = process_figures::residentKb(program.processId());
    ::kill(pid_t(program.processId()), SIGTERM);
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(3000);
    }
    poller.stop();
    rec.stop();

    auto onset = [&rec](double moment) {
        const double start = rec.localStartMs(moment - 200);
        const double at = rec.firstSampleAbove(moment - start - 500, 0.05);
        return at < 0 ? qQNaN() : start + at - moment;
    };
    std::printf("  onsets in ring order (ms):");
    for (int i = 0; i < moments.size(); ++i) {
        const double o = onset(moments[i]);
        std::printf(" %+.1f", o);
        if (qIsNaN(o))
            continue;
        if (i == 0)
            result.firstBell = o;
        else
            result.others.v << o;
    }
    std::printf("\n  paplay on a boundary (ms):");
    for (double f : floors) {
        const double o = onset(f);
        std::printf(" %+.1f", o);
        if (!qIsNaN(o))
            result.floor.v << o;
    }
    std::printf("\n");
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!test::SinkRecorder::available()) {
        std::printf("no sound server with the null sink: start the test services first\n");
        return 1;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int bells
        = qEnvironmentVariableIsSet("VD_BENCH_BELLS") ? qMax(2, qEnvironmentVariableIntValue("VD_BENCH_BELLS")) : 6;
    std::printf("program %s, %d bells per format, one a minute (student, teacher, exit, ...); the recorder asks "
                "for %d ms of latency\n",
        qPrintable(programPath()), bells, recordLatencyMs());
    for (bool mp3 : { false, true }) {
        std::printf("%s:\n", mp3 ? "MP3" : "WAV");
        const DayResult r = runDay(mp3, bells);
        std::printf("  %-34s %+.1f ms\n", "first bell after a cold start", r.firstBell);
        r.others.print("the other bells (each another file)");
        r.floor.print("paplay on a boundary (the floor)");
        std::printf("  the null sink's configured latency %.1f ms\n", r.sinkLatencyUs / 1000.0);
        std::printf("  program RSS %ld MB after the first bell, %ld MB after the last\n", r.rssStartKb / 1024,
            r.rssEndKb / 1024);
    }
    return 0;
}
