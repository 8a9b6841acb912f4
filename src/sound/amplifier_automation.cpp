/*
 * Decides when the amplifier's relay goes on and off, from the moment of the next bell and from
 * the status of the player. soundDue() arms m_onTimer for the lead before a bell, and the end of a
 * sound arms m_offTimer for the delay after it. m_switchedOnHere records that the relay was put on
 * by this logic; without it the off timer changes nothing. An alarm's hold outranks both timers
 * until release(). Public calls pass through onOwnThread(), and the methods ending in Here expect
 * to be on that thread already.
 */
#include "sound/amplifier_automation.h"

#include "core/clock.h"
#include "sound/media_player.h"
#include "sound/qt_media_player.h"

namespace vd {

AmplifierAutomation::AmplifierAutomation(MediaPlayer* player, Relay relay, const Clock* clock, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_relay(std::move(relay))
    , m_clock(clock)
{
    for (QTimer* t : { &m_onTimer, &m_offTimer }) {
        t->setSingleShot(true);
        // Qt's default coarse timers may be off by about 5 percent of the interval, which grows
        // large when a bell is hours away.
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_onTimer, &QTimer::timeout, this, &AmplifierAutomation::switchOn);
    connect(&m_offTimer, &QTimer::timeout, this, &AmplifierAutomation::offTimeReached);
    if (m_player)
        connect(m_player, &MediaPlayer::statusChanged, this, &AmplifierAutomation::onPlayerStatus);
}

bool AmplifierAutomation::isEnabled() const
{
    return onOwnThread([this] { return m_enabled; });
}

void AmplifierAutomation::setOnLeadMs(int ms)
{
    onOwnThread([this, ms] { m_onLeadMs = qMax(0, ms); });
}

void AmplifierAutomation::setOffDelayMs(int ms)
{
    onOwnThread([this, ms] { m_offDelayMs = qMax(0, ms); });
}

int AmplifierAutomation::onLeadMs() const
{
    return onOwnThread([this] { return m_onLeadMs; });
}

int AmplifierAutomation::offDelayMs() const
{
    return onOwnThread([this] { return m_offDelayMs; });
}

bool AmplifierAutomation::isHeld() const
{
    return onOwnThread([this] { return m_held; });
}

void AmplifierAutomation::playerStatus(const QString& status)
{
    onOwnThread([this, status] {
        m_playerStatus = status;
        onPlayerStatus();
    });
}

QDateTime AmplifierAutomation::now() const
{
    return m_clock ? m_clock->now() : QDateTime::currentDateTime();
}

void AmplifierAutomation::setEnabled(bool enabled)
{
    onOwnThread([this, enabled] { setEnabledHere(enabled); });
}

void AmplifierAutomation::setEnabledHere(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    m_onTimer.stop();
    m_offTimer.stop();
    if (!enabled) {
        // What is on stays on: unticking the box switches nothing; "Kapat" does.
        m_switchedOnHere = false;
        return;
    }
    // Ticking the box takes up the present situation: a sound already running switches on now,
    // otherwise the moment last told is used.
    if (sounding())
        switchOn();
    else
        soundDueHere(m_due);
}

bool AmplifierAutomation::sounding() const
{
    // A sound starting, playing or paused holds the amplifier; one that has ended or failed does not.
    const QString s = m_player ? m_player->statusText() : m_playerStatus;
    return s == QtMediaPlayer::Loading || s == QtMediaPlayer::Playing || s == QtMediaPlayer::Paused;
}

void AmplifierAutomation::switchOn()
{
    if (!m_enabled)
        return;
    // Stopped even when the relay is already on, so that a delay left from the previous sound does
    // not end this one.
    m_offTimer.stop();
    if (m_relay.isOn())
        return;
    m_relay.switchOn();
    // Asked again because switching on can fail. A relay that was on beforehand returned above, so
    // the operator's own switching is not claimed here.
    if (m_relay.isOn())
        m_switchedOnHere = true;
}

void AmplifierAutomation::soundDue(const QDateTime& moment)
{
    onOwnThread([this, moment] { soundDueHere(moment); });
}

void AmplifierAutomation::soundDueHere(const QDateTime& moment)
{
    // Kept while the switching is off as well, so that setEnabledHere() has a moment to work with.
    m_due = moment;
    if (!m_enabled)
        return;
    // This comes again at every tick, so a delay already running must be left alone; restarting it
    // each time would keep the amplifier on.
    if (!moment.isValid()) {
        m_onTimer.stop();
        // A bell it was switched on for that did not sound (a blank chooser, a changed timetable).
        if (m_switchedOnHere && !sounding() && !m_offTimer.isActive())
            m_offTimer.start(m_offDelayMs);
        return;
    }
    // With a bell 10 s away and a lead of 3000 ms the timer runs 7000 ms; with the bell 2 s away
    // the result is negative and the relay goes on now.
    const qint64 until = now().msecsTo(moment) - m_onLeadMs;
    if (until <= 0) {
        m_onTimer.stop();
        switchOn();
        return;
    }
    // A day in milliseconds fits the int that QTimer takes; the next tick sets the timer anew.
    m_onTimer.start(int(qMin<qint64>(until, 24LL * 3600 * 1000)));
}

void AmplifierAutomation::onPlayerStatus()
{
    if (!m_enabled)
        return;
    if (sounding()) {
        // A sound not named ahead (a ceremony sound, music) switches it on as it starts.
        switchOn();
        return;
    }
    const QString s = m_player ? m_player->statusText() : m_playerStatus;
    if (s == MediaPlayer::Stopped && m_switchedOnHere)
        m_offTimer.start(m_offDelayMs);
}

void AmplifierAutomation::holdOn()
{
    onOwnThread([this] { holdOnHere(); });
}

void AmplifierAutomation::holdOnHere()
{
    // Noted at the first hold only. On a second holdOn() the relay is on because of the alarm and
    // would look switched on by hand.
    if (!m_held)
        m_onByHandBeforeHold = m_relay.isOn() && !m_switchedOnHere;
    m_held = true;
    m_offTimer.stop();
    if (!m_relay.isOn())
        m_relay.switchOn();
}

void AmplifierAutomation::release()
{
    onOwnThread([this] { releaseHere(); });
}

void AmplifierAutomation::releaseHere()
{
    if (!m_held)
        return;
    m_held = false;
    if (m_onByHandBeforeHold || !m_relay.isOn())
        return;
    if (!m_enabled) {
        m_relay.switchOff();
        return;
    }
    // Takes over the relay the hold had switched on, since offTimeReached() switches off nothing
    // without this mark. If a sound still runs, its end starts the delay.
    m_switchedOnHere = true;
    if (!sounding())
        m_offTimer.start(m_offDelayMs);
}

void AmplifierAutomation::offTimeReached()
{
    if (m_held || !m_enabled || !m_switchedOnHere || sounding())
        return;
    // The next bell comes within the lead: it would switch on again at once; stay on for it.
    if (m_due.isValid()) {
        const qint64 until = now().msecsTo(m_due);
        // The mark stays set, so the end of that bell, or an invalid moment from soundDue(),
        // starts the delay again.
        if (until >= 0 && until <= m_onLeadMs)
            return;
    }
    m_switchedOnHere = false;
    if (m_relay.isOn())
        m_relay.switchOff();
}

} // namespace vd
