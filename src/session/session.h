#pragma once

#include "core/alarm_kind.h"
#include "core/bell_kind.h"
#include "core/data_folder.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

namespace vd {

class Alarm;
class AmplifierAutomation;
struct UpcomingBell;
struct DueBell;
class AmplifierRelay;
class BellChannel;
class BellOutput;
class BellThread;
class PrerollPlayer;
class BellLog;
class BellPlayer;
class BellWatch;
class Calendar;
class CalendarEditor;
class ClockSync;
class DayLoader;
class SoundLog;
class SoundOutputProbe;
class WarningList;
class WeekWatch;
class Ceremony;
class Clock;
class Database;
class EndOfSound;
class InstallationSettings;
class MediaPlayer;
class OsShell;
class QtSerialLine;
class Scheduler;
class SessionUi;
class SchoolDayView;
class SettingsModel;
class StatusTexts;
class StoreHealth;
class TickRunner;
class TodaySchedule;
class Transfer;
class UpdateCheck;
struct SoundState;

// Services a session uses from outside; any left empty gets the real one.
struct SessionOptions {
    DataFolder folder;
    Clock* clock = nullptr; // its now() is read on the bell thread too: safe to call from any thread
    OsShell* shell = nullptr;
    MediaPlayer* player = nullptr; // WinMedPlay1
    MediaPlayer* alarmPlayer = nullptr; // the alarms' own player
    // Found before the session: why changes will most likely not be kept (the lock file could not be made).
    QString storeProblem;
};

// The running program without its windows: the database and the settings record, the status texts,
// today's timetable, the scheduler and what each tick leads to (status texts, bells, the shutdown), the main
// player with its bells, ceremony and end-of-sound rules, the amplifier relay, the installation values and
// the update flow. The control window shows its state and forwards the operator's actions to it.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(const SessionOptions& options, QObject* parent = nullptr);
    ~Session() override;

    // Reads the settings record. The window binds its controls before, so they show the stored values; the
    // ceremony's option rules and the end-of-sound rules are wired after, so they follow edits only.
    void loadSettings();

    // What the windows and the web view borrow. The session owns each of these for its whole life: a QObject
    // service is a child of the session, anything else a std::unique_ptr member (the update transfer lives
    // only while a check runs). A pointer never means ownership and is null only where its comment says so.
    const DataFolder& folder() const { return m_ctx.folder; }
    Database& database() const { return *m_db; }
    SettingsModel* settings() const { return m_settings; }
    StatusTexts* status() const { return m_status; }
    // The school day as the windows show it (next bell, today's bells, warnings, what plays), read only.
    SchoolDayView* schoolDay() const { return m_schoolDay; }
    Scheduler* scheduler() const { return m_scheduler; }
    TodaySchedule* today() const { return m_today.get(); }
    MediaPlayer* player() const { return m_ctx.player; }
    SoundState* sound() const { return m_sound.get(); }
    Clock* clock() const { return m_ctx.clock; }
    OsShell* shell() const { return m_ctx.shell; }
    InstallationSettings* installation() const { return m_installation.get(); }
    Ceremony* ceremony() const { return m_ceremony; } // after loadSettings()
    BellPlayer* bellPlayer() const { return m_bellPlayer.get(); } // its start leads (tests look at them)
    AmplifierRelay& relay() const { return *m_relay; }
    // The school's holidays and special days; today's table is chosen through it.
    Calendar& calendar() const { return *m_calendar; }
    // The calendar window's edits (each checked and stored, with its reason when refused).
    CalendarEditor& calendarEditor() const { return *m_calendarEditor; }
    // Whether edits are being kept: every store of the settings record and of a timetable cell reports here.
    StoreHealth* storeHealth() const { return m_storeHealth; }

    // The daily copy of Settings.mdb after midnight: checked once a minute, made once a date.
    void backupIfNewDay();
    // What the calendar means for the log and the band: a holiday's day gets one line in the bell log, and a
    // special day today or tomorrow with an empty table a warning. At each load of the day, after a calendar
    // edit and once a minute.
    void noteCalendar();
    QString lastBackupError() const { return m_backupError; }
    // "Geri Yükle": the daily copy `backup` replaces the current settings and timetables in the open database
    // (the current file kept beside it as Settings.mdb.eski-<date-time>, named in *keptAs); the settings record,
    // the calendar and today's bells are read again at once, without a restart. False, with the Turkish reason
    // in *error, when nothing was changed.
    bool restoreBackup(const QString& backup, QString* keptAs, QString* error);
    // The bells' own channel beside the main player (null when the main player was given from outside).
    PrerollPlayer* prerollPlayer() const { return m_preroll; }
    // "Otomatik Anfi Aç/Kapa": kept as an installation value; the relay strip's port choice says which port.
    AmplifierAutomation* amplifierAutomation() const { return m_amplifier; }
    bool amplifierAutomatic() const;
    void setAmplifierAutomatic(bool on);
    void setRelayChoice(std::function<QString()> choice) { m_relayChoice = std::move(choice); }
    // With "Otomatik Anfi Aç/Kapa" ticked the port choice is kept too ([Amplifier] Port) and chosen at the next
    // start; the band says when the automation has no port it can use.
    QString amplifierPort() const;
    void setAmplifierPort(const QString& choice);
    static inline const QString AmplifierWarningKey = QStringLiteral("amplifier-auto");
    static constexpr int LateLinesRetryMs = 5000; // how often bell-log lines the disk refused are tried again
    static inline const QString NoAmplifierPortText = QStringLiteral("Otomatik anfi: port seçilmemiş");
    // What the status band warns of ahead of time, and the day files of what rang.
    WarningList* warnings() const { return m_warnings; }
    BellLog& bellLog() const { return *m_bellLog; }
    DayLoader* dayLoader() const { return m_dayLoader; }
    // The coming week: the band's next-bell line ("Sonraki zil: ...") and the warnings ahead.
    WeekWatch* weekWatch() const { return m_weekWatch; }
    // The relay was switched, or its port went away while open.
    void relaySwitched();

    // The emergency and drill alarms. The control window's alarm window and the web view start and end one here,
    // naming who did it (Alarm::ThisComputer, "bu bilgisayar", or the web account's name). While one sounds, no
    // bell, music or ceremony sound starts (each bell due is logged as not rung), and the amplifier stays on.
    Alarm* alarm() const { return m_alarm; }
    bool startAlarm(AlarmKind kind, const QString& who);
    void endAlarm(const QString& who);
    bool alarmActive() const;

    // Message boxes, questions and the end of the program go through the window that sets itself here.
    void setUi(SessionUi* ui) { m_ui = ui; }

    // (Re)loads today's slots from the day table the calendar gives today (its weekday's, a special
    // day's, or none on a holiday).
    void reloadToday();
    // After an edit of the calendar: today's plan is read anew; the scheduler stays as it was.
    void calendarChanged();
    void startAction(); // "Başlat"
    void stopAction(); // "Durdur"
    // The student, teacher and exit bell actions (ButtonOffice29..31, the tick, the end-of-sound rules).
    void ringBell(BellKind kind);

    // "Anlık Bilgi " (Check14): the display screen's information line shows the current status (true) or the
    // message text. Not stored; on at every start.
    void setInstantInfo(bool on) { m_instantInfo = on; }
    bool instantInfo() const { return m_instantInfo; }

    // "Yeni Sürüm varmı?": the update check on the installation's server, its boxes on the window.
    // While a check runs, a second press cancels it: its transfer stops at once and what arrived is deleted.
    void checkForUpdate();
    void cancelUpdate();
    bool updateRunning() const { return m_updateCheck != nullptr; }
    // True while the update server's transfer component has no request in progress.
    bool updateTransferIdle() const;

    // The orderly end: stores the settings record; true once it has been stored.
    bool storeOnExit();
    // Before the exit question: an edit the file refused is tried once more; what is still not kept is said
    // in the returned line (empty when everything is kept).
    QString exitNote();
    bool settingsStoredOnExit() const { return m_storedOnExit; }

    static inline const QString ShutdownFailedMessage
        = QStringLiteral("Bilgisayar kapatılamadı.\n%1\nProğram çalışmaya devam ediyor.");

Q_SIGNALS:
    void tickApplied(); // after each tick has written its texts (tests and benches wait on it)
    void shutdownRefused(const QString& reason); // the shutdown command failed; the user is told
    void relayStateChanged(); // the relay's port opened, closed or went away
    // An edit of the settings or of a timetable cell has just been stored ("Kaydedildi 10:42:05").
    void editStored(const QDateTime& at);
    // A backup has been restored: whatever shows the database reads it again.
    void databaseRestored();
    void updateRunningChanged(bool running); // an update check began or ended ("İptal" while it runs)
    void updateProgress(qint64 received); // bytes of the running download so far

private:
    void wireScheduler();
    void wireWarnings();
    void onTick();
    void onUpcomingBell(const std::optional<UpcomingBell>& next);
    // A due bell the bell thread has started by itself is armed again, so ringing it takes it over; false
    // when the thread did not start it.
    bool takeOverFromBellThread(const DueBell& bell);
    void noteLoggedBells(const QDate& day);
    void shutdownFailed(const QString& reason);
    QString relayChoice() const;
    void noteRelayChoice(); // what relayChoiceForAutomation() gives on the relay's thread
    QString relayChoiceForAutomation() const;
    void noteAmplifierPort(); // the band's line on the automation's port
    QHash<QString, QString> settingsValues() const;
    void wireAlarm(MediaPlayer* alarmPlayer);
    // True when an alarm sounds: the bell is not rung and the log says why.
    bool heldBackByAlarm(BellKind kind, const QDateTime& second, int lesson);

    // The outside world as SessionOptions gave it or the session made it (m_ownClock, m_ownShell, m_preroll).
    struct Surroundings {
        DataFolder folder;
        Clock* clock = nullptr;
        OsShell* shell = nullptr;
        MediaPlayer* player = nullptr; // WinMedPlay1
    };
    Surroundings m_ctx;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<InstallationSettings> m_installation;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<OsShell> m_ownShell;
    SettingsModel* m_settings = nullptr;
    StatusTexts* m_status = nullptr;
    Scheduler* m_scheduler = nullptr;
    std::unique_ptr<TodaySchedule> m_today;
    std::unique_ptr<Calendar> m_calendar;
    std::unique_ptr<CalendarEditor> m_calendarEditor;
    std::unique_ptr<SoundState> m_sound;
    std::unique_ptr<BellPlayer> m_bellPlayer;
    std::unique_ptr<TickRunner> m_tickRunner;
    Ceremony* m_ceremony = nullptr;
    EndOfSound* m_endOfSound = nullptr;
    QtSerialLine* m_serialLine = nullptr;
    std::unique_ptr<AmplifierRelay> m_relay; // refers to m_serialLine, so it goes first
    BellOutput* m_bellChannel = nullptr;
    BellThread* m_bellThread = nullptr; // the bell channel on a thread of its own (real sound)
    PrerollPlayer* m_preroll = nullptr;
    AmplifierAutomation* m_amplifier = nullptr;
    std::function<QString()> m_relayChoice;
    std::unique_ptr<QThread> m_relayThread; // the relay, its port and the automation, with real sound
    mutable QMutex m_relayChoiceLock;
    QString m_relayChoiceNow;
    std::unique_ptr<Transfer> m_transfer; // only while an update check runs
    UpdateCheck* m_updateCheck = nullptr; // the running one, for its cancel
    WarningList* m_warnings = nullptr;
    std::unique_ptr<BellLog> m_bellLog;
    SoundLog* m_soundLog = nullptr;
    DayLoader* m_dayLoader = nullptr;
    BellWatch* m_bellWatch = nullptr;
    WeekWatch* m_weekWatch = nullptr;
    QHash<QString, QString> m_storedValues; // the settings record as last loaded or stored
    SoundOutputProbe* m_soundProbe = nullptr;
    Alarm* m_alarm = nullptr;
    ClockSync* m_clockSync = nullptr;
    SessionUi* m_ui = nullptr;
    StoreHealth* m_storeHealth = nullptr;
    SchoolDayView* m_schoolDay = nullptr;
    QDate m_backupDate; // the date whose copy was made (at start, before the session)
    QString m_backupError;
    bool m_instantInfo = true;
    bool m_storedOnExit = false;
    bool m_loggedBellsNoted = false; // today's log was read for the bells it names
};

} // namespace vd
