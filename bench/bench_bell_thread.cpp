// The bell channel while the main thread is blocked (a window laying out a huge text, a long synchronous
// job): the channel built on the main thread, and the same channel built on a thread of its own with its own
// event loop, where its timer decides when to start. The main thread is blocked for 10 s across the moment a
// 2 s melody is due. Prints, for each, when the melody was heard against its moment and how much of it.
// Run with the test services (PulseAudio null sink). The recording goes to a file, so it does not depend on
// the blocked main thread either.
#include "test_data.h"

#include "sound/bell_channel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <cstdio>

using namespace vd;

namespace {

constexpr double BytesPerMs = 176.4; // s16le stereo 44.1 kHz

double nowMs()
{
    return double(QDateTime::currentMSecsSinceEpoch());
}

// parec into a file; its start estimated from the bytes written at a few looks (the least of now - bytes/rate).
class FileRecorder {
public:
    bool start(const QString& path)
    {
        m_path = path;
        m_proc.setStandardOutputFile(path);
        m_proc.start(QStringLiteral("parec"),
            { QStringLiteral("-d"), QStringLiteral("nullsink.monitor"), QStringLiteral("--raw"),
                QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                QStringLiteral("--latency-msec=1") });
        if (!m_proc.waitForStarted(3000))
            return false;
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(25);
            const qint64 bytes = QFileInfo(path).size();
            if (bytes > 0)
                m_startMs = std::min(m_startMs, nowMs() - double(bytes) / BytesPerMs);
        }
        return m_startMs < 1e300;
    }
    void stop()
    {
        m_proc.terminate();
        m_proc.waitForFinished(3000);
    }
    // Loud stretches (start, end) in ms since the epoch.
    QList<QPair<double, double>> spans() const
    {
        QFile f(m_path);
        QList<QPair<double, double>> out;
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QByteArray raw = f.readAll();
        const auto* s = reinterpret_cast<const qint16*>(raw.constData());
        const qsizetype frames = raw.size() / 4;
        const qsizetype window = 220; // 5 ms
        double spanStart = -1, last = -1;
        for (qsizetype w = 0; w + window <= frames; w += window) {
            double sum = 0;
            for (qsizetype i = w; i < w + window; ++i)
                sum += double(s[2 * i]) * s[2 * i];
            const bool loud = std::sqrt(sum / double(window)) / 32768.0 > 0.02;
            const double t = m_startMs + double(w) / 44.1;
            if (loud) {
                if (spanStart < 0 || t - last > 150) {
                    if (spanStart >= 0)
                        out << qMakePair(spanStart, last);
                    spanStart = t;
                }
                last = t + 5;
            }
        }
        if (spanStart >= 0)
            out << qMakePair(spanStart, last);
        return out;
    }

private:
    QProcess m_proc;
    QString m_path;
    double m_startMs = 1e301;
};

void busyUntil(double epochMs)
{
    while (nowMs() < epochMs) { }
}

void report(const char* label, const FileRecorder& rec, double dueMs)
{
    const auto spans = rec.spans();
    if (spans.isEmpty()) {
        std::printf("%s: nothing heard\n", label);
        return;
    }
    double heardMs = 0;
    for (const auto& s : spans)
        heardMs += s.second - s.first;
    std::printf("%s: first sound %+.0f ms against its moment, %lld stretch(es), %.0f ms of the 2000 ms melody heard:",
        label, spans.first().first - dueMs, static_cast<long long>(spans.size()), heardMs);
    for (const auto& s : spans)
        std::printf(" [%+.0f..%+.0f]", s.first - dueMs, s.second - dueMs);
    std::printf("\n");
}

// The channel on the main thread: started 0.9 s ahead, then the main thread is blocked for 10 s.
void onMainThread(const QString& melody, const QString& recording)
{
    BellChannel channel;
    bool ready = false;
    QObject::connect(&channel, &BellChannel::prepared, [&](const QString&, bool ok) { ready = ok; });
    channel.warmUp();
    channel.prepare(melody);
    if (!QTest::qWaitFor([&] { return ready; }, 5000)) {
        std::printf("main thread: the melody was not prepared\n");
        return;
    }
    FileRecorder rec;
    if (!rec.start(recording))
        return;
    const double due = std::ceil((nowMs() + 2000) / 1000) * 1000;
    QTest::qWait(int(due - channel.startLeadMs() - nowMs()));
    channel.play(melody, qint64(due));
    QTest::qWait(200);
    busyUntil(due + 9800); // the window is busy
    QTest::qWait(3000);
    rec.stop();
    report("channel on the main thread, started before the block", rec, due);
}

// The channel on a thread of its own: that thread's timer starts it; the main thread is blocked from 5 s before
// the moment to 5 s after it.
void onItsOwnThread(const QString& melody, const QString& recording)
{
    QThread thread;
    thread.setObjectName(QStringLiteral("bells"));
    thread.start(QThread::TimeCriticalPriority);
    QObject context;
    context.moveToThread(&thread);
    BellChannel* channel = nullptr;
    std::atomic<bool> ready { false };
    QMetaObject::invokeMethod(
        &context,
        [&] {
            channel = new BellChannel;
            QObject::connect(channel, &BellChannel::prepared, channel, [&](const QString&, bool ok) { ready = ok; });
            channel->warmUp();
            channel->prepare(melody);
        },
        Qt::BlockingQueuedConnection);
    if (!QTest::qWaitFor([&] { return ready.load(); }, 5000)) {
        std::printf("own thread: the melody was not prepared\n");
        return;
    }
    FileRecorder rec;
    if (!rec.start(recording))
        return;
    const double due = std::ceil((nowMs() + 7000) / 1000) * 1000;
    std::atomic<double> playedAt { 0 };
    QMetaObject::invokeMethod(
        &context,
        [&, due] {
            auto* timer = new QTimer(channel);
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, channel, [&, due] {
                playedAt = nowMs();
                channel->play(melody, qint64(due));
            });
            timer->start(int(due - channel->startLeadMs() - nowMs()));
        },
        Qt::BlockingQueuedConnection);
    busyUntil(due - 5000);
    busyUntil(due + 5000); // the window is busy
    QTest::qWait(3000);
    rec.stop();
    std::printf("  (play() called on the bells' thread %+.0f ms against the moment)\n", playedAt.load() - due);
    report("channel on a thread of its own, started by that thread's timer", rec, due);
    QMetaObject::invokeMethod(
        &context, [&] { delete channel; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString melody = dir.filePath(QStringLiteral("zil.wav"));
    if (!test::writeTone(melody, 2.0, 660.0, 0.5)) {
        std::printf("no melody could be written\n");
        return 1;
    }
    onMainThread(melody, dir.filePath(QStringLiteral("main.raw")));
    onItsOwnThread(melody, dir.filePath(QStringLiteral("own.raw")));
    return 0;
}
