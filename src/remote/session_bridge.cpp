#include "remote/session_bridge.h"

#include "core/clock.h"
#include "core/status_texts.h"
#include "core/warning_list.h"
#include "schedule/calendar.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"
#include "session/session.h"
#include "sound/bell_log.h"
#include "sound/ceremony.h"
#include "sound/media_player.h"
#include "sound/sound_log.h"
#include "store/settings_model.h"

namespace vd {

SessionBridge::SessionBridge(Session& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    connect(session.soundLog(), &SoundLog::written, this, &SessionBridge::readLog);
    readLog();
}

void SessionBridge::readLog()
{
    m_logDate = m_session.clock()->now().date();
    m_logLines = m_session.bellLog().readDay(m_logDate);
}

namespace {

const CalendarEntry* todaysNoBellsEntry(const Calendar& calendar, const QDate& today)
{
    for (const CalendarEntry& e : calendar.entries())
        if (e.kind == CalendarEntry::Kind::NoBells && e.start == today && e.end == today)
            return &e;
    return nullptr;
}

} // namespace

DaySnapshot SessionBridge::snapshot() const
{
    DaySnapshot s;
    const StatusTexts* status = m_session.status();
    const QDateTime now = m_session.clock()->now();
    s.date = status->text(StatusTexts::Date);
    s.clock = status->text(StatusTexts::Clock);
    if (s.clock.isEmpty())
        s.clock = now.time().toString(QStringLiteral("HH:mm:ss"));
    s.running = m_session.scheduler()->isRunning();
    s.nextKind = status->text(StatusTexts::NextBellKind);
    s.nextTime = status->text(StatusTexts::NextBellTime);
    s.timeLeft = status->text(StatusTexts::TimeLeft);
    s.period = status->text(StatusTexts::Period);
    s.silentReason = m_session.today()->plan().silentText();
    s.warnings = m_session.warnings()->lines();
    s.nowPlaying = status->text(StatusTexts::NowPlaying);
    if (const CalendarEntry* e = todaysNoBellsEntry(m_session.calendar(), now.date()))
        s.noBellsEntry = e->name;

    const QList<QStringList> lines = m_logDate == now.date() ? m_logLines : QList<QStringList>();
    const SlotArray& slots = m_session.today()->slots();
    struct Due {
        QTime at;
        BellLog::Kind kind;
    };
    QList<Due> due;
    if (!m_session.today()->plan().silent())
        for (int i = 1; i < int(slots.size()); ++i) {
            const ScheduleSlot& slot = slots[size_t(i)];
            if (!slot.active)
                continue;
            for (const Due& d : { Due { slot.student, BellLog::Kind::StudentBell },
                     Due { slot.teacher, BellLog::Kind::TeacherBell }, Due { slot.exit, BellLog::Kind::ExitBell } })
                if (d.at.isValid())
                    due << d;
        }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& d : due) {
        DaySnapshot::Bell b;
        b.time = d.at.toString(QStringLiteral("HH:mm"));
        b.kind = BellLog::kindText(d.kind);
        const QString second = d.at.toString(QStringLiteral("HH:mm:ss"));
        const QStringList* found = nullptr;
        for (const QStringList& line : lines)
            if (line.value(0) == second && line.value(2) == b.kind)
                found = &line;
        if (found) {
            const bool failed = found->value(6) == BellLog::outcomeText(BellLog::Outcome::Failed);
            b.outcome = failed ? QStringLiteral("çalmadı: %1").arg(found->value(7)) : found->value(6);
        } else if (d.at < now.time()) {
            b.outcome = QStringLiteral("çalmadı: zil günlüğünde kaydı yok");
        } else {
            b.outcome = QStringLiteral("bekliyor");
        }
        s.bells << b;
    }
    return s;
}

SessionBridge::Outcome SessionBridge::perform(RemoteAction action, const QString& argument)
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
        e.name = argument.simplified().left(60);
        e.kind = CalendarEntry::Kind::NoBells;
        QString error;
        if (!m_session.calendar().save(m_session.database(), e, &error))
            return { false, error };
        m_session.calendarChanged();
        return { true, QStringLiteral("Bugün zil yok: %1").arg(e.name) };
    }
    case RemoteAction::UndoNoBells: {
        const CalendarEntry* e = todaysNoBellsEntry(m_session.calendar(), m_session.clock()->now().date());
        if (!e)
            return { false, QStringLiteral("Bugün için zil yok kaydı bulunmuyor.") };
        const QString name = e->name;
        QString error;
        if (!m_session.calendar().remove(m_session.database(), e->id, &error))
            return { false, error };
        m_session.calendarChanged();
        return { true, QStringLiteral("Geri alındı: %1").arg(name) };
    }
    }
    return { false, QStringLiteral("Bilinmeyen işlem.") };
}

} // namespace vd
