#pragma once

#include "core/alarm_kind.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vd {

// The signal the program makes itself for each alarm, played when no melody is chosen for it or the chosen one
// cannot play. Each is told apart from the others and from the bell tone (struck, decaying strokes of 880 and
// 660 Hz) by its pattern, not only its pitch:
//   Deprem         a fast intermittent tone: 1250 Hz, 120 ms on, 80 ms off (five beeps a second)
//   Yangın         a continuous two-tone: 1000 Hz and 750 Hz, 250 ms each, without a gap
//   Tahliye        a rising sweep: 400 Hz up to 1400 Hz in 3 s, again and again
//   Tatbikat Sonu  one long steady tone of 520 Hz
// The alarm's player plays it when given address(kind), which names no file. Each lasts 10 to 20 s and is
// repeated for as long as the alarm sounds; a repeat starts some 300 ms after the end (the player's restart).
class AlarmSignal {
public:
    static QString address(AlarmKind kind) { return QStringLiteral("vd:alarm-") + alarm_kind::key(kind).toLower(); }
    static std::optional<AlarmKind> kindOf(const QString& address);
    static bool isAddress(const QString& address) { return kindOf(address).has_value(); }

    static constexpr int SampleRate = 44100;
    static constexpr double Level = 0.6; // as loud as the bell tone

    static constexpr double EarthquakeHz = 1250.0;
    static constexpr int EarthquakeOnMs = 120;
    static constexpr int EarthquakeOffMs = 80;
    static constexpr int EarthquakeBeeps = 50;

    static constexpr double FireHighHz = 1000.0;
    static constexpr double FireLowHz = 750.0;
    static constexpr int FireToneMs = 250;
    static constexpr int FireTones = 40;

    static constexpr double SweepFromHz = 400.0;
    static constexpr double SweepToHz = 1400.0;
    static constexpr int SweepMs = 3000;
    static constexpr int Sweeps = 4;

    static constexpr double AllClearHz = 520.0;
    static constexpr int AllClearMs = 20000;

    static constexpr int SilenceAfterMs = 40; // GStreamer cuts the last ~20 ms of a sound

    // A complete WAV file (16-bit stereo 44.1 kHz), made once per kind and kept.
    static const QByteArray& wav(AlarmKind kind);
    // The same as a file in the user's cache folder (alarm-Deprem.wav, ...), written when it is missing or differs:
    // a fresh player starts a file some 150 ms sooner than the same sound from memory. Empty when it could not be
    // written (the player then plays it from memory).
    static QString file(AlarmKind kind);
    static int durationMs(AlarmKind kind);
};

} // namespace vd
