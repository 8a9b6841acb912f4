#pragma once

#include "core/bell_kind.h"
#include "schedule/today_schedule.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

namespace vd {

// The look ahead at today's remaining bells: which of them will not sound as they should. Pure: the
// caller says what it found of each bell's melody, volume and the scheduler.
struct BellCheckInput {
    static std::array<int, BellKindCount> fullVolume()
    {
        std::array<int, BellKindCount> v;
        v.fill(100);
        return v;
    }
    QDateTime now;
    const SlotArray* slots = nullptr;
    QList<TodaySchedule::UnreadableTime> unreadable;
    std::array<QString, BellKindCount> melodyProblem; // per BellKind: "melodi bulunamadı", ...; empty: it can play
    std::array<int, BellKindCount> volume = fullVolume();
    bool schedulerRunning = true;
};

struct RemainingBell {
    QTime time;
    BellKind kind;
    int slot;
};

// The bells still to come today, in time order (active rows, readable times after now).
QList<RemainingBell> remainingBells(const SlotArray& slots, const QTime& now);

// Warning texts by WarningList key (Melody, Volume, RowTime, SchedulerStopped); a key with an empty
// text has no warning.
QHash<QString, QString> checkBells(const BellCheckInput& input);

namespace bell_check_text {
QString bellName(BellKind kind); // "Öğrenci zili"
QString timeText(const QTime& t); // "10:40", or "10:40:30" for a time with seconds
} // namespace bell_check_text

} // namespace vd
