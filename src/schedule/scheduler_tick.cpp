#include "schedule/scheduler_tick.h"

#include <QLocale>

namespace vd {

qint64 wallSecond(const QDateTime& t)
{
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromWallSecond(qint64 second)
{
    return QDateTime(QDate::fromJulianDay(second / 86400), QTime::fromMSecsSinceStartOfDay(int(second % 86400) * 1000));
}

namespace {
QTime timeOf(qint64 second)
{
    return QTime::fromMSecsSinceStartOfDay(int(second % 86400) * 1000);
}
qint64 dayOf(qint64 second)
{
    return second / 86400;
}

// An empty slot time is later than nothing and equals nothing.
bool before(const QTime& now, const QTime& slotTime)
{
    return slotTime.isValid() && now < slotTime;
}
bool equals(const QTime& now, const QTime& slotTime)
{
    return slotTime.isValid() && now == slotTime;
}

void putTwoDigits(QString& s, int at, int v)
{
    s[at] = QChar(u'0' + v / 10);
    s[at + 1] = QChar(u'0' + v % 10);
}
} // namespace

QString tick_text::timeText(const QTime& t)
{
    // Written by hand: the tick runs every second and a format string would be parsed each time.
    QString s = QStringLiteral("00:00:00");
    putTwoDigits(s, 0, t.hour());
    putTwoDigits(s, 3, t.minute());
    putTwoDigits(s, 6, t.second());
    return s;
}

QString tick_text::dateText(const QDate& d)
{
    // The date changes once a day; the tick asks every second.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    static QDate lastDate;
    static QString lastText;
    if (d != lastDate) {
        lastText = turkish.toString(d, QStringLiteral("dd MMMM yyyy dddd"));
        lastDate = d;
    }
    return lastText;
}

QString tick_text::kindText(BellKind kind)
{
    return bellKindInfo(kind).name;
}

QString tick_text::displayHeading(const std::optional<BellKind>& kind)
{
    return kind ? bellKindInfo(*kind).displayHeading : QString();
}

QString tick_text::timeLeftText(qint64 seconds)
{
    // Hours beyond a day stay in the one box of the status page ("93:41:18"); from 100 hours on, whole days.
    if (seconds >= 100 * 3600)
        return QStringLiteral("%1 gün").arg(seconds / 86400);
    QString s = QStringLiteral("%1:00:00").arg(seconds / 3600, 2, 10, QLatin1Char('0'));
    const int at = int(s.size()) - 5;
    putTwoDigits(s, at, int(seconds % 3600 / 60));
    putTwoDigits(s, at + 3, int(seconds % 60));
    return s;
}

void tick_text::format(TickResult& r, const QTime& now, const TickSettings& settings)
{
    r.clock = timeText(now);
    if (r.nextBell) {
        r.nextBellKind = kindText(r.nextBell->kind);
        r.nextBellTime = timeText(r.nextBell->at.time());
        r.timeLeft = timeLeftText(r.nextBell->secondsLeft);
    } else {
        r.nextBellKind.clear();
        r.nextBellTime.clear();
        r.timeLeft.clear();
    }
    r.displayHeading = displayHeading(r.nextBell ? std::optional(r.nextBell->kind) : std::nullopt);
    r.displayTime = r.timeLeft;
    if (settings.instantInfo) {
        r.displayInfo = r.period;
        if (r.period == FreeTime)
            r.displayTime = r.clock;
    } else {
        r.displayInfo = settings.message;
    }
}

DueSeconds dueSeconds(const BellLedger& ledger, qint64 upTo, bool ringingAhead)
{
    DueSeconds due;
    due.ledger = { upTo, ringingAhead };
    if (!ledger.isValid()) {
        due.seconds << upTo;
        return due;
    }
    const qint64 gap = upTo - ledger.through;
    if (gap == 0) {
        due.ledger.ahead = ledger.ahead && ringingAhead;
        return due;
    }
    if (gap == -1 && ledger.ahead) {
        // The tick of the second before one whose bells were already rung early.
        due.ledger = ledger;
        return due;
    }
    if (gap < 0 || gap > MaxCatchUpSeconds) {
        // The clock was set back (that second rings again) or far forward (the skipped bells stay skipped).
        due.seconds << upTo;
        return due;
    }
    for (qint64 s = 1; s <= gap; ++s)
        due.seconds << ledger.through + s;
    return due;
}

QList<DueBell> dueBellsAt(const SlotArray& slots, const QDateTime& at)
{
    QList<DueBell> bells;
    const QTime second = at.time();
    for (int i = 1; i <= 20; ++i) {
        const ScheduleSlot& slot = slots[i];
        if (!slot.active)
            continue;
        bool ahead = false;
        for (BellKind kind : AllBellKinds) {
            if (equals(second, slot.time(kind)))
                bells << DueBell { kind, i, at };
            ahead = ahead || before(second, slot.time(kind));
        }
        if (ahead)
            break;
    }
    return bells;
}

QList<BellKind> bellsAt(const SlotArray& slots, const QTime& second)
{
    QList<BellKind> kinds;
    for (const DueBell& b : dueBellsAt(slots, QDateTime(QDate(2000, 1, 1), second)))
        kinds << b.kind;
    return kinds;
}

QTime shutdownTimeOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() < 5)
        return {};
    return QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
}

bool shutdownDue(const QString& shutdownText, const QDateTime& previousTime, const QDateTime& nowTime)
{
    const QTime at = shutdownTimeOf(shutdownText);
    if (!at.isValid())
        return false;
    const qint64 now = wallSecond(nowTime);
    if (previousTime.isValid()) {
        const qint64 previous = wallSecond(previousTime);
        const qint64 gap = now - previous;
        if (gap == 0)
            return false;
        if (gap > 0 && gap <= MaxCatchUpSeconds) {
            const qint64 target = dayOf(now) * 86400 + at.msecsSinceStartOfDay() / 1000;
            return previous < target && target <= now;
        }
    }
    return timeOf(now) == at;
}

QString shutdownTimeInput(const QString& text)
{
    QString out = text.left(5);
    for (int p = 0; p < out.size(); ++p) {
        if (p == 2) {
            out[p] = u':';
            continue;
        }
        // A character's numeric value, written out, starts with its digit; anything else is 0.
        const QChar c = out[p];
        if (!(c.unicode() >= '0' && c.unicode() <= '9'))
            out[p] = u'0';
    }
    return out;
}

TickResult computeTick(const TickInput& in)
{
    TickResult r;
    const qint64 nowSecond = wallSecond(in.now);
    const QTime now = timeOf(nowSecond);
    r.period = tick_text::FreeTime;
    r.date = tick_text::dateText(in.now.date());

    const DueSeconds due = dueSeconds(in.ledger, nowSecond);
    r.ledger = due.ledger;
    if (in.slots) {
        for (qint64 s : due.seconds) {
            // Only today's timetable is loaded; a catch-up of a few seconds across midnight reaches no
            // bell of yesterday (bells fall on whole minutes).
            if (dayOf(s) == dayOf(nowSecond)) {
                const QList<BellKind> kinds = bellsAt(*in.slots, timeOf(s));
                if (kinds.isEmpty())
                    continue;
                // Only a second that has bells is made a date and time again (it costs a time-zone look-up).
                const QList<DueBell> due = dueBellsAt(*in.slots, fromWallSecond(s));
                r.bells << kinds;
                r.dueBells << due;
            }
        }
    }

    if (in.slots) {
        for (int i = 1; i <= 20; ++i) {
            const ScheduleSlot& slot = (*in.slots)[i];
            if (!slot.active)
                continue;
            // The first bell still ahead names the period (a lesson before the student and the exit bell, a
            // break before the teacher bell).
            for (const BellKindInfo& b : bellKinds()) {
                const QTime at = slot.time(b.kind);
                if (!before(now, at))
                    continue;
                NextBell next;
                next.kind = b.kind;
                next.at = QDateTime(in.now.date(), at);
                next.secondsLeft = now.secsTo(at);
                next.slot = i;
                next.period = QString::number(i) + b.periodBefore;
                r.nextBell = next;
                if (b.kind == BellKind::Exit)
                    r.breakMusic = slot.breakMusic;
                break;
            }
            if (r.nextBell)
                break;
        }
    }
    if (r.nextBell) {
        r.period = r.nextBell->period;
    } else if (!in.silentDay.isEmpty()) {
        r.period = in.silentDay;
        const QDateTime nowTime = fromWallSecond(nowSecond);
        if (in.upcoming && in.upcoming->at > nowTime) {
            NextBell next;
            next.kind = in.upcoming->kind;
            next.at = in.upcoming->at;
            next.secondsLeft = nowTime.secsTo(in.upcoming->at);
            next.period = in.silentDay;
            r.nextBell = next;
        }
    }
    tick_text::format(r, now, in.settings);

    r.shutdown = shutdownDue(in.settings.shutdownTime, in.previousTick, in.now);
    return r;
}

} // namespace vd
