#include "schedule/tick_runner.h"

#include "schedule/today_schedule.h"

namespace vd {

TickRunner::TickRunner(const TodaySchedule* today, Hooks hooks)
    : m_today(today)
    , m_hooks(std::move(hooks))
{
}

void TickRunner::ensureDay(const QDate& date)
{
    // A program left running over midnight rings the new day's timetable.
    if (date != m_today->loadedFor() && m_hooks.loadDay)
        m_hooks.loadDay(date);
}

void TickRunner::ring(const QList<DueBell>& bells)
{
    for (const DueBell& bell : bells) {
        if (m_hooks.ringDue)
            m_hooks.ringDue(bell);
        else if (m_hooks.ring)
            m_hooks.ring(bell.kind);
    }
}

TickResult TickRunner::tick(const QDateTime& now, const TickSettings& settings)
{
    ensureDay(now.date());
    TickInput in;
    in.now = now;
    in.slots = &m_today->slots();
    in.settings = settings;
    in.ledger = m_ledger;
    in.previousTick = m_previousTick;
    in.silentDay = m_today->plan().silentText();
    in.upcoming = m_today->upcoming();
    TickResult r = computeTick(in);
    m_ledger = r.ledger;
    m_previousTick = now;
    ring(r.dueBells);
    if (m_hooks.preroll)
        m_hooks.preroll(upcomingBell(now, m_lookAhead));
    return r;
}

std::optional<UpcomingBell> TickRunner::upcomingBell(const QDateTime& now, int withinSeconds)
{
    const QDateTime from(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    for (int i = 1; i <= withinSeconds; ++i) {
        const QDateTime second = from.addSecs(i);
        const SlotArray* slots = &m_today->slots();
        if (second.date() != m_today->loadedFor()) {
            if (!m_hooks.readDay)
                return std::nullopt;
            if (m_aheadDate != second.date()) {
                m_aheadDate = second.date();
                m_aheadSlots = {};
                m_aheadRead = m_hooks.readDay(m_aheadDate, m_aheadSlots);
            }
            if (!m_aheadRead) {
                m_aheadDate = QDate(); // not there yet: asked again at the next tick
                return std::nullopt;
            }
            slots = &m_aheadSlots;
        }
        const QList<BellKind> bells = bellsAt(*slots, second.time());
        // As for the lead: the last bell of the second that rings is the one heard.
        for (qsizetype k = bells.size() - 1; k >= 0; --k)
            if (!m_hooks.startLead || k == 0 || m_hooks.startLead(bells[k]) >= 0)
                return UpcomingBell { second, bells[k] };
    }
    return std::nullopt;
}

void TickRunner::ringAhead(const QDateTime& secondTime)
{
    ensureDay(secondTime.date());
    const DueSeconds due = dueSeconds(m_ledger, wallSecond(secondTime), true);
    m_ledger = due.ledger;
    for (qint64 s : due.seconds) {
        const QDateTime t = fromWallSecond(s);
        if (t.date() == secondTime.date())
            ring(dueBellsAt(m_today->slots(), t));
    }
}

int TickRunner::leadFor(const QDateTime& second) const
{
    // A new day: come early anyway; ringAhead() loads its timetable and rings what it has.
    if (second.date() != m_today->loadedFor())
        return m_hooks.startLead ? qMax(0, m_hooks.startLead(BellKind::Student)) : 0;
    const QList<BellKind> bells = bellsAt(m_today->slots(), second.time());
    if (bells.isEmpty())
        return -1;
    if (!m_hooks.startLead)
        return 0;
    // Each bell that rings cuts off the one before, so the last one that rings is heard: its lead counts
    // (an exit bell on WAV and the next student bell on MP3 in one second start at the MP3's lead).
    for (qsizetype i = bells.size() - 1; i >= 0; --i) {
        const int lead = m_hooks.startLead(bells[i]);
        if (lead >= 0)
            return lead;
    }
    return -1; // none of them has a melody
}

void TickRunner::resume(const QDateTime& now)
{
    const qint64 second = wallSecond(now);
    if (m_ledger.through < second)
        m_ledger = { second, false };
    m_previousTick = now;
}

} // namespace vd
