#include "session/session.h"

#include "core/clock.h"
#include "core/installation_settings.h"
#include "core/logging.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "os/clock_sync.h"
#include "os/os_shell.h"
#include "schedule/bell_check.h"
#include "schedule/bell_watch.h"
#include "schedule/calendar.h"
#include "schedule/calendar_editor.h"
#include "schedule/day_loader.h"
#include "schedule/scheduler.h"
#include "schedule/tick_runner.h"
#include "schedule/today_schedule.h"
#include "schedule/week_watch.h"
#include "session/school_day_view.h"
#include "session/session_ui.h"
#include "sound/alarm.h"
#include "sound/alarm_signal.h"
#include "sound/amplifier_automation.h"
#include "sound/amplifier_relay.h"
#include "sound/bell_channel.h"
#include "sound/bell_log.h"
#include "sound/bell_player.h"
#include "sound/bell_thread.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/melody_check.h"
#include "sound/preroll_player.h"
#include "sound/qt_media_player.h"
#include "sound/qt_serial_line.h"
#include "sound/sound_log.h"
#include "sound/sound_output_probe.h"
#include "sound/sound_state.h"
#include "store/daily_backup.h"
#include "store/database.h"
#include "store/fields.h"
#include "store/settings_model.h"
#include "store/store_health.h"
#include "update/ftp_transfer.h"
#include "update/update_check.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <ctime>

namespace vd {

namespace {

// The update check's boxes on the session's window; the end it asks for waits until the check has returned,
// so its transfer is gone before the program ends.
class DeferredEndUi : public UpdateUi {
public:
    explicit DeferredEndUi(SessionUi* ui)
        : m_ui(ui)
    {
    }
    void setBusyPointer(bool busy) override
    {
        if (m_ui)
            m_ui->setBusyPointer(busy);
    }
    void showMessage(const QString& text, const QString& title) override
    {
        if (m_ui)
            m_ui->showMessage(text, title);
    }
    bool askYesNo(const QString& text, const QString& title) override { return m_ui && m_ui->askYesNo(text, title); }
    void endProgram() override { endRequested = true; }

    bool endRequested = false;

private:
    SessionUi* m_ui;
};

} // namespace

Session::Session(const SessionOptions& options, QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("Session"));
    m_ctx.folder = options.folder;
    m_db = std::make_unique<Database>(options.folder.database());
    m_installation = std::make_unique<InstallationSettings>(options.folder.iniFile());
    if (options.clock) {
        m_ctx.clock = options.clock;
    } else {
        m_ownClock = std::make_unique<SystemClock>();
        m_ctx.clock = m_ownClock.get();
    }
    if (options.shell) {
        m_ctx.shell = options.shell;
    } else {
        m_ownShell = std::make_unique<SystemShell>();
        m_ctx.shell = m_ownShell.get();
    }
    if (options.player) {
        m_ctx.player = options.player;
    } else {
        // The bells play on a channel of their own, prerolled a few seconds ahead; the rest on the main player.
        // The channel runs on a thread of its own: a busy window neither delays nor silences a bell.
        m_bellThread = new BellThread(m_ctx.clock, this);
        m_bellChannel = m_bellThread;
        m_preroll = new PrerollPlayer(new QtMediaPlayer(this), m_bellChannel, m_ctx.clock, this);
        m_ctx.player = m_preroll;
        QMetaObject::invokeMethod(
            this, [this] { m_bellChannel->warmUp(); }, Qt::QueuedConnection);
    }
    m_settings = new SettingsModel(this);
    m_status = new StatusTexts(this);
    m_scheduler = new Scheduler(m_status, this);
    m_today = std::make_unique<TodaySchedule>();
    // An older database gets the calendar's tables at its first start; without them every day is a weekday.
    m_calendar = std::make_unique<Calendar>();
    Calendar::ensureTables(*m_db);
    m_calendar->load(*m_db);
    m_calendarEditor = std::make_unique<CalendarEditor>(*m_db, *m_calendar);
    m_sound = std::make_unique<SoundState>();
    m_storeHealth = new StoreHealth(this);
    if (!options.storeProblem.isEmpty())
        m_storeHealth->setStartProblem(options.storeProblem);
    connect(m_settings, &SettingsModel::storeFailed, m_storeHealth, [this](const StoreError& e) {
        qCInfo(lcStore).noquote() << "settings not stored:" << e.file << e.reason();
        m_storeHealth->failed(StoreHealth::Target::Settings, e);
    });
    connect(m_settings, &SettingsModel::stored, m_storeHealth,
        [this] { m_storeHealth->succeeded(StoreHealth::Target::Settings); });

    m_bellPlayer = std::make_unique<BellPlayer>(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status);
    m_warnings = new WarningList(this);
    m_bellLog = std::make_unique<BellLog>(m_ctx.folder);
    m_bellLog->removeOlderThanAYear(m_ctx.clock->now().date());
    m_soundLog = new SoundLog(m_ctx.player, m_bellLog.get(), m_ctx.clock, this);
    m_bellPlayer->setSoundLog(m_soundLog);
    m_bellPlayer->setClock(m_ctx.clock);
    m_dayLoader = new DayLoader(m_ctx.folder.database(), m_today.get(), m_ctx.clock, m_calendar.get(), this);
    m_bellWatch = new BellWatch(m_ctx.folder, m_settings, m_today.get(), m_ctx.clock, m_warnings, this);
    m_weekWatch
        = new WeekWatch(m_ctx.folder.database(), *m_calendar, m_today.get(), m_settings, m_ctx.clock, m_warnings, this);
    m_bellWatch->setMelodyCheck([folder = m_ctx.folder](const QString& path) {
        if (path.isEmpty())
            return MelodyCheck::text(MelodyCheck::Problem::NotChosen);
        // The melody's name is what follows its bell folder: a name pointing out of that folder is refused.
        for (const BellKindInfo& b : bellKinds()) {
            const QString bellFolder = folder.path(b.folder);
            if (path.startsWith(bellFolder))
                return MelodyCheck::text(MelodyCheck::checkIn(bellFolder, path.mid(bellFolder.size())));
        }
        return MelodyCheck::text(MelodyCheck::check(path));
    });
    InstallationSettings* installation = m_installation.get();
    // With real sound the relay, its port and the automation run on a thread of their own, as the bells do:
    // the amplifier is switched on its lead before a bell while the window is busy.
    const bool relayThread = m_bellThread != nullptr;
    m_serialLine = new QtSerialLine(relayThread ? nullptr : this);
    m_relay = std::make_unique<AmplifierRelay>(
        *m_serialLine, [installation](int n) { return installation->serialDevice(n); });
    AmplifierAutomation::Relay automatic;
    // The bells page shows the relay's state whoever switched it; the band and the page are the window's, so
    // what happened is told there.
    automatic.switchOn = [this] {
        const QString choice = relayChoiceForAutomation();
        m_relay->switchOn(choice);
        const bool on = m_relay->isOn();
        const QString error = m_relay->lastError();
        QMetaObject::invokeMethod(
            this,
            [this, on, choice, error] {
                if (on) {
                    m_warnings->clear(WarningList::Relay); // the port is back
                    m_warnings->clear(AmplifierWarningKey);
                } else if (AmplifierRelay::portNumber(choice) == 0) {
                    m_warnings->set(AmplifierWarningKey, NoAmplifierPortText);
                } else if (!error.isEmpty()) {
                    m_warnings->set(AmplifierWarningKey, QStringLiteral("Otomatik anfi: %1").arg(error));
                }
                Q_EMIT relayStateChanged();
            },
            Qt::AutoConnection);
    };
    automatic.switchOff = [this] {
        m_relay->switchOff(relayChoiceForAutomation());
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT relayStateChanged(); }, Qt::AutoConnection);
    };
    automatic.isOn = [this] { return m_relay->isOn(); };
    if (relayThread) {
        m_relayThread = std::make_unique<QThread>();
        m_relayThread->setObjectName(QStringLiteral("vd relay"));
        m_serialLine->moveToThread(m_relayThread.get());
        m_relay->runOnThreadOf(m_serialLine);
        // The automation follows the main player through the status it is told, not by reading the player.
        m_amplifier = new AmplifierAutomation(nullptr, automatic, m_ctx.clock);
        m_amplifier->playerStatus(m_ctx.player->statusText());
        m_amplifier->moveToThread(m_relayThread.get());
        connect(m_ctx.player, &MediaPlayer::statusChanged, this, [this] {
            AmplifierAutomation* automation = m_amplifier;
            const QString status = m_ctx.player->statusText();
            QMetaObject::invokeMethod(
                automation, [automation, status] { automation->playerStatus(status); }, Qt::QueuedConnection);
        });
        m_relayThread->start(QThread::HighPriority);
    } else {
        m_amplifier = new AmplifierAutomation(m_ctx.player, automatic, m_ctx.clock, this);
    }
    m_amplifier->setOnLeadMs(installation->amplifierOnLeadMs());
    m_amplifier->setOffDelayMs(installation->amplifierOffDelayMs());
    m_amplifier->setEnabled(installation->amplifierAutomatic());
    noteRelayChoice();

    connect(m_scheduler, &Scheduler::tick, this, &Session::onTick);
    wireScheduler();

    // The copy of the first start of a day is made before the session; the next one after midnight, whether
    // the bells run or not.
    m_backupDate = m_ctx.clock->now().date();
    auto* backupTimer = new QTimer(this);
    backupTimer->setInterval(60 * 1000);
    connect(backupTimer, &QTimer::timeout, this, &Session::backupIfNewDay);
    connect(backupTimer, &QTimer::timeout, this, &Session::noteCalendar);
    backupTimer->start();
    wireWarnings();

    m_schoolDay = new SchoolDayView({ m_status, m_today.get(), m_warnings, m_bellLog.get(), m_scheduler }, this);
    connect(m_soundLog, &SoundLog::written, m_schoolDay, &SchoolDayView::refresh);
    connect(m_dayLoader, &DayLoader::loaded, m_schoolDay, &SchoolDayView::refresh);
    // The alarms' player is made at start when the program plays real sound, so an alarm is heard at once.
    wireAlarm(options.alarmPlayer ? options.alarmPlayer : options.player ? nullptr : new QtMediaPlayer(this));
    // The signals' files are made once the window is up, not when an alarm is pressed.
    if (!options.player)
        QTimer::singleShot(1000, this, [this] {
            for (const AlarmKind kind : alarm_kind::All)
                AlarmSignal::file(kind);
            m_alarm->warmUp();
        });
}

void Session::wireAlarm(MediaPlayer* alarmPlayer)
{
    m_alarm = new Alarm(m_ctx.folder, m_bellLog.get(), m_ctx.clock, this);
    m_alarm->setPlayer(alarmPlayer);
    InstallationSettings* installation = m_installation.get();
    m_alarm->setMelodyChoice([installation](AlarmKind kind) { return installation->alarmMelody(kind); });
    m_alarm->setOutputCheck([this] { return m_soundProbe->isAvailable(); });
    connect(m_soundProbe, &SoundOutputProbe::availabilityChanged, m_alarm, &Alarm::outputChanged);
    connect(m_alarm, &Alarm::logFailed, this,
        [this](const QString& reason) { m_warnings->set(WarningList::BellLogWrite, reason); });
    connect(m_alarm, &Alarm::started, this, [this] {
        // Whatever played (a bell, music, a ceremony sound) stops; the amplifier goes on and stays on.
        if (m_bellThread)
            m_bellThread->setHeldBack(true); // nor does the bell thread start one by itself
        m_ctx.player->stop();
        m_status->setText(StatusTexts::NowPlaying, QString());
        m_amplifier->holdOn();
        if (!m_relay->lastError().isEmpty())
            m_warnings->set(WarningList::Relay, m_relay->lastError());
        Q_EMIT relayStateChanged();
    });
    connect(m_alarm, &Alarm::ended, this, [this] {
        if (m_bellThread)
            m_bellThread->setHeldBack(false);
        m_amplifier->release();
        Q_EMIT relayStateChanged();
    });
    connect(m_alarm, &Alarm::changed, this, [this] { m_status->setText(StatusTexts::Alarm, m_alarm->bannerText()); });
    // Anything else that still reaches the main player while an alarm sounds (the player strip's own buttons)
    // is stopped before it is heard: the first sample comes some 200 ms after the start.
    connect(m_ctx.player, &MediaPlayer::statusChanged, this, [this] {
        if (!m_alarm->isActive())
            return;
        const QString status = m_ctx.player->statusText();
        if (status != QtMediaPlayer::Loading && status != QtMediaPlayer::Playing)
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QString now = m_ctx.player->statusText();
                if (m_alarm->isActive() && (now == QtMediaPlayer::Loading || now == QtMediaPlayer::Playing))
                    m_ctx.player->stop();
            },
            Qt::QueuedConnection);
    });
}

bool Session::alarmActive() const
{
    return m_alarm->isActive();
}

bool Session::startAlarm(AlarmKind kind, const QString& who)
{
    // Read at each start, so an edited VenrokDorvanta.ini counts without a restart.
    if (!m_alarm->player())
        m_alarm->setPlayer(new QtMediaPlayer(this));
    m_alarm->setVolume(m_installation->alarmVolume());
    m_alarm->setMaxDurationMs(m_installation->alarmMaxMs());
    return m_alarm->start(kind, who);
}

void Session::endAlarm(const QString& who)
{
    m_alarm->end(who);
}

bool Session::heldBackByAlarm(BellKind kind, const QDateTime& second, int lesson)
{
    if (!m_alarm->isActive())
        return false;
    const QString address = m_bellPlayer->addressFor(kind);
    if (address.isEmpty())
        return true; // a bell without a melody rings nothing anyway
    BellLog::Entry e;
    e.scheduled = second;
    e.started = m_ctx.clock->now();
    e.kind = BellLog::bellKind(kind);
    e.lesson = lesson;
    e.file = address;
    e.volume = m_settings->number(BellPlayer::bell(kind).volumeField);
    e.outcome = BellLog::Outcome::Failed;
    e.reason = Alarm::BellHeldBackReason;
    const bool stored = m_bellLog->write(e);
    m_warnings->set(WarningList::BellLogWrite, stored ? QString() : m_bellLog->lastError());
    m_schoolDay->refresh(); // today's bells show it as not rung
    const QString when = (second.isValid() ? second : e.started).toString(QStringLiteral("HH:mm"));
    m_warnings->set(WarningList::BellFailed,
        QStringLiteral("%1 %2 çalmadı: %3").arg(when, BellLog::kindText(e.kind), Alarm::BellHeldBackReason));
    return true;
}

void Session::backupIfNewDay()
{
    const QDate today = m_ctx.clock->now().date();
    if (today == m_backupDate)
        return;
    m_backupDate = today; // once a date, also when it fails: the next try is the next midnight
    DailyBackup backups(m_ctx.folder);
    if (backups.ensure(today)) {
        m_backupError.clear();
        return;
    }
    m_backupError = backups.lastError();
    qCWarning(lcStore).noquote() << m_backupError;
}

QHash<QString, QString> Session::settingsValues() const
{
    QHash<QString, QString> out;
    for (const QString& f : m_settings->fields())
        out.insert(f, m_settings->text(f));
    return out;
}

bool Session::restoreBackup(const QString& backup, QString* keptAs, QString* error)
{
    // What the window holds goes into the file first, so the copy of the current file keeps it.
    m_settings->store();
    DailyBackup backups(m_ctx.folder);
    if (!backups.restoreInto(*m_db, backup, m_ctx.clock->now(), keptAs)) {
        if (error)
            *error = backups.lastError();
        return false;
    }
    m_settings->load(*m_db);
    m_storedValues = settingsValues();
    Calendar::ensureTables(*m_db);
    m_calendar->load(*m_db);
    reloadToday();
    noteCalendar();
    m_weekWatch->refreshSoon();
    Q_EMIT databaseRestored();
    return true;
}

void Session::wireWarnings()
{
    m_bellWatch->setSchedulerRunning([this] { return m_scheduler->isRunning(); });
    m_weekWatch->setSchedulerRunning([this] { return m_scheduler->isRunning(); });
    m_weekWatch->setTodayNext([this]() -> std::optional<UpcomingBell> {
        if (!m_schoolDay || !m_schoolDay->nextBell())
            return std::nullopt;
        const NextBell& next = *m_schoolDay->nextBell();
        return UpcomingBell { next.at, next.kind };
    });
    connect(m_scheduler, &Scheduler::runningChanged, m_weekWatch, &WeekWatch::follow);
    connect(m_scheduler, &Scheduler::tick, m_weekWatch, &WeekWatch::follow);
    connect(m_dayLoader, &DayLoader::loaded, m_weekWatch, &WeekWatch::refreshSoon);
    // Every stored edit: another day's timetable too is part of the coming week.
    connect(m_storeHealth, &StoreHealth::kept, this, [this](StoreHealth::Target target) {
        if (target == StoreHealth::Target::Timetable) {
            m_weekWatch->refreshSoon();
        } else {
            // The record is written whole at every store: only one that holds a changed value was an edit (not
            // a box left without one, nor a chooser refilled and set back).
            QHash<QString, QString> values = settingsValues();
            if (values == m_storedValues)
                return;
            m_storedValues = std::move(values);
        }
        Q_EMIT editStored(m_ctx.clock->now());
    });
    connect(m_scheduler, &Scheduler::runningChanged, m_bellWatch, &BellWatch::checkSoon);
    connect(m_dayLoader, &DayLoader::loaded, m_bellWatch, &BellWatch::checkSoon);
    connect(m_dayLoader, &DayLoader::loaded, this, &Session::noteCalendar);
    connect(m_dayLoader, &DayLoader::failingChanged, this, [this](bool failing) {
        m_warnings->set(WarningList::TimetableLoad, failing ? DayLoader::FailingText : QString());
    });
    // A bell that rang nothing is named until the next bell rings.
    connect(m_soundLog, &SoundLog::written, this, [this](const BellLog::Entry& e, bool stored) {
        m_warnings->set(WarningList::BellLogWrite, stored ? QString() : m_bellLog->lastError());
        qCInfo(lcSound).noquote() << BellLog::kindText(e.kind) << e.lesson << e.file << BellLog::outcomeText(e.outcome)
                                  << e.reason;
        if (!BellLog::bellOf(e.kind))
            return;
        if (e.outcome != BellLog::Outcome::Failed) {
            m_warnings->clear(WarningList::BellFailed);
            return;
        }
        const QString when = (e.scheduled.isValid() ? e.scheduled : e.started).toString(QStringLiteral("HH:mm"));
        m_warnings->set(WarningList::BellFailed,
            QStringLiteral("%1 %2 çalmadı: %3").arg(when, BellLog::kindText(e.kind), e.reason));
    });
    // Lines the disk refused are kept and written as soon as it takes them again.
    auto* lateLines = new QTimer(this);
    lateLines->setInterval(LateLinesRetryMs);
    connect(lateLines, &QTimer::timeout, this, [this] {
        if (m_bellLog->pendingCount() > 0 && m_bellLog->flushPending())
            m_warnings->clear(WarningList::BellLogWrite);
    });
    lateLines->start();
    m_soundProbe = new SoundOutputProbe(this);
    m_soundLog->setOutputCheck([this] { return m_soundProbe->isAvailable(); });
    connect(m_soundProbe, &SoundOutputProbe::availabilityChanged, this, [this](bool available) {
        m_warnings->set(WarningList::SoundOutput, available ? QString() : SoundOutputProbe::MissingText);
    });
    m_soundProbe->start();
    m_clockSync = new ClockSync(this);
    connect(m_clockSync, &ClockSync::stateChanged, this, [this](ClockSync::State state) {
        m_warnings->set(WarningList::ClockSync,
            state == ClockSync::State::NotSynchronised ? ClockSync::NotSynchronisedText : QString());
    });
    m_clockSync->start();
    noteAmplifierPort();
    connect(m_serialLine, &QtSerialLine::lost, this, [this] {
        qCInfo(lcSound).noquote() << "amplifier port lost:" << m_relay->device();
        m_warnings->set(WarningList::Relay, QStringLiteral("Anfi bağlantısı koptu: %1").arg(m_relay->device()));
        Q_EMIT relayStateChanged();
    });
}

void Session::relaySwitched()
{
    // Switched by hand: a lost port is mended, or no longer wanted.
    m_warnings->clear(WarningList::Relay);
    if (m_relay->isOn())
        m_warnings->clear(AmplifierWarningKey);
    Q_EMIT relayStateChanged();
}

Session::~Session()
{
    // The player may report a last status while it goes; no rule runs on a half-gone session.
    if (m_ctx.player && m_endOfSound)
        disconnect(m_ctx.player, nullptr, m_endOfSound, nullptr);
    // An alarm still sounding ends with the program, and the log says so.
    if (m_alarm)
        m_alarm->endWithTheProgram();
    // The bell thread ends before the players go: what plays on it stops there.
    if (m_bellThread)
        m_bellThread->shutDown();
    // The relay's thread ends with its automation and its port (closed there); without it the port closes
    // with the session.
    if (m_relayThread) {
        AmplifierAutomation* automation = m_amplifier;
        QtSerialLine* line = m_serialLine;
        QMetaObject::invokeMethod(
            line,
            [automation, line] {
                delete automation;
                delete line;
            },
            Qt::BlockingQueuedConnection);
        m_amplifier = nullptr;
        m_serialLine = nullptr;
        m_relayThread->quit();
        m_relayThread->wait();
    }
    m_relay.reset();
}

void Session::loadSettings()
{
    m_settings->load(*m_db);
    m_storedValues = settingsValues();
    m_weekWatch->refreshSoon();
    if (m_ceremony)
        return;
    m_ceremony = new Ceremony(
        m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), [this] { stopAction(); }, this);
    m_ceremony->setStatusTexts(m_status);
    m_ceremony->setHeldBack([this] { return m_alarm->isActive(); });
    EndOfSound::Actions actions;
    actions.startScheduler = [this] { startAction(); };
    actions.ringStudentBell = [this] { ringBell(BellKind::Student); };
    actions.takeOverFailure = [this] { return m_bellPlayer->takeOverFailure(); };
    m_endOfSound
        = new EndOfSound(m_ctx.folder, m_settings, m_ctx.player, m_sound.get(), m_status, m_ceremony, actions, this);
    m_ceremony->setSoundLog(m_soundLog);
    m_endOfSound->setSoundLog(m_soundLog);
    m_bellWatch->checkSoon(); // the look ahead at start, once the settings are in
    // The status handler: every change of the main player's status text.
    connect(m_ctx.player, &MediaPlayer::statusChanged, m_endOfSound, &EndOfSound::onStatusChanged);
}

void Session::reloadToday()
{
    // One short try; while it fails the day keeps its slots and the loader tries again every second.
    m_dayLoader->load(m_ctx.clock->now().date());
    m_bellWatch->checkSoon();
}

void Session::noteLoggedBells(const QDate& day)
{
    const QString failed = BellLog::outcomeText(BellLog::Outcome::Failed);
    for (const QStringList& line : m_bellLog->readDay(day)) {
        const QTime second = QTime::fromString(line.value(0), QStringLiteral("HH:mm:ss"));
        const int lesson = line.value(3).toInt();
        if (!second.isValid() || lesson <= 0)
            continue;
        for (BellKind kind : AllBellKinds)
            if (line.value(2) == BellLog::kindText(BellLog::bellKind(kind)))
                m_tickRunner->noteLogged({ kind, lesson, QDateTime(day, second) }, line.value(6) != failed);
    }
}

void Session::calendarChanged()
{
    m_calendar->load(*m_db);
    reloadToday();
    noteCalendar();
    m_weekWatch->refreshSoon();
}

void Session::noteCalendar()
{
    const QDateTime now = m_ctx.clock->now();
    const QDate today = now.date();
    m_warnings->set(WarningList::SpecialDay, m_calendar->emptySpecialDayWarning(*m_db, today));
    const DayPlan& plan = m_today->plan();
    if (m_today->loadedFor() != today || !plan.silent())
        return;
    const QString holiday = BellLog::kindText(BellLog::Kind::Holiday);
    for (const QStringList& line : m_bellLog->readDay(today))
        if (line.value(2) == holiday)
            return; // logged at an earlier start today
    BellLog::Entry e;
    e.scheduled = today.startOfDay();
    e.started = now;
    e.kind = BellLog::Kind::Holiday;
    e.outcome = BellLog::Outcome::Holiday;
    e.reason = plan.name;
    m_warnings->set(WarningList::BellLogWrite, m_bellLog->write(e) ? QString() : m_bellLog->lastError());
}

void Session::startAction()
{
    m_scheduler->start();
}

void Session::stopAction()
{
    m_scheduler->stop();
    // While the bells are stopped none is heard: one already handed to the output for its coming second goes
    // with all its samples, and the bell channel is armed with none.
    m_bellPlayer->cancelPending(QStringLiteral("Durdur"));
    if (m_preroll)
        m_preroll->prerollBell(QString(), QDateTime());
    if (m_bellThread)
        m_bellThread->setLaterBells({});
}

void Session::ringBell(BellKind kind)
{
    if (heldBackByAlarm(kind, {}, 0))
        return;
    m_bellPlayer->ring(kind);
}

void Session::wireScheduler()
{
    TickRunner::Hooks hooks;
    // The new day's table, read ahead in the day's last minute, is taken over from memory: the tick never
    // reads the database.
    hooks.loadDay = [this](const QDate& date) { m_dayLoader->adopt(date); };
    hooks.ring = [this](BellKind kind) { ringBell(kind); };
    hooks.ringDue = [this](const DueBell& bell) {
        if (heldBackByAlarm(bell.kind, bell.second, bell.slot))
            return;
        takeOverFromBellThread(bell);
        m_bellPlayer->ring(bell.kind, bell.second, bell.slot);
    };
    hooks.startLead = [this](BellKind kind) { return m_bellPlayer->startLeadMs(kind); };
    hooks.preroll = [this](const std::optional<UpcomingBell>& next) { onUpcomingBell(next); };
    // The coming day's bells as the day loader read them ahead: the tick never waits on the database.
    hooks.readDay = [this](const QDate& date, SlotArray& slots) { return m_dayLoader->readAhead(date, slots); };
    // A bell whose second was passed over leaves its line and a warning until the next bell.
    hooks.missed = [this](const DueBell& bell, MissReason reason) {
        // Rung on its second by the bell thread while this thread was busy: taken over and logged as rung.
        if (takeOverFromBellThread(bell)) {
            m_tickRunner->noteLogged(bell, true);
            if (!heldBackByAlarm(bell.kind, bell.second, bell.slot))
                m_bellPlayer->ring(bell.kind, bell.second, bell.slot);
            return;
        }
        m_bellPlayer->missed(bell.kind, bell.second, bell.slot, missReasonText(reason));
    };
    hooks.uptimeMs = [this] { return m_ctx.clock->uptimeMs(); };
    hooks.cpuMs = [] {
        const std::clock_t used = std::clock();
        return used == std::clock_t(-1) ? qint64(-1) : qint64(double(used) * 1000.0 / CLOCKS_PER_SEC);
    };
    m_tickRunner = std::make_unique<TickRunner>(m_today.get(), hooks);
    // The bells of today before the program started did not ring: named at the first tick.
    m_tickRunner->setNameMissedBeforeStart(true);
    // The amplifier's lead before a bell is seen from the ticks too.
    m_tickRunner->setLookAheadSeconds(qMax(TickRunner::PrerollSeconds, m_amplifier->onLeadMs() / 1000 + 2));
    m_scheduler->setClock(m_ctx.clock);
    m_scheduler->setLead([this](const QDateTime& second) { return m_tickRunner->leadFor(second); });
    connect(
        m_scheduler, &Scheduler::ringAhead, this, [this](const QDateTime& second) { m_tickRunner->ringAhead(second); });
    // A melody made ready less than a second before its bell (the program started, or the melody changed,
    // just then) still gets the bell channel's lead.
    if (m_bellChannel)
        connect(m_bellChannel, &BellOutput::prepared, m_scheduler, [this](const QString&, bool ok) {
            if (ok)
                m_scheduler->reconsiderLead();
        });
    connect(m_scheduler, &Scheduler::runningChanged, this, [this](bool running) {
        if (running)
            m_tickRunner->resume(m_ctx.clock->now());
    });
}

bool Session::takeOverFromBellThread(const DueBell& bell)
{
    if (!m_bellThread)
        return false;
    const QString address = m_bellPlayer->addressFor(bell.kind);
    if (address.isEmpty() || m_bellThread->startedByItself(address, bell.second) < 0)
        return false;
    // The bell player's ring takes over that bell as it is, whichever bell was armed last.
    m_preroll->prerollBell(address, bell.second, m_settings->number(BellPlayer::bell(bell.kind).volumeField));
    return true;
}

void Session::onTick()
{
    TickSettings settings;
    settings.instantInfo = m_instantInfo;
    settings.message = m_settings->text(field::MESAJ_METNI);
    settings.shutdownTime = m_settings->text(field::BILGISAYAR_KAPAT);
    const QDateTime now = m_ctx.clock->now();
    if (!m_loggedBellsNoted) {
        // Once, before the first tick: what an earlier run of today rang or named stays done.
        m_loggedBellsNoted = true;
        noteLoggedBells(now.date());
    }
    const TickResult r = m_tickRunner->tick(now, settings);
    m_schoolDay->applyTick(r);

    for (const DueBell& bell : r.dueBells)
        qCInfo(lcSession).noquote() << "due:" << bellKindInfo(bell.kind).name << "row" << bell.slot
                                    << bell.second.toString(Qt::ISODate);
    if (r.breakMusic)
        m_sound->breakMusic = *r.breakMusic;
    m_status->setText(StatusTexts::Period, r.period);
    m_status->setText(StatusTexts::Clock, r.clock);
    m_status->setText(StatusTexts::Date, r.date);
    m_status->setText(StatusTexts::NextBellTime, r.nextBellTime);
    m_status->setText(StatusTexts::NextBellKind, r.nextBellKind);
    m_status->setText(StatusTexts::TimeLeft, r.timeLeft);
    m_status->setText(StatusTexts::DisplayHeading, r.displayHeading);
    m_status->setText(StatusTexts::DisplayTime, r.displayTime);
    m_status->setText(StatusTexts::DisplayInfo, r.displayInfo);
    if (r.shutdown) {
        // The settings are stored first: the machine goes down a second later.
        m_settings->store();
        QStringList command = QProcess::splitCommand(m_installation->shutdownCommand());
        if (command.isEmpty()) {
            shutdownFailed(
                QStringLiteral("Kapatma komutu tanımlı değil (VenrokDorvanta.ini, [System] ShutdownCommand)."));
        } else {
            const QString program = command.takeFirst();
            // A refused shutdown (no permission, no such command) is told; the program and its bells go on.
            QPointer<Session> self(this);
            m_ctx.shell->runReporting(program, command, [self](const QString& failure) {
                if (self && !failure.isEmpty())
                    self->shutdownFailed(failure);
            });
        }
    }
    Q_EMIT tickApplied();
}

void Session::onUpcomingBell(const std::optional<UpcomingBell>& next)
{
    // The next bell's file is made ready on the bell channel (again at every tick, so a changed melody or
    // timetable is followed), and the amplifier goes on its lead before it.
    if (m_preroll) {
        const QString address = next ? m_bellPlayer->addressFor(next->kind) : QString();
        // The bell's own volume: the bell thread starts it at that volume when this thread is busy then.
        const int volume = next ? m_settings->number(BellPlayer::bell(next->kind).volumeField) : -1;
        m_preroll->prerollBell(address, next && !address.isEmpty() ? next->at : QDateTime(), volume);
    }
    const bool sounds = next && !m_bellPlayer->addressFor(next->kind).isEmpty();
    noteRelayChoice();
    m_amplifier->soundDue(sounds ? next->at : QDateTime());
    if (!m_bellThread)
        return;
    // The bell thread rings the next few bells after it by itself too, while this thread is held longer (a
    // window busy for a minute).
    constexpr int MaxLaterBells = 4;
    QList<BellThread::Planned> later;
    const QDateTime now = m_ctx.clock->now();
    if (m_today->loadedFor() != now.date()) {
        m_bellThread->setLaterBells(later);
        return;
    }
    const QDateTime from
        = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())).addSecs(1);
    const QList<DueBell> bells = bellsBetween(m_today->slots(), from, QDateTime(now.date(), QTime(23, 59, 59)));
    for (qsizetype i = 0; i < bells.size() && later.size() < MaxLaterBells; ++i) {
        const QDateTime second = bells[i].second;
        if (i + 1 < bells.size() && bells[i + 1].second == second)
            continue; // of the bells of one second the last that rings is heard; it comes next
        if (next && second == next->at)
            continue; // armed already
        // The last of its second with a melody.
        for (qsizetype k = i; k >= 0 && bells[k].second == second; --k) {
            const QString address = m_bellPlayer->addressFor(bells[k].kind);
            if (address.isEmpty())
                continue;
            later.append({ address, second.toMSecsSinceEpoch(),
                m_settings->number(BellPlayer::bell(bells[k].kind).volumeField), m_ctx.player->isMuted() });
            break;
        }
    }
    m_bellThread->setLaterBells(later);
}

bool Session::amplifierAutomatic() const
{
    return m_amplifier->isEnabled();
}

void Session::setAmplifierAutomatic(bool on)
{
    m_amplifier->setEnabled(on);
    if (m_installation->amplifierAutomatic() != on)
        m_installation->setAmplifierAutomatic(on);
    if (on && m_relayChoice)
        setAmplifierPort(m_relayChoice());
    noteRelayChoice();
    noteAmplifierPort();
}

QString Session::amplifierPort() const
{
    return m_installation->amplifierPort();
}

void Session::setAmplifierPort(const QString& choice)
{
    // Kept only for the automation: without it the choice is "Usb" at every start.
    if (m_amplifier->isEnabled() && m_installation->amplifierPort() != choice)
        m_installation->setAmplifierPort(choice);
    noteRelayChoice();
    noteAmplifierPort();
}

QString Session::relayChoice() const
{
    if (m_relayChoice)
        return m_relayChoice();
    // No window: the automation switches through the port kept with it.
    return m_amplifier->isEnabled() ? m_installation->amplifierPort() : QString();
}

void Session::noteRelayChoice()
{
    const QString choice = relayChoice();
    QMutexLocker locker(&m_relayChoiceLock);
    m_relayChoiceNow = choice;
}

QString Session::relayChoiceForAutomation() const
{
    // The port chooser is the window's: the relay's thread uses the choice as last seen here.
    if (QThread::currentThread() == thread())
        return relayChoice();
    QMutexLocker locker(&m_relayChoiceLock);
    return m_relayChoiceNow;
}

void Session::noteAmplifierPort()
{
    if (!m_amplifier->isEnabled()) {
        m_warnings->clear(AmplifierWarningKey);
        return;
    }
    const QString choice = relayChoice();
    const int port = AmplifierRelay::portNumber(choice);
    if (port == 0) {
        m_warnings->set(AmplifierWarningKey, NoAmplifierPortText);
        return;
    }
    const QString device = m_installation->serialDevice(port);
    if (!m_relay->isOn() && !QFileInfo::exists(device)) {
        m_warnings->set(
            AmplifierWarningKey, QStringLiteral("Otomatik anfi: Anfi açılamadı: %1 aygıt bulunamadı").arg(device));
        return;
    }
    m_warnings->clear(AmplifierWarningKey);
}

void Session::shutdownFailed(const QString& reason)
{
    qCInfo(lcOs).noquote() << "shutdown refused:" << reason;
    Q_EMIT shutdownRefused(reason);
    // The box opens after the tick has finished, so no tick runs inside it.
    QTimer::singleShot(0, this, [this, reason] {
        if (m_ui)
            m_ui->showMessage(ShutdownFailedMessage.arg(reason), QStringLiteral("VenrokDorvanta"));
    });
}

bool Session::updateTransferIdle() const
{
    return !m_transfer || m_transfer->isReady();
}

void Session::checkForUpdate()
{
    if (m_transfer) {
        cancelUpdate(); // a check is running; its waits let this click through
        return;
    }
    qCInfo(lcUpdate) << "update check";
    // Read at each check, so an edited VenrokDorvanta.ini counts without a restart.
    m_transfer = std::make_unique<FtpTransfer>(FtpAccount::fromInstallation(*m_installation));
    connect(m_transfer.get(), &Transfer::progress, this, &Session::updateProgress);
    DeferredEndUi ui(m_ui);
    UpdateCheck check(m_ctx.folder, *m_transfer, *m_ctx.shell, ui);
    check.configure(*m_installation);
    m_updateCheck = &check;
    Q_EMIT updateRunningChanged(true);
    check.run();
    m_updateCheck = nullptr;
    m_transfer.reset();
    Q_EMIT updateRunningChanged(false);
    if (ui.endRequested && m_ui)
        m_ui->endProgram();
}

void Session::cancelUpdate()
{
    if (m_updateCheck)
        m_updateCheck->cancel();
}

QString Session::exitNote()
{
    if (m_settings->hasUnsavedChanges())
        m_settings->store();
    return m_storeHealth->exitNote();
}

bool Session::storeOnExit()
{
    m_storedOnExit = m_settings->store();
    return m_storedOnExit;
}

} // namespace vd
