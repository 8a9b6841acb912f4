#pragma once

#include "music_list_stub.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/media_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"

namespace vd::test {

// The sound logic as the session wires it, on the program's database in a temporary data folder: the bell
// player, the ceremony with a music list, and the end-of-sound rules following the player's status. `Player`
// is the FakePlayer or the real QtMediaPlayer. A test's own rig derives from it and adds what it needs (a
// bell log, a recorder, settings).
template <typename Player> struct SoundRig {
    TestDataFolder data;
    Database db { data.folder().database() };
    SettingsModel settings;
    StatusTexts status;
    Player player;
    SoundState sound;
    MusicListStub list;
    bool running = true; // the scheduler, as the ceremony's stop and the rules' start leave it
    int bellsRung = 0; // the student bells the end-of-sound rules rang
    bool takeOverFailures = false; // a failed bell sound moves on to its fallback (the session's rule)
    BellPlayer bells { data.folder(), &settings, &player, &sound, &status };
    Ceremony ceremony { data.folder(), &settings, &player, &sound, [this] { running = false; } };
    EndOfSound endOfSound { data.folder(), &settings, &player, &sound, &status, &ceremony,
        EndOfSound::Actions { [this] { running = true; },
            [this] {
                ++bellsRung;
                bells.ring(BellKind::Student);
            },
            [this] { return takeOverFailures && bells.takeOverFailure(); } } };

    // The rules follow the player from the start, unless a derived rig has others that must hear each status
    // before them (the sound log, as in the session): it calls followPlayer() once they are made.
    enum class Rules { FollowNow, FollowLater };
    explicit SoundRig(Rules rules = Rules::FollowNow)
    {
        settings.load(db);
        ceremony.setMusicList(&list);
        if (rules == Rules::FollowNow)
            followPlayer();
    }
    void followPlayer()
    {
        QObject::connect(&player, &MediaPlayer::statusChanged, &endOfSound, &EndOfSound::onStatusChanged);
    }
    QString path(const QString& relative) const { return data.path(relative); }
};

} // namespace vd::test
