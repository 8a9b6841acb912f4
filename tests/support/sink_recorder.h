#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QVector>

namespace vd::test {

// Records what reaches the PulseAudio null sink "nullsink" (started by ./test), so a test can hear a sound.
class SinkRecorder {
public:
    // Records the monitor of `sink` (a sink a test loads beside the null sink, or the null sink itself).
    explicit SinkRecorder(const QString& sink = QStringLiteral("nullsink"))
        : m_sink(sink)
    {
    }
    static bool available(); // a sound server with the null sink is reachable
    // The recording goes to `path` rather than through a pipe read on this thread: it goes on while this
    // thread is busy (a test that blocks the main thread). Set before start().
    void recordToFile(const QString& path) { m_file = path; }
    bool start(); // returns when the recorder runs
    // As start(), then watches the recording for `settleMs`: its first sample was recorded no later than
    // now minus the bytes received over the byte rate, at every look; the least of these is taken as the
    // recording's start (the moment the recorder is started is tens of ms off).
    //
    // The recorder asks the server for `latencyMs` of latency. The null sink renders a stretch of sound that
    // far (the least latency any of its streams or of its monitor's asks for) before its clock plays it, and
    // its monitor gets each sample as it is rendered: a recording hears a sample up to about that latency
    // before the sound server reports it played. A measurement of when sound leaves the output asks for the
    // least (1 ms).
    bool startEstimated(int settleMs = 1000, int latencyMs = 5);
    // The latency the null sink is configured to now (the least its streams ask for), in µs; -1 when unknown.
    static int sinkLatencyUs();
    // The exact start of the recording in ms since the epoch (fractions kept).
    double startedAtMsExact() const { return m_startedExactMs; }
    // Reads what has arrived and notes when, for localStartMs(); call it often (every 10 ms or so) while recording.
    void poll();
    // The recording's start as seen from the notes of poll() in the `windowMs` before `epochMs`: the sound
    // server's clock and the system clock drift apart by a few tenths of a ms a second, so over a long recording
    // the start is best taken near the moment measured. The overall estimate when there are no notes.
    double localStartMs(double epochMs, double windowMs = 3000) const;
    // Ms from the recording's start to the first sample at or after `fromMs` whose level reaches
    // `amplitude` (0..1); -1 when none.
    double firstSampleAbove(double fromMs, double amplitude = 0.05) const;
    void stop();
    ~SinkRecorder() { stop(); }

    // Levels over the recording (16-bit stereo 44.1 kHz), RMS in the 0..1 range.
    double rms() const;
    double peak() const;
    // Milliseconds from start() to the first 5 ms window above the threshold; -1 when silent.
    double firstSoundMs(double threshold = 0.02) const;
    // RMS over [fromMs, toMs) of the recording.
    double rmsBetween(double fromMs, double toMs) const;
    // Start and end (ms) of the stretches that are louder than the threshold, longer than minMs.
    QVector<QPair<double, double>> soundSpans(double threshold = 0.02, double minGapMs = 150) const;
    qint64 startedAtMsSinceEpoch() const { return m_startedEpochMs; }
    // "120-740, 900-2400": the spans in whole ms, for a message.
    static QString describe(const QVector<QPair<double, double>>& spans);
    const QByteArray& raw() const { return m_data; }

private:
    void startRecorder(int latencyMs);
    QString m_sink;
    QProcess m_proc;
    QByteArray m_data;
    qint64 m_startedEpochMs = 0;
    double m_startedExactMs = 0;
    QVector<QPair<double, qint64>> m_notes; // (ms since the epoch, bytes recorded by then)
    QString m_file; // recorded to this file when set
    qint64 m_fileFrom = 0; // where the recording starts in it
};

} // namespace vd::test
