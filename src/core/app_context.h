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

// What the control window owns and lends to its pages and helpers. Nothing here is owned by the context.
struct AppContext {
    DataFolder folder;
    Database* db = nullptr; // the control window's own connection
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
