#include "sound/preroll_player.h"

#include "core/clock.h"
#include "sound/bell_output.h"
#include "sound/qt_media_player.h"

namespace vd {

PrerollPlayer::PrerollPlayer(MediaPlayer* main, BellOutput* channel, const Clock* clock, QObject* parent)
    : MediaPlayer(parent)
    , m_main(main)
    , m_channel(channel)
    , m_clock(clock)
    , m_status(main->statusText())
{
    m_volume = main->volume();
    m_muted = main->isMuted();
    m_cutMain.setSingleShot(true);
    m_cutMain.setTimerType(Qt::PreciseTimer);
    connect(&m_cutMain, &QTimer::timeout, this, [this] {
        if (m_onChannel)
            m_main->stop();
    });
    connect(m_main, &MediaPlayer::statusChanged, this, &PrerollPlayer::onMainStatus);
    connect(m_channel, &BellOutput::stateChanged, this, &PrerollPlayer::onChannelState);
    connect(m_channel, &BellOutput::finished, this, &PrerollPlayer::onChannelFinished);
    connect(m_channel, &BellOutput::failed, this, &PrerollPlayer::onChannelFailed);
}

qint64 PrerollPlayer::nowMs() const
{
    return (m_clock ? m_clock->now() : QDateTime::currentDateTime()).toMSecsSinceEpoch();
}

void PrerollPlayer::setStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT statusChanged();
}

void PrerollPlayer::prerollBell(const QString& path, const QDateTime& second, int volume)
{
    m_armedPath = path;
    m_armedSecond = second;
    if (!path.isEmpty())
        m_channel->prepare(path);
    m_channel->arm(path, second, volume < 0 ? m_volume : volume, m_muted);
}

bool PrerollPlayer::isPrerolled(const QString& path) const
{
    return !path.isEmpty() && m_channel->isReady(path);
}

int PrerollPlayer::startLeadMs(const QString& address) const
{
    return isPrerolled(address) ? m_channel->startLeadMs() : m_main->startLeadMs(address);
}

void PrerollPlayer::setAddress(const QString& path)
{
    m_address = path;
    m_cutMain.stop();
    if (!isPrerolled(path)) {
        if (m_onChannel) {
            m_onChannel = false;
            m_channel->stop();
        }
        m_mainStartedMs = QDateTime::currentMSecsSinceEpoch();
        m_main->setAddress(path);
        setStatus(m_main->statusText()); // the main player's status is ours again
        return;
    }
    startOnChannel();
}

void PrerollPlayer::startOnChannel()
{
    // A bell rung shortly before its prerolled second starts on that second; any other start is at once.
    qint64 at = 0;
    qint64 ahead = 0;
    bool armed = false;
    if (m_address == m_armedPath && m_armedSecond.isValid()) {
        ahead = m_armedSecond.toMSecsSinceEpoch() - nowMs();
        if (ahead > 0 && ahead <= ArmWindowMs)
            at = QDateTime::currentMSecsSinceEpoch() + ahead;
        // The armed bell itself, on time or late: a channel that has started it already keeps it as it is.
        armed = ahead <= ArmWindowMs;
    }
    m_onChannel = true;
    m_channelError.clear();
    m_channel->setVolume(m_volume);
    m_channel->setMuted(m_muted);
    const bool started = armed ? m_channel->playArmed(m_address, m_armedSecond, at) : m_channel->play(m_address, at);
    if (!started) {
        // The sound output would not open a stream of its own: the main player plays it as before.
        m_onChannel = false;
        m_main->setAddress(m_address);
        setStatus(m_main->statusText());
        return;
    }
    setStatus(QtMediaPlayer::Loading);
    if (armed) {
        const qint64 heard = m_channel->startedByItself(m_address, m_armedSecond);
        if (heard > 0)
            Q_EMIT heardSince(heard);
    }
    // What the main player plays goes on until the bell's second, then stops; a sound given to it a moment
    // ago (the other bell of the same second) is cut at once, as a new address cuts the old one.
    const bool justStarted = QDateTime::currentMSecsSinceEpoch() - m_mainStartedMs < 1000;
    if (at > 0 && !justStarted)
        m_cutMain.start(int(ahead));
    else
        m_main->stop();
}

void PrerollPlayer::play()
{
    if (!m_onChannel) {
        m_main->play();
        return;
    }
    switch (m_channel->state()) {
    case BellOutput::State::Paused:
        m_channel->resume();
        return;
    case BellOutput::State::Waiting:
    case BellOutput::State::Playing:
        return; // already started by setAddress
    case BellOutput::State::Idle:
        break;
    }
    if (isPrerolled(m_address)) {
        startOnChannel();
        return;
    }
    // The file changed since it was decoded: play it from the file.
    m_onChannel = false;
    m_main->setAddress(m_address);
    setStatus(m_main->statusText());
}

void PrerollPlayer::pause()
{
    if (m_onChannel)
        m_channel->pause();
    else
        m_main->pause();
}

void PrerollPlayer::stop()
{
    m_cutMain.stop();
    if (m_onChannel) {
        m_channel->stop();
        m_main->stop();
        setStatus(Stopped);
        return;
    }
    m_main->stop();
}

void PrerollPlayer::cancelAhead()
{
    if (!m_onChannel || m_channel->state() != BellOutput::State::Waiting) {
        stop();
        return;
    }
    m_cutMain.stop();
    m_onChannel = false;
    m_channel->stop(); // the stream goes with every sample it was handed
    m_address = m_main->address();
    setStatus(m_main->statusText());
}

void PrerollPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    // The main player keeps the volume too: a sound cut off at the bell's second plays on at it until then.
    m_main->setVolume(m_volume);
    if (m_onChannel)
        m_channel->setVolume(m_volume);
}

void PrerollPlayer::setMuted(bool muted)
{
    m_muted = muted;
    m_main->setMuted(muted);
    m_channel->setMuted(muted);
}

qint64 PrerollPlayer::position() const
{
    return m_onChannel ? m_channel->positionMs() : m_main->position();
}

qint64 PrerollPlayer::duration() const
{
    return m_onChannel ? m_channel->durationMs() : m_main->duration();
}

void PrerollPlayer::setPosition(qint64 ms)
{
    if (!m_onChannel)
        m_main->setPosition(ms);
}

void PrerollPlayer::onMainStatus()
{
    if (!m_onChannel)
        setStatus(m_main->statusText());
}

void PrerollPlayer::onChannelState()
{
    if (!m_onChannel)
        return;
    switch (m_channel->state()) {
    case BellOutput::State::Waiting:
        setStatus(QtMediaPlayer::Loading);
        break;
    case BellOutput::State::Playing:
        setStatus(QtMediaPlayer::Playing);
        Q_EMIT heardLate(m_channel->lastLatenessMs());
        break;
    case BellOutput::State::Paused:
        setStatus(QtMediaPlayer::Paused);
        break;
    case BellOutput::State::Idle:
        break; // finished() or failed() says how it ended; a stop() has set the status itself
    }
}

void PrerollPlayer::onChannelFinished()
{
    if (!m_onChannel)
        return;
    setStatus(Finished);
    setStatus(Stopped);
}

void PrerollPlayer::onChannelFailed()
{
    if (!m_onChannel)
        return;
    m_channelError = m_channel->lastError();
    setStatus(QtMediaPlayer::Failed);
    setStatus(Stopped);
}

} // namespace vd
