#pragma once

#include "schedule/scheduler_tick.h"

#include <QDate>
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

private:
    void ensureDay(const QDate& date);
    void ring(const QList<DueBell>& bells);

    const TodaySchedule* m_today;
    Hooks m_hooks;
    BellLedger m_ledger;
    QDateTime m_previousTick;
    QDate m_aheadDate; // the day read ahead, and its slots
    SlotArray m_aheadSlots {};
    bool m_aheadRead = false;
    int m_lookAhead = PrerollSeconds;
};

} // namespace vd
