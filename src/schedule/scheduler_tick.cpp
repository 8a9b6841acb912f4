#include "scheduler_tick.h"

#include <QLocale>

namespace vd {

namespace {
QDateTime wholeSecond(const QDateTime& t)
{
    return t.addMSecs(-t.time().msec());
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

QString heading(const QString& kind)
{
    if (kind == tick_text::StudentBell)
        return QStringLiteral("Derse Giriş Ziline\rKalan Süre:");
    if (kind == tick_text::TeacherBell)
        return QStringLiteral("Öğretmen Ziline\rKalan Süre:");
    if (kind == tick_text::ExitBell)
        return QStringLiteral("Dersten Çıkış Ziline\rKalan Süre:");
    return kind;
}
} // namespace

QString tick_text::timeText(const QTime& t)
{
    return t.toString(QStringLiteral("HH:mm:ss"));
}

QString tick_text::dateText(const QDate& d)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toString(d, QStringLiteral("dd MMMM yyyy dddd"));
}

DueSeconds dueSeconds(const BellLedger& ledger, const QDateTime& upToTime, bool ringingAhead)
{
    const QDateTime upTo = wholeSecond(upToTime);
    DueSeconds due;
    due.ledger = { upTo, ringingAhead };
    if (!ledger.through.isValid()) {
        due.seconds << upTo;
        return due;
    }
    const qint64 gap = ledger.through.secsTo(upTo);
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
        due.seconds << ledger.through.addSecs(s);
    return due;
}

QList<BellKind> bellsAt(const SlotArray& slots, const QTime& second)
{
    QList<BellKind> bells;
    for (int i = 1; i <= 20; ++i) {
        const ScheduleSlot& slot = slots[i];
        if (!slot.active)
            continue;
        if (equals(second, slot.student))
            bells << BellKind::Student;
        if (equals(second, slot.teacher))
            bells << BellKind::Teacher;
        if (equals(second, slot.exit))
            bells << BellKind::Exit;
        if (before(second, slot.student) || before(second, slot.teacher) || before(second, slot.exit))
            break;
    }
    return bells;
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
    const QDateTime now = wholeSecond(nowTime);
    if (previousTime.isValid()) {
        const QDateTime previous = wholeSecond(previousTime);
        const qint64 gap = previous.secsTo(now);
        if (gap == 0)
            return false;
        if (gap > 0 && gap <= MaxCatchUpSeconds) {
            const QDateTime target(now.date(), at);
            return previous < target && target <= now;
        }
    }
    return now.time() == at;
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
    const QDateTime nowDt = wholeSecond(in.now);
    const QTime now = nowDt.time();
    r.period = tick_text::FreeTime;
    r.clock = tick_text::timeText(now);
    r.date = tick_text::dateText(nowDt.date());

    const DueSeconds due = dueSeconds(in.ledger, nowDt);
    r.ledger = due.ledger;
    if (in.slots) {
        for (const QDateTime& s : due.seconds) {
            // Only today's timetable is loaded; a catch-up of a few seconds across midnight reaches no
            // bell of yesterday (bells fall on whole minutes).
            if (s.date() == nowDt.date())
                r.bells << bellsAt(*in.slots, s.time());
        }
    }

    QTime next = now;
    if (in.slots) {
        for (int i = 1; i <= 20; ++i) {
            const ScheduleSlot& slot = (*in.slots)[i];
            if (!slot.active)
                continue;
            if (before(now, slot.student)) {
                next = slot.student;
                r.period = QString::number(i) + QStringLiteral(".Ders");
                r.nextBellKind = tick_text::StudentBell;
                break;
            }
            if (before(now, slot.teacher)) {
                next = slot.teacher;
                r.period = QString::number(i) + QStringLiteral(".Tenefüs");
                r.nextBellKind = tick_text::TeacherBell;
                break;
            }
            if (before(now, slot.exit)) {
                next = slot.exit;
                r.period = QString::number(i) + QStringLiteral(".Ders");
                r.nextBellKind = tick_text::ExitBell;
                r.breakMusic = slot.breakMusic;
                break;
            }
        }
    }
    if (next == now) {
        r.nextBellKind.clear();
    } else {
        r.nextBellTime = tick_text::timeText(next);
        r.timeLeft = QTime(0, 0).addSecs(now.secsTo(next)).toString(QStringLiteral("HH:mm:ss"));
    }

    r.displayHeading = heading(r.nextBellKind);
    r.displayTime = r.timeLeft;
    if (in.settings.instantInfo) {
        r.displayInfo = r.period;
        if (r.period == tick_text::FreeTime)
            r.displayTime = r.clock;
    } else {
        r.displayInfo = in.settings.message;
    }

    r.shutdown = shutdownDue(in.settings.shutdownTime, in.previousTick, nowDt);
    return r;
}

} // namespace vd
