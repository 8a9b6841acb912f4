#include "schedule/week_ahead.h"

#include "core/numeric_value.h"
#include "core/warning_list.h"
#include "schedule/bell_check.h"
#include "schedule/today_schedule.h"

#include <QLocale>

namespace vd::week_ahead {

namespace {
const QLocale& turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

QString withCount(const QString& text, qsizetype others)
{
    return others > 0 ? text + QStringLiteral(" (+%1)").arg(others) : text;
}

// The day's name in a warning: its weekday, and a special day's own name beside it.
QString dayLabel(const WeekDay& day)
{
    const QString weekday = weekdayName(day.date);
    return day.plan.kind == DayPlan::Kind::Special && !day.plan.name.isEmpty()
        ? QStringLiteral("%1 (%2)").arg(weekday, day.plan.name)
        : weekday;
}

bool hasTime(const ScheduleSlot& s)
{
    for (const QTime& t : s.times)
        if (t.isValid())
            return true;
    return false;
}

// Whether a row still has a time to come on its day (every time of a later day is to come).
bool hasTimeAfter(const ScheduleSlot& s, const QTime& from)
{
    for (const QTime& t : s.times)
        if (t.isValid() && t > from)
            return true;
    return false;
}
} // namespace

QString weekdayName(const QDate& date)
{
    return turkish().toString(date, QStringLiteral("dddd"));
}

QString kindName(BellKind kind)
{
    return bellKindInfo(kind).name;
}

bool readWeek(Database& db, const Calendar& calendar, const QDate& from, int count, QList<WeekDay>& days)
{
    days.clear();
    for (int d = 0; d < count; ++d) {
        WeekDay day;
        day.date = from.addDays(d);
        day.plan = calendar.planFor(day.date);
        if (!day.plan.table.isEmpty() && !TodaySchedule::readSlots(db, day.plan.table, day.slots))
            return false; // one busy read is enough to know: the rest would wait as long again
        days << day;
    }
    return true;
}

std::optional<UpcomingBell> nextBell(const QList<WeekDay>& days, const QDateTime& now)
{
    for (const WeekDay& day : days) {
        if (day.date < now.date() || day.plan.table.isEmpty())
            continue;
        const bool today = day.date == now.date();
        for (int i = 1; i < int(day.slots.size()); ++i) {
            const ScheduleSlot& s = day.slots[i];
            if (!s.active)
                continue;
            for (BellKind kind : AllBellKinds) {
                const QTime& t = s.time(kind);
                if (t.isValid() && (!today || now.time() < t))
                    return UpcomingBell { QDateTime(day.date, t), kind };
            }
        }
    }
    return std::nullopt;
}

QString nextBellLine(const std::optional<UpcomingBell>& next, const QDateTime& now, bool running)
{
    if (!running)
        return QStringLiteral("Ziller durduruldu");
    if (!next)
        return QStringLiteral("Sonraki zil: yok");
    const QString time = bell_check_text::timeText(next->at.time());
    if (next->at.date() == now.date())
        return QStringLiteral("Sonraki zil: bugün %1 %2").arg(time, kindName(next->kind));
    return QStringLiteral("Sonraki zil: %1 %2 %3")
        .arg(turkish().toString(next->at.date(), QStringLiteral("dddd d MMMM")), time, kindName(next->kind));
}

QHash<QString, QString> check(const CheckInput& in)
{
    QHash<QString, QString> out { { WarningList::InactiveRow, QString() }, { WarningList::VolumeText, QString() },
        { WarningList::EmptyDay, QString() } };
    QStringList inactive;
    QStringList emptyDays;
    bool rings[BellKindCount] = {};
    const QDate today = in.now.date();
    for (const WeekDay& day : in.days) {
        if (day.date < today || day.date >= today.addDays(WarnDays) || day.plan.table.isEmpty())
            continue;
        const bool isToday = day.date == today;
        bool anyActive = false;
        bool anyActiveTime = false;
        for (int i = 1; i < int(day.slots.size()); ++i) {
            const ScheduleSlot& s = day.slots[i];
            if (!s.active) {
                // Times typed in without ticking "Aktif": that row never rings. Today only what is still ahead.
                if (isToday ? hasTimeAfter(s, in.now.time()) : hasTime(s))
                    inactive << QStringLiteral("%1 %2. satır: saat girilmiş ama Aktif değil, çalmayacak")
                                    .arg(dayLabel(day))
                                    .arg(i);
                continue;
            }
            anyActive = true;
            anyActiveTime = anyActiveTime || hasTime(s);
            if (isToday && !hasTimeAfter(s, in.now.time()))
                continue; // rung already: its volume matters from tomorrow on
            for (BellKind kind : AllBellKinds)
                if (s.time(kind).isValid())
                    rings[int(kind)] = true;
        }
        // A special day of today or tomorrow with nothing to ring has its own warning.
        const bool specialSoon = day.plan.kind == DayPlan::Kind::Special && day.date <= today.addDays(1);
        if (anyActive && !anyActiveTime && !specialSoon)
            emptyDays << QStringLiteral("%1: Aktif satırlarda zil saati yok, zil çalmayacak").arg(dayLabel(day));
    }
    if (!inactive.isEmpty())
        out[WarningList::InactiveRow] = withCount(inactive.first(), inactive.size() - 1);
    if (!emptyDays.isEmpty())
        out[WarningList::EmptyDay] = withCount(emptyDays.first(), emptyDays.size() - 1);

    QStringList silent;
    for (BellKind kind : AllBellKinds) {
        if (!rings[int(kind)])
            continue;
        const QString& text = in.volumeText[int(kind)];
        // Read as the bell reads it: no leading number, or one that rounds to 0 or below, is no sound.
        if (numericInt(text) <= 0)
            silent << QStringLiteral("%1 sesi '%2': zil duyulmayacak").arg(bellKindInfo(kind).logName, text);
    }
    if (!silent.isEmpty())
        out[WarningList::VolumeText] = withCount(silent.first(), silent.size() - 1);
    return out;
}

} // namespace vd::week_ahead
