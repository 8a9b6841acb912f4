#pragma once

#include "core/data_folder.h"

namespace vd {

class Database;
class SettingsModel;
class StatusTexts;
class MediaPlayer;
class Scheduler;
class TodaySchedule;
class OsShell;
class Clock;
class InstallationSettings;
struct SoundState;
class StoreHealth;

// What the session lends to the control window, its pages and the secondary windows. The session owns every
// one of these and outlives the windows; nothing here is owned or deleted by a window.
struct WindowContext {
    DataFolder folder;
    Database* db = nullptr; // the session's connection
    SettingsModel* settings = nullptr; // GENEL
    StatusTexts* status = nullptr;
    MediaPlayer* player = nullptr; // WinMedPlay1
    Scheduler* scheduler = nullptr;
    TodaySchedule* today = nullptr;
    OsShell* shell = nullptr;
    Clock* clock = nullptr;
    InstallationSettings* installation = nullptr;
    SoundState* sound = nullptr; // NowPlaying and BreakMusic
    StoreHealth* storeHealth = nullptr; // whether edits are being kept
};

} // namespace vd
