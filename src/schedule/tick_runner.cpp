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

quint64 TickRunner::keyOf(const DueBell& bell)
{
    static_assert(BellKindCount <= 16, "a bell's key keeps its kind in four bits");
    return (quint64(bell.second.date().toJulianDay()) * 32 + quint64(bell.slot)) * 16 + quint64(bell.kind);
}

void TickRunner::forgetOtherDays(const QDate& today)
{
    if (m_keysDate == today)
        return;
    m_keysDate = today;
    m_rung.clear();
    m_missed.clear();
}

void TickRunner::noteLogged(const DueBell& bell, bool rang)
{
    forgetOtherDays(bell.second.date());
    (rang ? m_rung : m_missed).insert(keyOf(bell));
}

void TickRunner::noteMissed(const QList<DueBell>& bells, MissReason reason)
{
    for (const DueBell& bell : bells) {
        forgetOtherDays(bell.second.date());
        const quint64 key = keyOf(bell);
        // A bell that rang before the clock was set back and forward over it again rang all the same.
        if (m_rung.contains(key) || m_missed.contains(key))
            continue;
        m_missed.insert(key);
        if (m_hooks.missed)
            m_hooks.missed(bell, reason);
    }
}

void TickRunner::ring(const QList<DueBell>& bells)
{
    for (const DueBell& bell : bells) {
        forgetOtherDays(bell.second.date());
        const quint64 key = keyOf(bell);
        if (m_rung.contains(key))
            continue; // rung already: the clock went back, or the second is handled again
        m_rung.insert(key);
        if (m_hooks.ringDue)
            m_hooks.ringDue(bell);
        else if (m_hooks.ring)
            m_hooks.ring(bell.kind);
    }
}

TickResult TickRunner::tick(const QDateTime& now, const TickSettings& settings)
{
    ensureDay(now.date());
    const bool first = !m_ledger.isValid();
    TickInput in;
    in.now = now;
    in.slots = &m_today->slots();
    in.settings = settings;
    in.ledger = m_ledger;
    in.previousTick = m_previousTick;
    const qint64 up = uptime();
    in.elapsedMs = up >= 0 && m_previousUptime >= 0 ? up - m_previousUptime : -1;
    const qint64 cpuNow = cpu();
    in.cpuMs = cpuNow >= 0 && m_previousCpu >= 0 ? cpuNow - m_previousCpu : -1;
    in.silentDay = m_today->plan().silentText();
    in.upcoming = m_today->upcoming();
    TickResult r = computeTick(in);
    m_ledger = r.ledger;
    m_previousTick = now;
    m_previousUptime = up;
    m_previousCpu = cpuNow;
    noteMissed(r.missedBells, r.missReason);
    if (first && m_nameBeforeStart) {
        const QDateTime second = fromWallSecond(wallSecond(now));
        if (second.time() > QTime(0, 0))
            noteMissed(
                bellsBetween(m_today->slots(), second.date().startOfDay(), second.addSecs(-1)), MissReason::NotRunning);
    }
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
    if (due.skipped()) {
        // The early ring after a jump forward: what lay between is named as the tick would name it.
        const qint64 from = qMax(due.skippedFrom, wallSecond(secondTime.date().startOfDay()));
        const qint64 up = uptime();
        const qint64 wallGapMs = m_previousTick.isValid() ? m_previousTick.msecsTo(secondTime) : -1;
        const qint64 elapsedMs = up >= 0 && m_previousUptime >= 0 ? up - m_previousUptime : -1;
        const qint64 cpuNow = cpu();
        const qint64 cpuMs = cpuNow >= 0 && m_previousCpu >= 0 ? cpuNow - m_previousCpu : -1;
        if (from <= due.skippedTo)
            noteMissed(bellsBetween(m_today->slots(), fromWallSecond(from), fromWallSecond(due.skippedTo)),
                wallGapMs >= 0 ? missReason(wallGapMs, elapsedMs, cpuMs) : MissReason::NotRunning);
    }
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
    m_previousUptime = uptime();
    m_previousCpu = cpu();
}

} // namespace vd
