#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace vd {

// The last resort of a bell: a short two-tone bell the program makes in memory, so a bell still sounds
// when neither its melody nor the installed default tone can be played. The main player plays it when
// given Address, which names no file.
class GeneratedTone {
public:
    static inline const QString Address = QStringLiteral("vd:zil-tonu");
    static bool isAddress(const QString& address) { return address == Address; }

    static constexpr int SampleRate = 44100;
    static constexpr int Strokes = 4; // high, low, high, low
    static constexpr int StrokeMs = 400;
    static constexpr int SilenceAfterMs = 300; // GStreamer cuts the last few ms of a sound
    static constexpr double HighHz = 880.0;
    static constexpr double LowHz = 660.0;

    // A complete WAV file (16-bit stereo 44.1 kHz), made once and kept.
    static const QByteArray& wav();
    static int durationMs() { return Strokes * StrokeMs + SilenceAfterMs; }
    // A WAV file (16-bit stereo, the same on both channels) of mono samples in -1..1 at `rate`; the alarms'
    // signals are written through it too.
    static QByteArray wavFile(const std::vector<double>& samples, int rate);
};

} // namespace vd
