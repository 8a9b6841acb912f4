#pragma once

#include "bell_kind.h"
#include "store/data_folder.h"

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

    // How long the player takes from the start of a bell's melody to its first sample at the sound
    // output (measured: about 200 ms for WAV, about 290 ms for compressed files such as MP3), so the
    // scheduler can start it that much before its second.
    int startLeadMs(BellKind kind) const;
    static constexpr int WavLeadMs = 200;
    static constexpr int CompressedLeadMs = 290;

private:
    DataFolder m_folder;
    SettingsModel* m_settings;
    MediaPlayer* m_player;
    SoundState* m_sound;
    StatusTexts* m_status;
};

} // namespace vd
