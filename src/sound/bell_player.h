#pragma once

#include "core/bell_kind.h"
#include "core/data_folder.h"

#include <QString>

namespace vd {

class SettingsModel;
class MediaPlayer;
class StatusTexts;
struct SoundState;

// The student, teacher and exit bell actions on the main player.
class BellPlayer {
public:
    BellPlayer(
        const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound, StatusTexts* status);

    // Rings one bell: nothing when its chooser is blank; otherwise tag, volume and file (in the bell's
    // order), play, and the now-playing text. Cuts off whatever the player had.
    void ring(BellKind kind);

    struct Bell {
        QString melodyField; // OGRENCI_ZIL ...
        QString volumeField; // OGRENCI_SES ...
        QString tag; // ZİL-1 ...
        QString nowPlayingText;
        bool volumeFirst;
    };
    static Bell bell(BellKind kind);
    QString folderFor(BellKind kind) const;
    // The file the bell plays: its folder followed by the chooser's text, untrimmed; empty when the chooser is
    // blank (the bell rings nothing).
    QString addressFor(BellKind kind) const;

    // How long the player takes from the start of a bell's melody to its first sample at the sound
    // output, so the scheduler can start it that much before its second. A player that measures it for
    // the file (a prerolled bell) tells; otherwise the numbers below are used. Measured with GStreamer and
    // PulseAudio: about 180 ms for WAV, a little more for MP3; the very first sound of a fresh player
    // comes later (some 35 ms for WAV, 140 ms for MP3) while its decoders load, so the first bell of each
    // kind of file is started that much earlier still. -1 for a bell without a melody: it rings nothing.
    int startLeadMs(BellKind kind) const;
    static constexpr int WavLeadMs = 180;
    static constexpr int CompressedLeadMs = 185;
    static constexpr int FirstWavExtraMs = 35;
    static constexpr int FirstCompressedExtraMs = 140;

private:
    DataFolder m_folder;
    SettingsModel* m_settings;
    MediaPlayer* m_player;
    SoundState* m_sound;
    StatusTexts* m_status;
    bool m_wavPlayed = false;
    bool m_compressedPlayed = false;
};

} // namespace vd
