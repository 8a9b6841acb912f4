/*
 * Runs on the session's side of the web view: snapshot gathers the state of the day into plain
 * values, and perform maps each RemoteAction to a call on the session or one of its parts. Today's
 * bells are cached between snapshots because reading them is costly; the cache is dropped when the
 * day is loaded anew and refreshed when the date or the log file changes. The outcome texts made
 * here are also read by web_pages::today, which picks a row's style from them.
 */
#include "remote/session_bridge.h"

#include "core/bell_kind.h"
#include "core/clock.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "schedule/calendar.h"
#include "schedule/day_loader.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "sound/bell_log.h"
#include "sound/ceremony.h"
#include "sound/media_player.h"
#include "sound/sound_log.h"
#include "store/settings_model.h"

#include <QFileInfo>

namespace vd {

SessionBridge::SessionBridge(Session& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    // Only marks the cache as stale; the next snapshot does the reading, so several loads in a row
    // cost one read.
    connect(session.dayLoader(), &DayLoader::loaded, this, [this] { m_bellsValid = false; });
}

namespace {

// Matches only an entry that both starts and ends today. A longer holiday that covers today is not
// found, so undoing today's entry cannot delete a whole holiday.
const CalendarEntry* todaysNoBellsEntry(const Calendar& calendar, const QDate& today)
{
    for (const CalendarEntry& e : calendar.entries())
        if (e.kind == CalendarEntry::Kind::NoBells && e.start == today && e.end == today)
            return &e;
    return nullptr;
}

} // namespace

// Const for the caller, yet it refreshes the mutable bell cache, which has no lock: calls must
// stay on the one thread.
DaySnapshot SessionBridge::snapshot() const
{
    DaySnapshot s;
    const SchoolDayView* view = m_session.schoolDay();
    const QDateTime now = m_session.clock()->now();
    s.date = view->text(StatusTexts::Date);
    s.clock = view->text(StatusTexts::Clock);
    // The view can have no clock text; the session's clock then fills in, so the page still shows
    // a time.
    if (s.clock.isEmpty())
        s.clock = now.time().toString(QStringLiteral("HH:mm:ss"));
    s.running = view->isRunning();
    s.nextKind = view->text(StatusTexts::NextBellKind);
    s.nextTime = view->text(StatusTexts::NextBellTime);
    s.timeLeft = view->text(StatusTexts::TimeLeft);
    s.period = view->period();
    s.silentReason = view->silentDayReason();
    s.warnings = view->warnings();
    s.nowPlaying = view->nowPlaying();
    if (const CalendarEntry* e = todaysNoBellsEntry(m_session.calendar(), now.date()))
        s.noBellsEntry = e->name;
    if (const Alarm* alarm = m_session.alarm(); alarm && alarm->isActive())
        s.alarm = alarm->bannerText();

    // The bell log's file of today as it stands: a new line (from this program or an earlier start) changes it.
    const QFileInfo logFile(m_session.bellLog().fileFor(now.date()));
    // A missing file gets size -1, which keeps it apart from an empty one with size 0. The
    // modification time catches a rewrite that leaves the size unchanged.
    const QPair<qint64, QDateTime> logStamp { logFile.exists() ? logFile.size() : -1, logFile.lastModified() };
    if (!m_bellsValid || m_bellsDate != now.date() || m_logStamp != logStamp) {
        m_bells = view->todaysBells();
        m_bellsValid = true;
        m_bellsDate = now.date();
        m_logStamp = logStamp;
    }
    // A silent plan shows no bells, while the cache stays as it is for when the plan is no longer
    // silent. The list is a copy, so the sorting below does not touch m_bells.
    QList<SchoolDayView::DayBell> bells
        = m_session.today()->plan().silent() ? QList<SchoolDayView::DayBell>() : m_bells;
    // Stable, so bells set for the same minute keep the order the view gave them.
    std::stable_sort(bells.begin(), bells.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    for (const SchoolDayView::DayBell& d : bells) {
        DaySnapshot::Bell b;
        b.time = d.time.toString(QStringLiteral("HH:mm"));
        b.kind = bellKindInfo(d.kind).logName;
        // A logged outcome wins over the clock. Without one, a bell whose time has passed counts
        // as not rung and a later one as waiting: with the clock at 10:00, an unlogged 09:50 bell
        // is "çalmadı" and a 10:10 bell is "bekliyor".
        if (d.outcome) {
            b.outcome = *d.outcome == BellLog::Outcome::Failed
                ? QStringLiteral("%1: %2").arg(BellLog::outcomeText(*d.outcome), d.reason)
                : BellLog::outcomeText(*d.outcome);
        } else if (d.time < now.time()) {
            // web_pages::today looks for the beginning "çalmadı" here and for exactly "bekliyor"
            // below; new wording has to be changed there too.
            b.outcome = QStringLiteral("çalmadı: zil günlüğünde kaydı yok");
        } else {
            b.outcome = QStringLiteral("bekliyor");
        }
        s.bells << b;
    }
    return s;
}

// Each case returns its own outcome. For the rings, stop, start and the player, done means that
// the call was made, as those calls give no result to check; the calendar and alarm cases report
// failure.
SessionBridge::Outcome SessionBridge::perform(RemoteAction action, const QString& argument, const QString& account)
{
    switch (action) {
    case RemoteAction::RingStudent:
        m_session.ringBell(BellKind::Student);
        return { true, QStringLiteral("Öğrenci zili çalındı.") };
    case RemoteAction::RingTeacher:
        m_session.ringBell(BellKind::Teacher);
        return { true, QStringLiteral("Öğretmen zili çalındı.") };
    case RemoteAction::RingExit:
        m_session.ringBell(BellKind::Exit);
        return { true, QStringLiteral("Çıkış zili çalındı.") };
    case RemoteAction::StopBells:
        m_session.stopAction();
        return { true, QStringLiteral("Ziller durduruldu.") };
    case RemoteAction::StartBells:
        m_session.startAction();
        return { true, QStringLiteral("Ziller başlatıldı.") };
    case RemoteAction::Anthem:
    case RemoteAction::Silence:
    case RemoteAction::Announcement: {
        Ceremony* ceremony = m_session.ceremony();
        // The session may have no ceremony object, so this is checked before a row is chosen.
        if (!ceremony)
            return { false, QStringLiteral("Tören sesleri hazır değil.") };
        const Ceremony::Row row = action == RemoteAction::Anthem ? Ceremony::Row::Anthem
            : action == RemoteAction::Silence                    ? Ceremony::Row::Silence
                                                                 : Ceremony::Row::Announcement;
        // The row's chooser left blank plays nothing: the settings say so before it is tried.
        if (m_session.settings()->text(Ceremony::rowInfo(row).melodyField).trimmed().isEmpty())
            return { false, QStringLiteral("Tören sayfasında bu satır için ses seçilmemiş.") };
        ceremony->start(row);
        return { true, QStringLiteral("Tören sesi başlatıldı.") };
    }
    case RemoteAction::StopSound:
        m_session.player()->stop();
        return { true, QStringLiteral("Ses durduruldu.") };
    case RemoteAction::NoBellsToday: {
        const QDate today = m_session.clock()->now().date();
        CalendarEntry e;
        e.start = today;
        e.end = today;
        // Repeats the trimming and the 60-character limit of the web form's handler, so the rule
        // also holds for a caller that did not apply it.
        e.name = argument.simplified().left(60);
        e.kind = CalendarEntry::Kind::NoBells;
        QString error;
        if (!m_session.calendar().save(m_session.database(), e, &error))
            return { false, error };
        // Announced only after a successful save, so that the session does not react to an entry
        // that was not stored.
        m_session.calendarChanged();
        return { true, QStringLiteral("Bugün zil yok: %1").arg(e.name) };
    }
    case RemoteAction::UndoNoBells: {
        // Looked up again at the time of the action: the entry may have gone since the page with
        // the button was built.
        const CalendarEntry* e = todaysNoBellsEntry(m_session.calendar(), m_session.clock()->now().date());
        if (!e)
            return { false, QStringLiteral("Bugün için zil yok kaydı bulunmuyor.") };
        // Copied before the removal, because e refers to the entry that is about to be deleted and
        // the name is still needed for the answer.
        const QString name = e->name;
        QString error;
        if (!m_session.calendar().remove(m_session.database(), e->id, &error))
            return { false, error };
        m_session.calendarChanged();
        return { true, QStringLiteral("Geri alındı: %1").arg(name) };
    }
    case RemoteAction::AlarmEarthquake:
    case RemoteAction::AlarmFire:
    case RemoteAction::AlarmEvacuation:
    case RemoteAction::AlarmAllClear: {
        const AlarmKind kind = action == RemoteAction::AlarmEarthquake ? AlarmKind::Earthquake
            : action == RemoteAction::AlarmFire                        ? AlarmKind::Fire
            : action == RemoteAction::AlarmEvacuation                  ? AlarmKind::Evacuation
                                                                       : AlarmKind::AllClear;
        // An empty account is recorded as "web", so the alarm has a name against it.
        if (!m_session.startAlarm(kind, account.isEmpty() ? QStringLiteral("web") : account))
            return { false, QStringLiteral("Alarm başlatılamadı.") };
        return { true, QStringLiteral("%1 alarmı başlatıldı.").arg(alarm_kind::name(kind)) };
    }
    case RemoteAction::EndAlarm:
        // Checked here as well as on the page, since the alarm may have ended between the two
        // clicks.
        if (!m_session.alarm() || !m_session.alarm()->isActive())
            return { false, QStringLiteral("Süren bir alarm yok.") };
        m_session.endAlarm(account.isEmpty() ? QStringLiteral("web") : account);
        return { true, QStringLiteral("Alarm bitirildi.") };
    }
    // Reached only for a value without a case above, since every case returns.
    return { false, QStringLiteral("Bilinmeyen işlem.") };
}

} // namespace vd
