/*
 * Sorts a recorded sound into a pattern by measuring loudness first and pitch second.
 * analyseSignal() takes the RMS of 10 ms frames, sets a threshold relative to the loudest one, and
 * reads the extent of the sound, its gaps and its level spread from that. Only then does it take
 * the pitch, in 30 ms windows whose frames are all loud. classifySignal() sees nothing but the
 * resulting numbers and tests them against fixed limits in a set order.
 */
#include "signal_pattern.h"

#include <QVector>
#include <algorithm>
#include <cmath>

namespace vd::test {

namespace {

constexpr int Rate = 44100;
constexpr int FrameSamples = Rate / 100; // 10 ms
constexpr int PitchSamples = Rate * 3 / 100; // 30 ms

double sampleAt(const QByteArray& raw, qsizetype frame)
{
    // The left channel.
    const auto* p = reinterpret_cast<const qint16*>(raw.constData());
    return p[frame * 2] / 32768.0;
}

// The pitch of a stretch from its rising zero crossings, each placed between its two samples.
double pitchOf(const QByteArray& raw, qsizetype from, qsizetype count)
{
    // -1 means no crossing found yet; real positions are never negative.
    double first = -1, last = -1;
    int crossings = 0;
    for (qsizetype i = from + 1; i < from + count; ++i) {
        const double a = sampleAt(raw, i - 1), b = sampleAt(raw, i);
        if (a < 0 && b >= 0) {
            // Linear interpolation: a = -0.1 and b = 0.3 put the crossing 0.25 of a sample after i
            // - 1.
            const double at = double(i - 1) + a / (a - b);
            if (first < 0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3 || last <= first)
        return 0;
    // n crossings enclose n - 1 periods: 31 of them spread over 1323 samples give 30 * 44100 /
    // 1323 = 1000 Hz.
    return (crossings - 1) * Rate / (last - first);
}

// Takes its own copy of the values, so sorting leaves the caller's order alone. The rank is
// rounded down: of 20 values, 0.95 picks index 18.
double percentile(QVector<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[qBound<qsizetype>(0, qsizetype(p * (values.size() - 1)), values.size() - 1)];
}

} // namespace

SignalFeatures analyseSignal(const QByteArray& raw, double fromMs, double toMs)
{
    SignalFeatures f;
    // Four bytes a frame: two channels of 16 bits.
    const qsizetype frames = raw.size() / 4;
    const qsizetype from = qBound<qsizetype>(0, qsizetype(fromMs * Rate / 1000), frames);
    const qsizetype to = qBound<qsizetype>(from, qsizetype(toMs * Rate / 1000), frames);
    QVector<double> level;
    for (qsizetype i = from; i + FrameSamples <= to; i += FrameSamples) {
        double sum = 0;
        for (qsizetype j = i; j < i + FrameSamples; ++j)
            sum += sampleAt(raw, j) * sampleAt(raw, j);
        level << std::sqrt(sum / FrameSamples);
    }
    const double loudest = level.isEmpty() ? 0 : *std::max_element(level.cbegin(), level.cend());
    // Under 1% of full scale the features stay zero, which classifySignal() reads as silence. Past
    // this point the loudest frame is above its own threshold, so first and last are sure to be
    // found.
    if (loudest < 0.01)
        return f;
    const double threshold = 0.15 * loudest;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < level.size(); ++i)
        if (level[i] > threshold) {
            if (first < 0)
                first = i;
            last = i;
        }
    f.soundMs = (last - first + 1) * 10.0;
    int gaps = 0;
    QVector<double> held; // frames with sound on both sides: the edges of a beep left out
    for (qsizetype i = first; i <= last; ++i) {
        // Counted at the first quiet frame only, so a gap of five frames is still one gap.
        if (i > first && level[i - 1] > threshold && level[i] <= threshold)
            ++gaps;
        if (i > first && i < last && level[i - 1] > threshold && level[i] > threshold && level[i + 1] > threshold)
            held << level[i];
    }
    f.gapsPerSecond = f.soundMs > 0 ? gaps * 1000.0 / f.soundMs : 0;
    if (!held.isEmpty()) {
        double mean = 0, var = 0;
        for (double v : held)
            mean += v;
        mean /= held.size();
        for (double v : held)
            var += (v - mean) * (v - mean);
        // Dividing by the mean makes the spread independent of the recording's volume.
        f.levelSpread = std::sqrt(var / held.size()) / mean;
    }
    // The pitch in 30 ms windows that lie wholly within sound.
    QVector<double> pitch;
    int up = 0, moves = 0;
    double previous = 0;
    const qsizetype soundFrom = from + first * FrameSamples;
    const qsizetype soundTo = from + (last + 1) * FrameSamples;
    for (qsizetype i = soundFrom; i + PitchSamples <= soundTo; i += PitchSamples) {
        // A pitch window spans exactly three level frames, so this division leaves no remainder.
        const qsizetype frame = (i - from) / FrameSamples;
        bool loud = true;
        for (qsizetype k = frame; k < frame + PitchSamples / FrameSamples && k < level.size(); ++k)
            loud = loud && level[k] > threshold;
        const double hz = loud ? pitchOf(raw, i, PitchSamples) : 0;
        if (hz <= 0) {
            // Forgetting the last pitch keeps a jump across a gap from counting as a move.
            previous = 0;
            continue;
        }
        pitch << hz;
        // Steps of up to 3 Hz count as a held pitch, but previous still follows them.
        if (previous > 0 && std::abs(hz - previous) > 3) {
            ++moves;
            if (hz > previous)
                ++up;
        }
        previous = hz;
    }
    // A pitch going back and forth between two tones comes out near 0.5; nine rises to each fall
    // give 0.9.
    f.risingShare = moves > 0 ? double(up) / moves : 0;
    f.pitchLowHz = percentile(pitch, 0.05);
    f.pitchHighHz = percentile(pitch, 0.95);
    return f;
}

// The order of the tests matters: loudness is judged before pitch, and a rising sweep, whose range
// also exceeds the two-tone limit, has to be recognised before that limit is tried.
SignalPattern classifySignal(const SignalFeatures& f)
{
    if (f.soundMs <= 0)
        return SignalPattern::Silence;
    if (f.levelSpread > 0.3)
        return SignalPattern::Bell;
    if (f.gapsPerSecond >= 3)
        return SignalPattern::Intermittent;
    const double range = f.pitchHighHz - f.pitchLowHz;
    if (f.risingShare > 0.75 && range > 300)
        return SignalPattern::RisingSweep;
    if (range > 150)
        return SignalPattern::TwoTone;
    return SignalPattern::SteadyTone;
}

QString patternName(SignalPattern pattern)
{
    switch (pattern) {
    case SignalPattern::Silence:
        return QStringLiteral("silence");
    case SignalPattern::Bell:
        return QStringLiteral("bell");
    case SignalPattern::Intermittent:
        return QStringLiteral("intermittent");
    case SignalPattern::TwoTone:
        return QStringLiteral("two-tone");
    case SignalPattern::RisingSweep:
        return QStringLiteral("rising sweep");
    case SignalPattern::SteadyTone:
        break;
    }
    return QStringLiteral("steady tone");
}

QString describeSignal(const SignalFeatures& f)
{
    return QStringLiteral("%1 ms of sound, %2 gaps/s, level spread %3, rising %4, pitch %5..%6 Hz")
        .arg(f.soundMs)
        .arg(f.gapsPerSecond, 0, 'f', 2)
        .arg(f.levelSpread, 0, 'f', 2)
        .arg(f.risingShare, 0, 'f', 2)
        .arg(f.pitchLowHz, 0, 'f', 0)
        .arg(f.pitchHighHz, 0, 'f', 0);
}

} // namespace vd::test
