#pragma once

#include "core/bell_kind.h"
#include "schedule/calendar.h"
#include "schedule/schedule_slot.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace vd {

class Database;

// The coming days as the calendar rings them: what the band's week line and the warnings ahead are made of.
struct WeekDay {
    QDate date;
    DayPlan plan; // a holiday has no table and no slots
    SlotArray slots {}; // inactive rows keep the times typed into them
};

// The look ahead over the coming days: the next bell whatever day it falls on, and what will not ring. Pure
// over the days read once (readWeek); the band's line is chosen from them at each tick without a file read.
namespace week_ahead {

constexpr int WarnDays = 7; // today and the six days after it
constexpr int ReadDays = 8; // the same weekday a week on is still the coming week's next bell

// The days from `from` on, `count` of them, through the calendar. False at the first table that cannot be read
// (busy, damaged); `days` then holds the days before it.
bool readWeek(Database& db, const Calendar& calendar, const QDate& from, int count, QList<WeekDay>& days);

// The first bell after `now` in the days, in the tick's order (the first active row with a bell ahead).
std::optional<UpcomingBell> nextBell(const QList<WeekDay>& days, const QDateTime& now);

// "Sonraki zil: bugün 10:40 Öğretmen Zili", "Sonraki zil: Pazartesi 4 Ocak 08:30 Öğrenci Zili",
// "Ziller durduruldu" while the scheduler is stopped, "Sonraki zil: yok" when no bell comes.
QString nextBellLine(const std::optional<UpcomingBell>& next, const QDateTime& now, bool running);

struct CheckInput {
    QDateTime now;
    QList<WeekDay> days; // from today on; only the first WarnDays are looked at
    std::array<QString, BellKindCount> volumeText; // per BellKind, as stored ("80", "abc", "0")
};

// Warning texts by WarningList key (InactiveRow, VolumeText, EmptyDay); a key with an empty text has none.
QHash<QString, QString> check(const CheckInput& input);

QString weekdayName(const QDate& date); // "Pazartesi"
QString kindName(BellKind kind); // "Öğrenci Zili", as the status page names the next bell

} // namespace week_ahead
} // namespace vd
