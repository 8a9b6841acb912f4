#pragma once

#include <QByteArray>
#include <QString>

namespace vd::test {

// What a recorded sound (16-bit stereo 44.1 kHz, as SinkRecorder gives it) is, told by its pattern: how its
// loudness moves (struck strokes that decay, beeps with gaps, or a level held) and how its pitch moves (held,
// between two tones, or rising).
enum class SignalPattern {
    Silence,
    Bell, // struck strokes, each dying away
    Intermittent, // beeps of a held level with gaps between, several a second
    TwoTone, // a held level, the pitch between two tones
    RisingSweep, // a held level, the pitch rising again and again
    SteadyTone, // a held level and a held pitch
};

struct SignalFeatures {
    double soundMs = 0; // from the first to the last frame with sound
    double gapsPerSecond = 0; // falls into silence within that stretch
    double levelSpread = 0; // how much the level moves while it sounds (deviation over mean)
    double risingShare = 0; // of the pitch's moves between neighbouring windows, how many go up
    double pitchLowHz = 0; // the 5th and 95th percentile of the pitch
    double pitchHighHz = 0;
};

// The features of the recording between `fromMs` and `toMs` (ms from its start).
SignalFeatures analyseSignal(const QByteArray& raw, double fromMs, double toMs);
SignalPattern classifySignal(const SignalFeatures& features);
QString patternName(SignalPattern pattern);
QString describeSignal(const SignalFeatures& features); // for a failure message

} // namespace vd::test
