#include "tick_runner.h"

#include "today_schedule.h"

namespace vd {

namespace {
QDateTime wholeSecond(const QDateTime& t)
{
    return t.addMSecs(-t.time().msec());
}
} // namespace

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

void TickRunner::ring(const QList<BellKind>& bells)
{
    if (!m_hooks.ring)
        return;
    for (BellKind kind : bells)
        m_hooks.ring(kind);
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
    TickResult r = computeTick(in);
    m_ledger = r.ledger;
    m_previousTick = wholeSecond(now);
    ring(r.bells);
    return r;
}

void TickRunner::ringAhead(const QDateTime& secondTime)
{
    const QDateTime second = wholeSecond(secondTime);
    ensureDay(second.date());
    const DueSeconds due = dueSeconds(m_ledger, second, true);
    m_ledger = due.ledger;
    for (const QDateTime& s : due.seconds)
        if (s.date() == second.date())
            ring(bellsAt(m_today->slots(), s.time()));
}

int TickRunner::leadFor(const QDateTime& second) const
{
    // A new day: come early anyway; ringAhead() loads its timetable and rings what it has.
    if (second.date() != m_today->loadedFor())
        return m_hooks.startLead ? m_hooks.startLead(BellKind::Student) : 0;
    const QList<BellKind> bells = bellsAt(m_today->slots(), second.time());
    if (bells.isEmpty())
        return -1;
    // Each bell cuts off the one before: the last is the one heard.
    return m_hooks.startLead ? m_hooks.startLead(bells.last()) : 0;
}

void TickRunner::resume(const QDateTime& now)
{
    const QDateTime second = wholeSecond(now);
    if (!m_ledger.through.isValid() || m_ledger.through < second)
        m_ledger = { second, false };
    m_previousTick = second;
}

} // namespace vd
