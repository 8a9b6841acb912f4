#include "session/school_day_view.h"

#include "core/warning_list.h"
#include "schedule/scheduler.h"
#include "schedule/today_schedule.h"

namespace vd {

namespace {

// The outcome of a bell log line, by the words the log writes for it; none for words it does not write.
std::optional<BellLog::Outcome> outcomeOf(const QString& text)
{
    for (BellLog::Outcome o : { BellLog::Outcome::Rang, BellLog::Outcome::FallbackDefault,
             BellLog::Outcome::GeneratedTone, BellLog::Outcome::Failed, BellLog::Outcome::Holiday })
        if (BellLog::outcomeText(o) == text)
            return o;
    return std::nullopt;
}

} // namespace

SchoolDayView::SchoolDayView(const Sources& sources, QObject* parent)
    : QObject(parent)
    , m_sources(sources)
    , m_period(tick_text::FreeTime)
{
    if (m_sources.texts)
        connect(m_sources.texts, &StatusTexts::changed, this, &SchoolDayView::changed);
    if (m_sources.warnings)
        connect(m_sources.warnings, &WarningList::changed, this, &SchoolDayView::changed);
    if (m_sources.scheduler)
        connect(m_sources.scheduler, &Scheduler::runningChanged, this, &SchoolDayView::changed);
}

QString SchoolDayView::period() const
{
    return m_period;
}

QString SchoolDayView::silentDayReason() const
{
    if (!m_sources.today || !m_sources.today->plan().silent())
        return {};
    return m_sources.today->plan().name;
}

QStringList SchoolDayView::warnings() const
{
    return m_sources.warnings ? m_sources.warnings->lines() : QStringList();
}

QString SchoolDayView::nowPlaying() const
{
    return text(StatusTexts::NowPlaying);
}

bool SchoolDayView::isRunning() const
{
    return m_sources.scheduler && m_sources.scheduler->isRunning();
}

QList<SchoolDayView::DayBell> SchoolDayView::todaysBells() const
{
    QList<DayBell> bells;
    if (!m_sources.today)
        return bells;
    const SlotArray& slots = m_sources.today->slots();
    for (int i = 1; i <= 20; ++i) {
        const ScheduleSlot& slot = slots[i];
        if (!slot.active)
            continue;
        for (BellKind kind : AllBellKinds)
            if (slot.time(kind).isValid())
                bells << DayBell { i, kind, slot.time(kind), std::nullopt, {} };
    }
    if (!m_sources.bellLog || bells.isEmpty())
        return bells;
    // A line is a bell's when its second, kind and row are the bell's; a later line (a bell rung again after
    // the clock was set back) tells the last word.
    for (const QStringList& line : m_sources.bellLog->readDay(m_sources.today->loadedFor())) {
        const QTime scheduled = QTime::fromString(line.value(0), QStringLiteral("HH:mm:ss"));
        if (!scheduled.isValid())
            continue; // a sound started by hand
        const int lesson = line.value(3).toInt();
        for (DayBell& b : bells) {
            if (b.slot != lesson || b.time != scheduled || bellKindInfo(b.kind).logName != line.value(2))
                continue;
            b.outcome = outcomeOf(line.value(6));
            b.reason = line.value(7);
        }
    }
    return bells;
}

QString SchoolDayView::text(StatusTexts::Field field) const
{
    return m_sources.texts ? m_sources.texts->text(field) : QString();
}

void SchoolDayView::applyTick(const TickResult& result)
{
    m_next = result.nextBell;
    m_period = result.period;
    Q_EMIT changed();
}

void SchoolDayView::refresh()
{
    Q_EMIT changed();
}

} // namespace vd
