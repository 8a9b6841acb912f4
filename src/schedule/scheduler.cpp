/*
 * Keeps two single-shot timers in step with the clock: one fires just after a second begins, the
 * other ahead of a second that has bells. Each tick arms both afresh from the current time, so a
 * late timer does not shift the ones after it. Stopping halts both, and the running flag guards
 * their handlers.
 */
#include "schedule/scheduler.h"

#include "core/logging.h"

#include "core/clock.h"
#include "core/status_texts.h"

#include <algorithm>

namespace vd {

Scheduler::Scheduler(StatusTexts* status, QObject* parent)
    : QObject(parent)
    , m_status(status)
{
    for (QTimer* t : { &m_tickTimer, &m_ringTimer }) {
        t->setTimerType(Qt::PreciseTimer);
        t->setSingleShot(true);
    }
    connect(&m_tickTimer, &QTimer::timeout, this, &Scheduler::onTickTimer);
    connect(&m_ringTimer, &QTimer::timeout, this, &Scheduler::onRingTimer);
    arm();
}

void Scheduler::setClock(const Clock* clock)
{
    m_clock = clock;
    if (m_running)
        arm();
}

QDateTime Scheduler::now() const
{
    return m_clock ? m_clock->now() : QDateTime::currentDateTime();
}

void Scheduler::arm()
{
    const QDateTime t = now();
    // At 12:00:00.250 this is 750, so the tick timer runs 755 ms; with a lead of 300 the early
    // ring comes after 450.
    const int toBoundary = 1000 - t.time().msec();
    m_tickTimer.start(toBoundary + TickOffsetMs);
    m_ringTimer.stop();
    if (!m_lead)
        return;
    const QDateTime coming = t.addMSecs(toBoundary);
    const int lead = m_lead(coming);
    if (lead < 0)
        return;
    m_ringSecond = coming;
    m_ringTimer.start(qMax(0, toBoundary - lead));
}

void Scheduler::reconsiderLead()
{
    // The ring timer is inactive once it has fired, so a second already announced is not announced
    // again.
    if (!m_running || !m_lead || !m_ringTimer.isActive())
        return;
    const int lead = m_lead(m_ringSecond);
    if (lead < 0)
        return;
    const qint64 left = now().msecsTo(m_ringSecond);
    m_ringTimer.start(int(std::clamp<qint64>(left - lead, 0, 1000)));
}

void Scheduler::onTickTimer()
{
    if (!m_running)
        return;
    Q_EMIT tick();
    // Asked again because a slot connected to tick() may have called stop(); arming then would
    // restart the timers.
    if (m_running)
        arm();
}

void Scheduler::onRingTimer()
{
    if (m_running)
        Q_EMIT ringAhead(m_ringSecond);
}

void Scheduler::start()
{
    Q_EMIT titleChanged(RunningTitle);
    if (m_running)
        return;
    m_running = true;
    arm();
    qCInfo(lcSchedule) << "bells started";
    Q_EMIT runningChanged(true);
}

void Scheduler::stop()
{
    const bool was = m_running;
    m_running = false;
    m_tickTimer.stop();
    m_ringTimer.stop();
    Q_EMIT titleChanged(StoppedTitle);
    m_status->setText(StatusTexts::NextBellTime, StoppedText);
    if (was) {
        qCInfo(lcSchedule) << "bells stopped";
        Q_EMIT runningChanged(false);
    }
}

} // namespace vd
