#pragma once

#include "schedule/scheduler_tick.h"

#include <QDate>
#include <QSet>
#include <functional>
#include <optional>

namespace vd {

class TodaySchedule;

// Runs the pure tick against today's timetable over time: keeps which seconds' bells were handled,
// loads the day's timetable when the date changes, and rings what is due through a hook. The window
// applies the texts and the shutdown of each tick; the scheduler's timer calls tick() and ringAhead().
class TickRunner {
public:
    struct Hooks {
        std::function<void(const QDate&)> loadDay; // load that date's day table into the schedule
        std::function<void(BellKind)> ring;
        // When set, rings in place of `ring`, with the bell's row and second (for the bell log).
        std::function<void(const DueBell&)> ringDue;
        // ms the player needs before the bell is heard; negative for a bell that rings nothing
        std::function<int(BellKind)> startLead;
        // At every tick: the next bell within PrerollSeconds, so its file can be made ready; nullopt when none.
        std::function<void(const std::optional<UpcomingBell>&)> preroll;
        // Reads a date's slots without making them today's, so the bells just after midnight are seen ahead.
        std::function<bool(const QDate&, SlotArray&)> readDay;
        // A bell of today whose second was passed over (the program paused, the computer asleep, the clock
        // set forward beyond the catch-up): it did not ring, for the reason given.
        std::function<void(const DueBell&, MissReason)> missed;
        // The machine's running time in ms, going on while the program is paused or the computer sleeps
        // (Clock::uptimeMs()); tells a clock set forward from a pause. Unset: every gap counts as a pause.
        std::function<qint64()> uptimeMs;
        // The program's processor time in ms (all its threads); tells a busy program from a paused one.
        std::function<qint64()> cpuMs;
    };
    TickRunner(const TodaySchedule* today, Hooks hooks);

    // The tick of the second `now` is in: rings its due bells (and those a late tick missed).
    TickResult tick(const QDateTime& now, const TickSettings& settings);
    // Shortly before `second`: rings its bells now, so they are heard on it; its tick rings none again.
    void ringAhead(const QDateTime& second);
    // How long before `second` its bells should be started; -1 when it has none.
    int leadFor(const QDateTime& second) const;
    // The first second after `now`, at most `withinSeconds` ahead, that has a bell: of today's timetable, or
    // past midnight of the next day's (read through readDay).
    std::optional<UpcomingBell> upcomingBell(const QDateTime& now, int withinSeconds);
    static constexpr int PrerollSeconds = 6;
    // How far ahead each tick names the next bell (PrerollSeconds unless more is asked for).
    void setLookAheadSeconds(int seconds) { m_lookAhead = qMax(1, seconds); }
    // The scheduler starts again: the seconds that passed while it was stopped are not caught up.
    void resume(const QDateTime& now);

    const BellLedger& ledger() const { return m_ledger; }
    // A bell of today that the day's log names already (from an earlier run of the program today): rung,
    // or named as not rung. It neither rings again nor is named again.
    void noteLogged(const DueBell& bell, bool rang);
    // The first tick names the bells of today before it that nothing named yet: the program was not running
    // then. Off unless set.
    void setNameMissedBeforeStart(bool on) { m_nameBeforeStart = on; }

private:
    void ensureDay(const QDate& date);
    void ring(const QList<DueBell>& bells);
    void noteMissed(const QList<DueBell>& bells, MissReason reason);
    static quint64 keyOf(const DueBell& bell);
    void forgetOtherDays(const QDate& today);
    qint64 uptime() const { return m_hooks.uptimeMs ? m_hooks.uptimeMs() : -1; }
    qint64 cpu() const { return m_hooks.cpuMs ? m_hooks.cpuMs() : -1; }

    const TodaySchedule* m_today;
    Hooks m_hooks;
    BellLedger m_ledger;
    QDateTime m_previousTick;
    QDate m_aheadDate; // the day read ahead, and its slots
    SlotArray m_aheadSlots {};
    bool m_aheadRead = false;
    int m_lookAhead = PrerollSeconds;
    qint64 m_previousUptime = -1;
    qint64 m_previousCpu = -1;
    bool m_nameBeforeStart = false;
    QDate m_keysDate; // the day the two sets below are of
    // A timetable bell (its day, row and kind) rings at most once, also when the clock is set back across it
    // or a second is handled twice.
    QSet<quint64> m_rung; // keyOf() the bells rung today
    QSet<quint64> m_missed; // and of those named as not rung
};

} // namespace vd
