/*
 * Synthesises the fallback bell sample by sample and wraps it in a WAV container. The first call
 * of wav() computes the strokes and keeps the resulting bytes, which later calls return again. The
 * WAV writer keeps no state and takes its rate from the caller.
 */
#include "sound/generated_tone.h"

#include <QtEndian>
#include <cmath>

namespace vd {

namespace {
// WAV numbers are stored low byte first, so the order is fixed here whatever the host uses.
void putLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putLe16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

QByteArray makeWav()
{
    const int rate = GeneratedTone::SampleRate;
    const int strokeFrames = rate * GeneratedTone::StrokeMs / 1000;
    const int silentFrames = rate * GeneratedTone::SilenceAfterMs / 1000;
    // Four strokes of 17640 frames plus 13230 silent ones make 83790; the loop leaves that tail at
    // 0.0.
    const int frames = GeneratedTone::Strokes * strokeFrames + silentFrames;
    std::vector<double> samples(size_t(frames), 0.0);
    for (int i = 0; i < frames; ++i) {
        const int stroke = i / strokeFrames;
        if (stroke >= GeneratedTone::Strokes)
            continue;
        const double f = stroke % 2 == 0 ? GeneratedTone::HighHz : GeneratedTone::LowHz;
        // Time restarts with each stroke, so each one rises from zero level.
        const double t = double(i % strokeFrames) / rate;
        // A struck bell: a quick attack, then an exponential decay, with a little of the octave.
        const double attack = std::min(1.0, t / 0.005);
        const double envelope = attack * std::exp(-3.5 * t);
        // Dividing by 1.25, the sum of both amplitudes, keeps peaks within 0.6.
        samples[size_t(i)] = 0.6 * envelope * (std::sin(2 * M_PI * f * t) + 0.25 * std::sin(4 * M_PI * f * t)) / 1.25;
    }
    return GeneratedTone::wavFile(samples, rate);
}
} // namespace

QByteArray GeneratedTone::wavFile(const std::vector<double>& samples, int rate)
{
    QByteArray pcm;
    pcm.reserve(qsizetype(samples.size() * 4));
    for (const double v : samples) {
        const qint16 s = qint16(std::lround(v * 32767));
        putLe16(pcm, quint16(s));
        putLe16(pcm, quint16(s));
    }
    QByteArray wav;
    wav.reserve(44 + pcm.size());
    wav.append("RIFF");
    // The size counts what follows this field: 36 more header bytes plus the data.
    putLe32(wav, quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    putLe32(wav, 16);
    putLe16(wav, 1); // PCM
    putLe16(wav, 2);
    putLe32(wav, quint32(rate));
    putLe32(wav, quint32(rate * 4));
    putLe16(wav, 4);
    putLe16(wav, 16);
    wav.append("data");
    putLe32(wav, quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

const QByteArray& GeneratedTone::wav()
{
    static const QByteArray made = makeWav();
    return made;
}

} // namespace vd
