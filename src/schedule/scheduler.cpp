#include "scheduler.h"

#include "store/status_texts.h"

namespace vd {

Scheduler::Scheduler(StatusTexts* status, QObject* parent)
    : QObject(parent)
    , m_status(status)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    armTimer();
}

void Scheduler::armTimer() { m_timer.start(); }

void Scheduler::start()
{
    Q_EMIT titleChanged(RunningTitle);
    if (m_running)
        return;
    m_running = true;
    armTimer();
    Q_EMIT runningChanged(true);
}

void Scheduler::stop()
{
    const bool was = m_running;
    m_running = false;
    m_timer.stop();
    Q_EMIT titleChanged(StoppedTitle);
    m_status->setText(StatusTexts::NextBellTime, StoppedText);
    if (was)
        Q_EMIT runningChanged(false);
}

} // namespace vd
