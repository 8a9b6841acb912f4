/*
 * Computes each alarm signal as sound samples, wraps them into a WAV held in memory, and keeps a
 * copy on disk for players that start faster from a file. samples() picks the pitch and loudness
 * functions for a kind, synthesize() turns them into a wave, and makeWav() adds the closing
 * silence. wav() and file() do their work on the first request and answer later ones from static
 * maps. durationMs() repeats the same lengths in milliseconds, so a changed pattern has to be
 * changed in both places.
 */
#include "sound/alarm_signal.h"

#include "sound/generated_tone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace vd {

namespace {

// Rounds down: 5 ms gives 220 frames, not 220.5. The product is an int, which holds for lengths up
// to 48695 ms.
int frames(int ms)
{
    return AlarmSignal::SampleRate * ms / 1000;
}

// A tone whose pitch follows `hz` sample by sample, its phase carried on so no click is heard where the pitch
// changes; `gain` shapes the loudness (0..1).
std::vector<double> synthesize(int count, const std::function<double(int)>& hz, const std::function<double(int)>& gain)
{
    std::vector<double> out(size_t(count), 0.0);
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double g = gain(i);
        out[size_t(i)] = g > 0 ? AlarmSignal::Level * g * std::sin(phase) : 0.0;
        // The phase moves on during silence too, so a beep may begin anywhere in the wave; the
        // rising gain hides that.
        phase += 2 * M_PI * hz(i) / AlarmSignal::SampleRate;
        if (phase > 2 * M_PI)
            phase -= 2 * M_PI;
    }
    return out;
}

// 5 ms up and down at the ends of a tone, so it starts and stops without a click.
double edges(int i, int length)
{
    const int ramp = frames(5);
    if (i < ramp)
        return double(i) / ramp;
    // Mirrors the rise: the last sample of a tone has gain 1/220, and the first has 0.
    if (i > length - ramp)
        return double(qMax(0, length - i)) / ramp;
    return 1.0;
}

std::vector<double> samples(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::Earthquake: {
        // 120 ms on is 5292 frames and 80 ms off is 3528, so a period is 8820 frames and 50 beeps
        // make 441000 frames, 10 s.
        const int on = frames(AlarmSignal::EarthquakeOnMs);
        const int period = on + frames(AlarmSignal::EarthquakeOffMs);
        return synthesize(
            period * AlarmSignal::EarthquakeBeeps, [](int) { return AlarmSignal::EarthquakeHz; },
            [on, period](int i) {
                const int at = i % period;
                return at < on ? edges(at, on) : 0.0;
            });
    }
    case AlarmKind::Fire: {
        const int tone = frames(AlarmSignal::FireToneMs);
        const int length = tone * AlarmSignal::FireTones;
        // Only the ends of the whole signal are faded. Between the two tones the carried phase
        // avoids a click, and a fade there would open a gap.
        return synthesize(
            length, [tone](int i) { return (i / tone) % 2 == 0 ? AlarmSignal::FireHighHz : AlarmSignal::FireLowHz; },
            [length](int i) { return edges(i, length); });
    }
    case AlarmKind::Evacuation: {
        const int sweep = frames(AlarmSignal::SweepMs);
        const int length = sweep * AlarmSignal::Sweeps;
        // Each sweep fades in and out over 5 ms: the pitch falls back to the start without a click.
        return synthesize(
            length,
            [sweep](int i) {
                // Linear within a sweep of 132300 frames: at frame 66150 the pitch is 900 Hz, and
                // at 132300 the remainder starts again from 400 Hz.
                return AlarmSignal::SweepFromHz
                    + (AlarmSignal::SweepToHz - AlarmSignal::SweepFromHz) * double(i % sweep) / sweep;
            },
            [sweep](int i) { return edges(i % sweep, sweep); });
    }
    case AlarmKind::AllClear:
        break;
    }
    const int length = frames(AlarmSignal::AllClearMs);
    return synthesize(
        length, [](int) { return AlarmSignal::AllClearHz; }, [length](int i) { return edges(i, length); });
}

QByteArray makeWav(AlarmKind kind)
{
    std::vector<double> pcm = samples(kind);
    pcm.resize(pcm.size() + size_t(frames(AlarmSignal::SilenceAfterMs)), 0.0);
    return GeneratedTone::wavFile(pcm, AlarmSignal::SampleRate);
}

} // namespace

std::optional<AlarmKind> AlarmSignal::kindOf(const QString& address)
{
    for (const AlarmKind kind : alarm_kind::All)
        if (address == AlarmSignal::address(kind))
            return kind;
    return std::nullopt;
}

const QByteArray& AlarmSignal::wav(AlarmKind kind)
{
    static std::map<AlarmKind, QByteArray> made;
    auto it = made.find(kind);
    if (it == made.end())
        it = made.emplace(kind, makeWav(kind)).first;
    // A reference into the map stays valid when other kinds are added, because std::map does not
    // move its elements.
    return it->second;
}

QString AlarmSignal::file(AlarmKind kind)
{
    // In the user's own cache folder under fixed names, so every run uses the same files and none is left behind.
    static std::map<AlarmKind, QString> written;
    auto it = written.find(kind);
    // The size check notices a file deleted or cut short since it was written, as a missing file
    // has size 0; it then goes through the full comparison below.
    if (it != written.end() && QFileInfo(it->second).size() == wav(kind).size())
        return it->second;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString path = folder + QStringLiteral("/alarm-") + alarm_kind::key(kind) + QStringLiteral(".wav");
    QFile existing(path);
    if (!(existing.open(QIODevice::ReadOnly) && existing.readAll() == wav(kind))) {
        existing.close();
        // QSaveFile writes to a temporary file and puts it in place at commit(), so a player does
        // not meet a half-written signal, and a failed write leaves the earlier file as it was.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(wav(kind)) != wav(kind).size() || !out.commit())
            return QString();
    }
    written[kind] = path;
    return path;
}

int AlarmSignal::durationMs(AlarmKind kind)
{
    switch (kind) {
    case AlarmKind::Earthquake:
        // (120 + 80) * 50 + 40 = 10040 ms.
        return (EarthquakeOnMs + EarthquakeOffMs) * EarthquakeBeeps + SilenceAfterMs;
    case AlarmKind::Fire:
        return FireToneMs * FireTones + SilenceAfterMs;
    case AlarmKind::Evacuation:
        return SweepMs * Sweeps + SilenceAfterMs;
    case AlarmKind::AllClear:
        break;
    }
    return AllClearMs + SilenceAfterMs;
}

} // namespace vd
