#include "sound/qt_media_player.h"

#include "sound/alarm_signal.h"
#include "sound/generated_tone.h"
#include "sound/sound_outputs.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace vd {

QtMediaPlayer::QtMediaPlayer(QObject* parent)
    : MediaPlayer(parent)
    , m_player(new QMediaPlayer(this))
    , m_audio(new QAudioOutput(this))
{
    // Sound goes to the output that is the default now, and follows the default when it moves.
    m_audio->setDevice(SoundOutputs::instance()->defaultOutput());
    // Qt swaps the output of a pipeline that is playing or paused only once its stream passes a probe, which a
    // paused pipeline never does (the main thread waited for ever): the swap waits until the player has stopped.
    connect(SoundOutputs::instance(), &SoundOutputs::defaultChanged, this, [this] {
        m_outputStale = true;
        if (m_player->playbackState() == QMediaPlayer::StoppedState)
            followDefaultOutput();
    });
    m_player->setAudioOutput(m_audio);
    m_audio->setVolume(1.0);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayer::onPlaybackStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &QtMediaPlayer::onError);
    connect(m_player, &QMediaPlayer::durationChanged, this, [this] { armWatchdog(); });
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        // The backend never told us the sound ended: end it ourselves, as an error (never "Bitti").
        if (m_player->playbackState() == QMediaPlayer::PlayingState || m_status == Loading)
            finishWithError(QStringLiteral("oynatıcı sesin sonunu bildirmedi"));
    });
}

QtMediaPlayer::~QtMediaPlayer()
{
    disconnect(m_player, nullptr, this, nullptr);
    m_player->stop();
}

void QtMediaPlayer::followDefaultOutput()
{
    if (!m_outputStale)
        return;
    m_outputStale = false;
    // A stopped player still holds its paused pipeline while it has a source, and swapping that one's output
    // waits for ever: the source goes first (it is set anew right before each sound).
    if (!m_player->source().isEmpty() || m_player->sourceDevice())
        m_player->setSource(QUrl());
    m_audio->setDevice(SoundOutputs::instance()->defaultOutput());
}

void QtMediaPlayer::setStatus(const QString& text)
{
    if (m_status == text)
        return;
    m_status = text;
    Q_EMIT statusChanged();
}

void QtMediaPlayer::setAddress(const QString& path)
{
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        followDefaultOutput();
    m_address = path;
    m_error.clear();
    m_failed = false;
    m_stopRequested = false;
    ++m_generation;
    m_watchdog.stop();
    if (path.isEmpty()) {
        m_player->stop();
        m_player->setSource(QUrl());
        setStatus(Stopped);
        return;
    }
    const std::optional<AlarmKind> alarm = AlarmSignal::kindOf(path);
    const QString alarmFile = alarm ? AlarmSignal::file(*alarm) : QString();
    if (GeneratedTone::isAddress(path) || (alarm && alarmFile.isEmpty())) {
        // The tone or the alarm signal the program makes itself, played from memory: no file is needed.
        if (!m_toneBuffer)
            m_toneBuffer = new QBuffer(this);
        m_toneBuffer->close();
        m_toneBuffer->setData(alarm ? AlarmSignal::wav(*alarm) : GeneratedTone::wav());
        m_toneBuffer->open(QIODevice::ReadOnly);
        m_player->setSourceDevice(m_toneBuffer, QUrl(path.mid(3) + QStringLiteral(".wav")));
        ++m_generation;
        setStatus(Loading);
        m_player->play();
        m_watchdog.start(30000);
        return;
    }
    if (!alarmFile.isEmpty()) {
        // An alarm's own signal, from the file made of it.
        m_remote = false;
        m_player->setSource(QUrl::fromLocalFile(alarmFile));
        ++m_generation;
        setStatus(Loading);
        m_player->play();
        m_watchdog.start(30000);
        return;
    }
    // An http(s) address (a board's video) is played from there; anything else names a file.
    const bool remote = path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    m_remote = remote;
    // The source is set right before playing: set long before, GStreamer delays and cuts the start.
    m_player->setSource(remote ? QUrl(path) : QUrl::fromLocalFile(path));
    ++m_generation; // what the old source reported while it was cut off decides nothing
    if (!remote && !QFileInfo(path).isFile()) {
        // Nothing to play; GStreamer would report it a moment later, this keeps the order simple.
        setStatus(Loading);
        QMetaObject::invokeMethod(
            this,
            [this, path] {
                if (m_address == path && !m_failed)
                    finishWithError(QStringLiteral("dosya bulunamadı"));
            },
            Qt::QueuedConnection);
        return;
    }
    setStatus(Loading);
    m_player->play();
    // Until the duration is known, give the backend a generous while to start.
    m_watchdog.start(30000);
}

void QtMediaPlayer::play()
{
    if (m_address.isEmpty())
        return;
    if (m_player->playbackState() == QMediaPlayer::PausedState) {
        m_stopRequested = false;
        m_player->play();
        return;
    }
    // Already starting or playing this address (setAddress starts at once): nothing more to do.
    if (m_status == Loading || m_status == Playing)
        return;
    setAddress(m_address);
}

void QtMediaPlayer::pause()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
}

void QtMediaPlayer::stop()
{
    m_watchdog.stop();
    m_stopRequested = true;
    ++m_generation;
    m_player->stop();
    setStatus(Stopped);
}

void QtMediaPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    m_audio->setVolume(m_volume / 100.0);
}

void QtMediaPlayer::setMuted(bool muted)
{
    m_muted = muted;
    m_audio->setMuted(muted);
}

qint64 QtMediaPlayer::position() const
{
    return m_player->position();
}

qint64 QtMediaPlayer::duration() const
{
    return m_player->duration();
}

void QtMediaPlayer::setPosition(qint64 ms)
{
    m_player->setPosition(ms);
    // The end has moved: the watchdog waits for the new one.
    armWatchdog(ms);
}

void QtMediaPlayer::armWatchdog(qint64 from)
{
    if (m_player->playbackState() != QMediaPlayer::PlayingState)
        return;
    const qint64 d = m_player->duration();
    if (d <= 0) {
        // A stream that does not tell its length (a video from a web address) has no end to wait for.
        if (m_remote && m_status == Playing)
            m_watchdog.stop();
        return;
    }
    const qint64 position = from >= 0 ? from : m_player->position();
    m_watchdog.start(int(qBound<qint64>(0, d - position, 24LL * 3600 * 1000)) + 10000);
}

void QtMediaPlayer::finishWithError(const QString& reason)
{
    m_failed = true;
    m_error = reason;
    ++m_generation;
    m_watchdog.stop();
    m_player->stop();
    setStatus(Failed);
    setStatus(Stopped);
}

void QtMediaPlayer::onPlaybackStateChanged()
{
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        followDefaultOutput();
    if (m_failed)
        return;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        setStatus(Playing);
        armWatchdog();
        break;
    case QMediaPlayer::PausedState:
        m_watchdog.stop();
        setStatus(Paused);
        break;
    case QMediaPlayer::StoppedState: {
        m_watchdog.stop();
        if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia) {
            endOfMedia();
            break;
        }
        if (m_stopRequested || m_status == Loading) {
            setStatus(Stopped);
            break;
        }
        // The backend may report the stop just before the end of the media; decide once both are in.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != m_generation || m_failed || m_player->playbackState() != QMediaPlayer::StoppedState)
                    return;
                if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
                    endOfMedia();
                else
                    setStatus(Stopped);
            },
            Qt::QueuedConnection);
        break;
    }
    }
}

void QtMediaPlayer::endOfMedia()
{
    if (m_status == Stopped || m_status == Finished || m_status == Failed)
        return;
    setStatus(Finished);
    setStatus(Stopped);
}

void QtMediaPlayer::onMediaStatusChanged()
{
    if (m_failed)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::EndOfMedia:
        m_watchdog.stop();
        endOfMedia();
        break;
    case QMediaPlayer::InvalidMedia:
        finishWithError(
            m_player->errorString().isEmpty() ? QStringLiteral("ses dosyası çözülemedi") : m_player->errorString());
        break;
    default:
        break;
    }
}

void QtMediaPlayer::onError()
{
    if (m_player->error() == QMediaPlayer::NoError || m_failed)
        return;
    finishWithError(m_player->errorString().isEmpty() ? QStringLiteral("oynatıcı hatası") : m_player->errorString());
}

} // namespace vd
