#pragma once

#include <QTime>

#include <array>

namespace vd {

// One timetable row in memory. An empty time is an invalid QTime: it equals nothing and is later than nothing.
struct ScheduleSlot {
    bool active = false;
    QTime student;
    QTime teacher;
    QTime exit;
    bool breakMusic = false;
};

// Today's 20 slots, index 1..20 (index 0 is unused so the numbers read as on the timetable).
using SlotArray = std::array<ScheduleSlot, 21>;

} // namespace vd
