#pragma once

#include "core/data_folder.h"

#include <QObject>
#include <QString>
#include <functional>

namespace vd {

class SettingsModel;
class MediaPlayer;
class StatusTexts;
class Ceremony;
class SoundLog;
struct SoundState;

// What follows the end of a sound on the main player. The status handler keeps the player status line
// (Label27) and, when the status just left was "Bitti", decideAfter decides by the NowPlaying tag and the
// settings: restart the scheduler, ring the student bell, a fixed announcement after a bell, the next
// music file or break music after an exit bell. A sound stopped by hand never passes "Bitti", so
// nothing follows it. A sound that could not play ("Hata") ends as well: unless a bell's fallback takes
// its place, the rules treat it as an end, so no chain waits for ever on a sound that never plays.
class EndOfSound : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> startScheduler; // "Başlat"
        std::function<void()> ringStudentBell;
        // The sound on the player has just failed; true when something took its place (a bell's fallback).
        std::function<bool()> takeOverFailure;
    };

    EndOfSound(const DataFolder& folder, SettingsModel* settings, MediaPlayer* player, SoundState* sound,
        StatusTexts* status, Ceremony* music, Actions actions, QObject* parent = nullptr);

    // Run on each status change of the player (connect it to MediaPlayer::statusChanged).
    void onStatusChanged();

    // What follows the end of a sound: the scheduler started again, and at most one new sound on the player.
    struct FollowUp {
        enum class Sound { None, StudentBell, FixedAnnouncement, NextMusic, BreakMusic };
        bool restartScheduler = false;
        Sound sound = Sound::None;
        QString announcement; // the fixed announcement's file in Sabitler (Sound::FixedAnnouncement)
        bool operator==(const FollowUp&) const = default;
    };

    // Decides what follows the sound whose status `endedStatus` has just been left: the rules in order, the
    // first one that starts a sound keeps the later ones from acting. Nothing follows a status that is no end.
    // A failed sound counts as ended unless a bell's fallback takes its place, or every file of the music list
    // has failed in a row.
    FollowUp decideAfter(const QString& endedStatus);
    // Does what the decision says: the scheduler first, then the sound.
    void carryOut(const FollowUp& next);

    static inline const QString NoStatus = QStringLiteral(".."); // the status line's design text

    // Fixed announcements are written to the bell log from here on.
    void setSoundLog(SoundLog* log) { m_log = log; }

private:
    bool addressIs(const QString& path) const;
    void playFixedAnnouncement(const QString& file);

    DataFolder m_folder;
    SettingsModel* m_settings;
    MediaPlayer* m_player;
    SoundState* m_sound;
    StatusTexts* m_status;
    Ceremony* m_music;
    Actions m_actions;
    SoundLog* m_log = nullptr;
    int m_musicFailures = 0; // music files in a row that could not play
};

} // namespace vd
