#pragma once

#include "core/bell_kind.h"

#include <QTime>

#include <array>

namespace vd {

// One timetable row in memory: a time for each bell kind. An empty time is an invalid QTime: it equals
// nothing and is later than nothing.
struct ScheduleSlot {
    bool active = false;
    std::array<QTime, BellKindCount> times; // by BellKind
    bool breakMusic = false;

    QTime& time(BellKind kind) { return times[std::size_t(kind)]; }
    const QTime& time(BellKind kind) const { return times[std::size_t(kind)]; }
};

// Today's 20 slots, index 1..20 (index 0 is unused so the numbers read as on the timetable).
using SlotArray = std::array<ScheduleSlot, 21>;

} // namespace vd
