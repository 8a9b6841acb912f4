// Bell onset: from the second a bell is due to the first sample of it that reaches the sound output,
// recorded from the PulseAudio null sink, through the real control window and its Qt player.
// Run with the test services (PulseAudio null sink): prints the distribution for WAV and MP3 melodies.
#include "control_window.h"
#include "sink_recorder.h"
#include "test_data.h"

#include "core/clock.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "ui/control/frm_dorvanta.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <atomic>

#include <algorithm>
#include <cstdio>

using namespace vd;

namespace {
// The real clock moved by an offset, so the bells of a timetable come every few seconds.
class ShiftedClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    std::atomic<qint64> offsetMs { 0 }; // read on the bell thread too
};

void printDistribution(const char* label, QList<double> v)
{
    std::printf("%s in ring order (ms):", label);
    for (double x : v)
        std::printf(" %.0f", x);
    std::printf("\n");
    if (v.isEmpty()) {
        std::printf("%s: no bells heard\n", label);
        return;
    }
    std::sort(v.begin(), v.end());
    const double median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    const double worst = std::max(std::abs(v.first()), std::abs(v.last()));
    std::printf("%s: %lld bells, onset after the second (ms): min %.0f, median %.0f, max %.0f, worst |%.0f|\n  all:",
        label, static_cast<long long>(v.size()), v.first(), median, v.last(), worst);
    for (double x : v)
        std::printf(" %.0f", x);
    std::printf("\n");
}

// What the recorder asks of the sound server (VD_BENCH_RECORD_LATENCY_MS, 1 by default): the monitor hears
// a sample up to about the null sink's latency before the server plays it, and that latency follows the
// least any stream asks for.
int recordLatencyMs()
{
    const int ms = qEnvironmentVariableIntValue("VD_BENCH_RECORD_LATENCY_MS");
    return ms > 0 ? ms : 1;
}

// Rings `count` student bells with the given melody file and returns each bell's onset in ms.
QList<double> run(const QString& melodyName, const std::function<bool(const QString&)>& makeMelody, int count)
{
    test::TestDataFolder data;
    const QString melody = data.path(QStringLiteral("Ogrenci/") + melodyName);
    if (!makeMelody(melody))
        return {};
    data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ZIL = ?, OGRENCI_SES = '100'"), { melodyName });
    // One student bell a minute, from 08:01; no other bell.
    const QString table = QStringLiteral("CARSAMBA");
    for (int i = 1; i <= 20; ++i)
        data.exec(QStringLiteral("UPDATE %1 SET AKTIF = ?, OGRENCI = ?, OGRETMEN = NULL, CIKIS = NULL WHERE ID = ?")
                      .arg(table),
            { i <= count ? 1 : 0, QTime(8, 0).addSecs(60 * i).toString(QStringLiteral("HH:mm")), i });
    const QDate wednesday(2026, 12, 30);

    ShiftedClock clock;
    clock.offsetMs = QDateTime::currentDateTime().msecsTo(QDateTime(wednesday, QTime(8, 0, 30)));
    test::ControlWindow control;
    control.open({ .realPlayer = true, .otherClock = &clock, .folder = data.folder() });
    FrmDorvanta& window = *control.window;
    window.show();

    // The recording's start is estimated from the recording itself, near each bell (the sound server's clock
    // drifts against the system clock by a few tenths of a ms a second).
    test::SinkRecorder rec;
    if (!rec.startEstimated(1000, recordLatencyMs()))
        return {};
    const int sinkLatencyUs = test::SinkRecorder::sinkLatencyUs();
    QTimer poller;
    poller.setInterval(10);
    QObject::connect(&poller, &QTimer::timeout, [&rec] { rec.poll(); });
    poller.start();
    QList<qint64> dueEpochMs;
    for (int i = 1; i <= count; ++i) {
        // Bring the clock to 1.3 s (plus a varying fraction) before the bell, just after a tick.
        QTest::qWait(40);
        const QDateTime bell(wednesday, QTime(8, 0).addSecs(60 * i));
        const int lead = 1300 + (i * 137) % 700;
        clock.offsetMs = QDateTime::currentDateTime().msecsTo(bell.addMSecs(-lead));
        dueEpochMs << QDateTime::currentMSecsSinceEpoch() + lead;
        QTest::qWait(lead + 1800);
    }
    poller.stop();
    std::printf("the null sink's configured latency: %.1f ms at the first bell, %.1f ms at the last\n",
        sinkLatencyUs / 1000.0, test::SinkRecorder::sinkLatencyUs() / 1000.0);
    rec.stop();
    QList<double> onsets;
    for (qint64 due : dueEpochMs) {
        const double start = rec.localStartMs(double(due) - 200);
        const double at = rec.firstSampleAbove(double(due) - start - 900, 0.05);
        if (at >= 0 && at < double(due) - start + 1200)
            onsets << start + at - double(due);
    }
    return onsets;
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (!test::SinkRecorder::available()) {
        std::printf("no sound server with the null sink: start the test services first\n");
        return 1;
    }
    std::printf("the recorder asks for %d ms of latency\n", recordLatencyMs());
    const QList<double> wav = run(
        QStringLiteral("zil.wav"), [](const QString& path) { return test::writeTone(path, 0.6, 660.0, 0.5); }, 20);
    printDistribution("WAV", wav);
    const QList<double> mp3 = run(
        QStringLiteral("zil.mp3"),
        [](const QString& path) {
            const QString wavPath = path + QStringLiteral(".wav");
            if (!test::writeTone(wavPath, 0.6, 660.0, 0.5))
                return false;
            const int rc = QProcess::execute(QStringLiteral("lame"), { QStringLiteral("--quiet"), wavPath, path });
            QFile::remove(wavPath);
            return rc == 0;
        },
        10);
    printDistribution("MP3", mp3);
    return wav.size() == 20 ? 0 : 2;
}
