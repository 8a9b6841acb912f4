/*
 * Turns one snapshot of the timetable and the caller's findings into warning texts.
 * remainingBells() flattens the slot rows into one time-ordered list; checkBells() filters it by
 * what was found for each bell's kind and words a warning from the earliest hit plus a count of
 * the others. No state is kept between calls.
 */
#include "schedule/bell_check.h"

#include "core/warning_list.h"

#include <algorithm>

namespace vd {

namespace bell_check_text {
QString bellName(BellKind kind)
{
    return bellKindInfo(kind).logName;
}

QString timeText(const QTime& t)
{
    return t.toString(t.second() == 0 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
}
} // namespace bell_check_text

QList<RemainingBell> remainingBells(const SlotArray& slots, const QTime& now)
{
    QList<RemainingBell> out;
    // Rows are numbered from 1, so element 0 of the array is not read.
    for (int i = 1; i <= 20; ++i) {
        const ScheduleSlot& s = slots[i];
        if (!s.active)
            continue;
        // The comparison is strict: a bell due exactly at `now` no longer counts as remaining.
        for (BellKind kind : AllBellKinds)
            if (s.time(kind).isValid() && s.time(kind) > now)
                out << RemainingBell { s.time(kind), kind, i };
    }
    // Bells at the same time stay in row order, then in AllBellKinds order. checkBells() needs the
    // sorting, as it takes first() for the earliest bell.
    std::stable_sort(
        out.begin(), out.end(), [](const RemainingBell& a, const RemainingBell& b) { return a.time < b.time; });
    return out;
}

namespace {
QString withCount(const QString& text, qsizetype others)
{
    // arg() works on the suffix alone, so a "%1" inside `text` stays as it is. Three hits give
    // others = 2 and the suffix " (+2)".
    return others > 0 ? text + QStringLiteral(" (+%1)").arg(others) : text;
}

// The timetable column's caption of a time field (OGRENCI -> "Öğrenci").
QString fieldName(const QString& field)
{
    for (const BellKindInfo& b : bellKinds())
        if (b.timeField == field)
            return b.columnName;
    return field;
}
} // namespace

QHash<QString, QString> checkBells(const BellCheckInput& in)
{
    // All four keys are present from the start, so a caller that copies every pair also overwrites
    // the text of a problem that is gone.
    QHash<QString, QString> out { { WarningList::Melody, QString() }, { WarningList::Volume, QString() },
        { WarningList::RowTime, QString() }, { WarningList::SchedulerStopped, QString() } };
    const QList<RemainingBell> bells = in.slots ? remainingBells(*in.slots, in.now.time()) : QList<RemainingBell> {};

    QList<RemainingBell> badMelody;
    QList<RemainingBell> silent;
    for (const RemainingBell& b : bells) {
        if (!in.melodyProblem[int(b.kind)].isEmpty())
            badMelody << b;
        if (in.volume[int(b.kind)] <= 0)
            silent << b;
    }
    using namespace bell_check_text;
    if (!badMelody.isEmpty()) {
        const RemainingBell& b = badMelody.first();
        out[WarningList::Melody] = withCount(
            QStringLiteral("%1 %2: %3").arg(timeText(b.time), bellName(b.kind), in.melodyProblem[int(b.kind)]),
            badMelody.size() - 1);
    }
    if (!silent.isEmpty()) {
        const RemainingBell& b = silent.first();
        out[WarningList::Volume] = withCount(
            QStringLiteral("%1 %2: ses seviyesi 0").arg(timeText(b.time), bellName(b.kind)), silent.size() - 1);
    }
    if (!in.unreadable.isEmpty()) {
        const TodaySchedule::UnreadableTime& u = in.unreadable.first();
        out[WarningList::RowTime] = withCount(
            QStringLiteral("%1. satır %2 saati okunamıyor: %3").arg(u.slot).arg(fieldName(u.field), u.stored),
            in.unreadable.size() - 1);
    }
    // With no bell left today a stopped scheduler silences nothing, so it gives no warning.
    if (!in.schedulerRunning && !bells.isEmpty())
        out[WarningList::SchedulerStopped]
            = QStringLiteral("Ziller durduruldu: %1 zili çalmayacak").arg(timeText(bells.first().time));
    return out;
}

} // namespace vd
