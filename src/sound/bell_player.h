#pragma once

#include "core/bell_kind.h"
#include "core/data_folder.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

namespace vd {

class Clock;
class SettingsModel;
class MediaPlayer;
class StatusTexts;
class SoundLog;
struct SoundState;

// The student, teacher and exit bell actions on the main player. A bell whose chosen melody cannot be
// played rings the installed default tone of its kind instead, and when that cannot play either, the
// tone the program makes itself; the now-playing text and the bell log say which one rang.
class BellPlayer {
public:
    BellPlayer(
        const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound, StatusTexts* status);

    // Every bell is written to the log from here on.
    void setSoundLog(SoundLog* log) { m_log = log; }
    // The clock a bell rung ahead of its second is measured on: its now-playing text comes on the second.
    void setClock(const Clock* clock) { m_clock = clock; }

    // A bell rung ahead of its second that has not been heard yet is stopped, to its last sample, and
    // logged as not rung for `reason`; its now-playing text never comes. False when no such bell is waiting.
    bool cancelPending(const QString& reason);

    // Rings one bell: nothing when its chooser is blank; otherwise tag, volume and file (in the bell's
    // order), play, and the now-playing text. Cuts off whatever the player had. `second` and `lesson`
    // name the timetable's bell for the log (invalid and 0 for a bell rung by hand).
    void ring(BellKind kind, const QDateTime& second = {}, int lesson = 0);

    // The sound on the player has just failed. When it was a bell's melody or its default tone, the next
    // sound of the bell's fallback starts and this returns true; otherwise nothing happens.
    bool takeOverFailure();
    // The timetable's bell of `second` and row `lesson` could not ring (`reason`): its line in the log says
    // so, with the melody it would have played. Nothing for a bell without a melody: it rings nothing.
    void missed(BellKind kind, const QDateTime& second, int lesson, const QString& reason);

    enum class Stage { Chosen, DefaultTone, GeneratedTone };
    Stage stage() const { return m_stage; } // of the bell rung last

    struct Bell {
        QString melodyField; // OGRENCI_ZIL ...
        QString volumeField; // OGRENCI_SES ...
        QString tag; // ZİL-1 ...
        QString nowPlayingText;
        bool volumeFirst;
    };
    static Bell bell(BellKind kind);
    QString folderFor(BellKind kind) const;
    // The file the bell plays: its folder followed by the chooser's text, untrimmed (the default tone or the
    // made one's address when that melody cannot play); empty when the chooser is blank (it rings nothing).
    QString addressFor(BellKind kind) const;
    // The default tone an installation lays into each bell's folder.
    static QString defaultMelody(BellKind kind);
    static QString nowPlayingText(BellKind kind, Stage stage);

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
    void play(const QString& address);
    bool startStage(Stage stage, const QString& reason);
    void showNowPlaying(const QString& text);
    int playedVolume(int volume) const;

    DataFolder m_folder;
    SettingsModel* m_settings;
    MediaPlayer* m_player;
    SoundState* m_sound;
    StatusTexts* m_status;
    SoundLog* m_log = nullptr;
    bool m_wavPlayed = false;
    bool m_compressedPlayed = false;
    // The bell being rung.
    BellKind m_kind = BellKind::Student;
    Stage m_stage = Stage::Chosen;
    QString m_chosenAddress;
    QString m_playing; // the address given to the player for the current stage; empty when none
    const Clock* m_clock = nullptr;
    QDateTime m_second; // the bell's second when it was rung ahead of it
    QTimer m_nowPlayingTimer; // brings the now-playing text on the bell's second
    QString m_pendingText;
};

} // namespace vd
