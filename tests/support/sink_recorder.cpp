/*
 * Captures a PulseAudio sink's monitor through a parec child process and measures the samples.
 * start() throws away what arrived before it returns and calls that moment zero, while
 * startEstimated() keeps every byte and works back to when the first was recorded. Through a pipe,
 * m_data grows whenever startEstimated(), poll() or stop() reads; when recording to a file it is
 * filled by stop(), so measure after that call. Positions are in ms from the first sample kept.
 */
#include "sink_recorder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtEndian>
#include <cmath>
#include <ctime>
#include <limits>

namespace vd::test {

static constexpr int Rate = 44100;

bool SinkRecorder::available()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks") });
    // A pactl that cannot be started ends here too, as a failed wait.
    if (!p.waitForFinished(3000) || p.exitCode() != 0)
        return false;
    return p.readAllStandardOutput().contains("nullsink");
}

void SinkRecorder::startRecorder(int latencyMs)
{
    m_proc.start(QStringLiteral("parec"),
        { QStringLiteral("-d"), m_sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
            QStringLiteral("--latency-msec=%1").arg(latencyMs) });
}

int SinkRecorder::sinkLatencyUs()
{
    // "Latency: 512 usec, configured 997 usec" in the null sink's entry.
    QProcess p;
    p.start(QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("sinks") });
    if (!p.waitForFinished(3000) || p.exitCode() != 0)
        return -1;
    bool inNullSink = false;
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("Name:"))
            inNullSink = line.endsWith("nullsink");
        const qsizetype at = line.indexOf("configured ");
        // The 11 skips "configured " itself, so "configured 997 usec" yields 997.
        if (inNullSink && line.startsWith("Latency:") && at > 0)
            return line.mid(at + 11).split(' ').value(0).toInt();
    }
    return -1;
}

bool SinkRecorder::start()
{
    m_data.clear();
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    if (!m_file.isEmpty()) {
        // QProcess applies the redirection when the child starts, so it has to be set before
        // startRecorder().
        m_proc.setStandardOutputFile(m_file, QIODevice::Truncate);
        startRecorder(5);
        if (!m_proc.waitForStarted(3000))
            return false;
        QElapsedTimer t;
        t.start();
        // With the output redirected there is no pipe to wait on, so the growing file size shows
        // that the stream is live.
        while (QFileInfo(m_file).size() == 0 && t.elapsed() < 3000)
            QThread::msleep(5);
        m_fileFrom = QFileInfo(m_file).size(); // what came before "now" is not part of the recording
        // Rounded down to a whole 4-byte frame, or the channels would be read out of step: 1002
        // becomes 1000.
        m_fileFrom -= m_fileFrom % 4;
        m_startedEpochMs = QDateTime::currentMSecsSinceEpoch();
        m_startedExactMs = double(m_startedEpochMs);
        return m_fileFrom > 0;
    }
    startRecorder(5);
    if (!m_proc.waitForStarted(3000))
        return false;
    // The stream is live once the first bytes (silence) arrive.
    QElapsedTimer t;
    t.start();
    while (m_proc.bytesAvailable() == 0 && t.elapsed() < 3000)
        m_proc.waitForReadyRead(50);
    m_proc.readAll(); // what came before "now" is not part of the recording
    m_startedEpochMs = QDateTime::currentMSecsSinceEpoch();
    m_startedExactMs = double(m_startedEpochMs);
    return true;
}

// The same epoch as QDateTime::currentMSecsSinceEpoch(), but with the fraction of a millisecond
// that the start estimates need.
static double nowMsExact()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

bool SinkRecorder::startEstimated(int settleMs, int latencyMs)
{
    m_data.clear();
    m_notes.clear();
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    startRecorder(latencyMs);
    if (!m_proc.waitForStarted(3000))
        return false;
    double best = std::numeric_limits<double>::max();
    QElapsedTimer t;
    t.start();
    // Goes on past settleMs while no byte has come, for up to 3 s more.
    while (t.elapsed() < settleMs || m_data.isEmpty()) {
        if (t.elapsed() > settleMs + 3000)
            return false;
        m_proc.waitForReadyRead(10);
        m_data += m_proc.readAll();
        // 88200 bytes are 500 ms of sound; seen at 10620 they put the start at 10120. Late
        // delivery can only push this value up, so a later look giving 10105 replaces it.
        if (!m_data.isEmpty())
            best = std::min(best, nowMsExact() - 1000.0 * double(m_data.size()) / (Rate * 4));
    }
    m_startedExactMs = best;
    m_startedEpochMs = qint64(std::llround(best));
    return true;
}

void SinkRecorder::stop()
{
    // A second call, such as the destructor's after an explicit stop(), leaves the recording as it
    // is.
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_data += m_proc.readAll();
    m_proc.terminate();
    m_proc.waitForFinished(2000);
    // Picks up what parec still wrote between the read above and its exit.
    m_data += m_proc.readAll();
    if (m_proc.state() != QProcess::NotRunning) {
        m_proc.kill();
        m_proc.waitForFinished(1000);
    }
    // The sound went to the file and not the pipe, so m_data is replaced by the file's content
    // from the frame where the recording began.
    if (!m_file.isEmpty()) {
        QFile f(m_file);
        if (f.open(QIODevice::ReadOnly) && f.seek(m_fileFrom))
            m_data = f.readAll();
    }
}

// The mean of both channels: a sound on one side only counts half, and opposite signals cancel
// out.
static double sampleAt(const QByteArray& d, qsizetype frame)
{
    const char* p = d.constData() + frame * 4;
    const double l = qFromLittleEndian<qint16>(p) / 32768.0;
    const double r = qFromLittleEndian<qint16>(p + 2) / 32768.0;
    return (l + r) / 2;
}

double SinkRecorder::rmsBetween(double fromMs, double toMs) const
{
    const qsizetype frames = m_data.size() / 4;
    const qsizetype a = qBound<qsizetype>(0, qsizetype(fromMs * Rate / 1000), frames);
    const qsizetype b = qBound<qsizetype>(0, qsizetype(toMs * Rate / 1000), frames);
    // Covers an empty or reversed range and one wholly outside the recording, and keeps the
    // division below from being by zero.
    if (b <= a)
        return 0;
    double sum = 0;
    for (qsizetype i = a; i < b; ++i) {
        const double s = sampleAt(m_data, i);
        sum += s * s;
    }
    return std::sqrt(sum / double(b - a));
}

double SinkRecorder::rms() const
{
    return rmsBetween(0, 1000.0 * (m_data.size() / 4) / Rate);
}

double SinkRecorder::peak() const
{
    double p = 0;
    for (qsizetype i = 0; i < m_data.size() / 4; ++i)
        p = std::max(p, std::abs(sampleAt(m_data, i)));
    return p;
}

double SinkRecorder::firstSoundMs(double threshold) const
{
    const qsizetype frames = m_data.size() / 4;
    // Integer division gives 220 frames, just under 5 ms; a shorter rest at the end is not looked
    // at.
    const qsizetype window = Rate / 200;
    for (qsizetype w = 0; w + window <= frames; w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i) {
            const double s = sampleAt(m_data, i);
            sum += s * s;
        }
        if (std::sqrt(sum / window) > threshold)
            return 1000.0 * w / Rate;
    }
    return -1;
}

QVector<QPair<double, double>> SinkRecorder::soundSpans(double threshold, double minGapMs) const
{
    QVector<QPair<double, double>> spans;
    const qsizetype frames = m_data.size() / 4;
    const qsizetype window = Rate / 200;
    for (qsizetype w = 0; w + window <= frames; w += window) {
        double sum = 0;
        for (qsizetype i = w; i < w + window; ++i) {
            const double s = sampleAt(m_data, i);
            sum += s * s;
        }
        const double t = 1000.0 * w / Rate;
        if (std::sqrt(sum / window) <= threshold)
            continue;
        // Quiet windows are skipped, so a pause shows up only as distance from the last span's
        // end. With the default gap, a span 120-140 followed by a loud window at 250 grows to
        // 120-255.
        if (!spans.isEmpty() && t - spans.last().second <= minGapMs)
            spans.last().second = t + 5;
        else
            spans.append({ t, t + 5 });
    }
    return spans;
}

void SinkRecorder::poll()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_data += m_proc.readAll();
    // The running total is noted even when nothing new came; such a note gives a later start and
    // loses to the others in localStartMs().
    m_notes.append({ nowMsExact(), m_data.size() });
}

double SinkRecorder::localStartMs(double epochMs, double windowMs) const
{
    double best = std::numeric_limits<double>::max();
    // Only notes taken up to epochMs and no more than windowMs before it count; the least start
    // wins, as in startEstimated().
    for (const auto& [t, bytes] : m_notes)
        if (t <= epochMs && t >= epochMs - windowMs && bytes > 0)
            best = std::min(best, t - 1000.0 * double(bytes) / (Rate * 4));
    return best == std::numeric_limits<double>::max() ? m_startedExactMs : best;
}

double SinkRecorder::firstSampleAbove(double fromMs, double amplitude) const
{
    const qsizetype frames = m_data.size() / 4;
    // Looks at single samples, not 5 ms windows, so the answer is exact to one frame (about 0.02
    // ms), but a lone click is enough to match.
    for (qsizetype i = qMax<qsizetype>(0, qsizetype(fromMs * Rate / 1000)); i < frames; ++i)
        if (std::abs(sampleAt(m_data, i)) >= amplitude)
            return 1000.0 * double(i) / Rate;
    return -1;
}

QString SinkRecorder::describe(const QVector<QPair<double, double>>& spans)
{
    QStringList parts;
    for (const auto& s : spans)
        parts << QStringLiteral("%1-%2").arg(s.first, 0, 'f', 0).arg(s.second, 0, 'f', 0);
    return parts.join(QStringLiteral(", "));
}

} // namespace vd::test
