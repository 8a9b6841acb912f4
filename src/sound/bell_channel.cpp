/*
 * Plays bell melodies from memory so that their first sample is heard at a given wall-clock
 * moment. prepare() queues files that are decoded one at a time into m_cache; play() needs a
 * cached melody and opens an output stream early, filled with silence. AlignedBellSource works out
 * at which byte of that stream the melody belongs, and poll() compares this place with what the
 * output has played to move the state from Waiting to Playing to Idle. The start-up time and
 * lateness measured on the way feed startLeadMs(), which tells how early to open the next stream.
 * closeStream() ends a stream without touching the state, which is left to its callers.
 */
#include "sound/bell_channel.h"

#include "sound/sound_outputs.h"

#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace vd {

namespace {
// Real time and not a monotonic clock, because the bells' moments are counted from the epoch.
qint64 nowUs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}
} // namespace

// The stream the sound output pulls from: silence until the melody's place, the melody, then silence
// until the channel has seen the melody's end leave the output. The place is worked out from what the
// output reports it has played, at the last read before the melody's first byte has to be handed over.
class AlignedBellSource : public QIODevice {
public:
    AlignedBellSource(const QByteArray& pcm, const QAudioFormat& format, qint64 atUs, QAudioSink* sink)
        : m_pcm(pcm)
        , m_frame(qMax(1, format.bytesPerFrame()))
        , m_bytesPerSecond(double(format.bytesForDuration(1000000)))
        , m_atUs(atUs)
        , m_sink(sink)
    {
    }

    qint64 melodyAt() const { return m_melodyAt; }
    double latenessMs() const { return m_latenessMs; }
    qint64 melodyBytes() const { return m_pcm.size(); }
    double usFor(qint64 bytes) const { return bytes * 1e6 / m_bytesPerSecond; }

    bool isSequential() const override { return true; }
    // The stream has no end of its own, so it reports plenty to read at any time; poll() closes it
    // once the melody has been heard.
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxLen) override
    {
        // Whole frames only: a partial frame would shift the left and right samples of everything
        // that follows.
        const qint64 len = maxLen - maxLen % m_frame;
        // Tried at every read until it succeeds; a read that leaves the melody unplaced is filled
        // with silence.
        if (m_melodyAt < 0)
            place(len);
        qint64 n = 0;
        while (n < len) {
            if (m_melodyAt < 0 || m_handed < m_melodyAt || m_handed >= m_melodyAt + m_pcm.size()) {
                // Silence before the melody is placed, up to its place, and after its end.
                qint64 chunk = len - n;
                // Stops the silence exactly at the melody's place, so one read can hold the end of
                // the silence and the start of the melody.
                if (m_melodyAt >= 0 && m_handed < m_melodyAt)
                    chunk = qMin(chunk, m_melodyAt - m_handed);
                std::memset(data + n, 0, size_t(chunk));
                n += chunk;
                m_handed += chunk;
                continue;
            }
            const qint64 offset = m_handed - m_melodyAt;
            // Copies up to the end of the read or of the melody, whichever is nearer; the loop
            // fills the rest with silence.
            const qint64 chunk = qMin(len - n, m_pcm.size() - offset);
            std::memcpy(data + n, m_pcm.constData() + offset, size_t(chunk));
            n += chunk;
            m_handed += chunk;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void place(qint64 len)
    {
        // No moment given: the melody starts with the next byte handed over.
        if (m_atUs <= 0) {
            m_melodyAt = m_handed;
            return;
        }
        // processedUSecs() is the stream time that has left the output now (the server's latency
        // report taken off): the byte for the moment lies that much further on.
        const qint64 t = nowUs();
        // With 200000 us played and the moment 300000 us ahead, the melody belongs at 500000 us of
        // the stream, which is byte 88200 at 44.1 kHz, 16-bit stereo (176400 bytes a second).
        const double streamUs = double(m_sink->processedUSecs()) + double(m_atUs - t);
        qint64 at = qint64(streamUs * m_bytesPerSecond / 1e6);
        at -= at % m_frame;
        if (at >= m_handed + len)
            return; // not in this read: place it at a later one, with a fresher report
        // That byte was already handed over as silence, so the melody starts now, whole but late:
        // 17640 bytes past the place is 100 ms at 176400 bytes a second.
        if (at < m_handed) {
            m_latenessMs = usFor(m_handed - at) / 1000.0;
            at = m_handed;
        }
        m_melodyAt = at;
    }

    QByteArray m_pcm;
    int m_frame;
    double m_bytesPerSecond;
    qint64 m_atUs;
    QAudioSink* m_sink;
    qint64 m_handed = 0;
    qint64 m_melodyAt = -1;
    double m_latenessMs = 0;
};

BellChannel::BellChannel(QObject* parent)
    : BellOutput(parent)
{
    const QAudioDevice device = SoundOutputs::instance()->defaultOutput();
    const int rate = device.isNull() ? 0 : device.preferredFormat().sampleRate();
    // The format is settled here for the decoded melodies, the output streams and the byte
    // arithmetic alike. Using the output's own rate spares a conversion; a rate outside 8000 to
    // 192000, or no output, gives 44100.
    m_format.setSampleRate(rate >= 8000 && rate <= 192000 ? rate : 44100);
    m_format.setChannelCount(2);
    m_format.setSampleFormat(QAudioFormat::Int16);
    m_poll.setInterval(10);
    m_poll.setTimerType(Qt::PreciseTimer);
    connect(&m_poll, &QTimer::timeout, this, &BellChannel::poll);
    // A bell waiting for its moment plays on the output that is the default then: its stream is opened
    // again on the new default while there is time to place it.
    connect(SoundOutputs::instance(), &SoundOutputs::defaultChanged, this, [this] {
        if (m_warmingUp) {
            closeStream();
            return;
        }
        // A melody that already has its place, or that has no moment to wait for, stays on its
        // stream.
        if (m_state != State::Waiting || !m_source || m_source->melodyAt() >= 0 || m_playAtMs <= 0)
            return;
        if (m_playAtMs - nowUs() / 1000 < ReopenMinMs)
            return;
        const QString path = m_playing;
        // play() reports failure only by its return value, so the state and the signal are seen to
        // here.
        if (!play(path, m_playAtMs)) {
            m_lastError = NoOutputText;
            setState(State::Idle);
            Q_EMIT failed();
        }
    });
}

BellChannel::~BellChannel()
{
    closeStream();
    if (m_decoder) {
        // Disconnected before stop(), so that no decoder signal reaches a channel being destroyed.
        disconnect(m_decoder, nullptr, this, nullptr);
        m_decoder->stop();
    }
}

void BellChannel::prepare(const QString& path)
{
    // A path that is ready, in work or queued is not taken twice; for one that is ready no
    // prepared() follows.
    if (path.isEmpty() || isReady(path) || path == m_decoding || m_queue.contains(path))
        return;
    m_queue << path;
    // With a decoder at work the path just waits, as decoderDone() goes on to the next one.
    if (!m_decoder)
        decodeNext();
}

bool BellChannel::isReady(const QString& path) const
{
    const auto it = m_cache.constFind(path);
    if (it == m_cache.constEnd())
        return false;
    const QFileInfo fi(path);
    // Size and modification time must both match the decoded file, so a melody replaced under the
    // same name counts as not ready and can be prepared again.
    return fi.isFile() && fi.size() == it->fileSize && fi.lastModified() == it->modified;
}

QHash<QString, QPair<qint64, QDateTime>> BellChannel::decodedFiles() const
{
    QHash<QString, QPair<qint64, QDateTime>> out;
    for (auto it = m_cache.constBegin(); it != m_cache.constEnd(); ++it)
        out.insert(it.key(), qMakePair(it->fileSize, it->modified));
    return out;
}

void BellChannel::decodeNext()
{
    // Skips what needs no decoding, starts one decoder and returns; the loop goes on through
    // decoderDone().
    while (!m_queue.isEmpty()) {
        const QString path = m_queue.takeFirst();
        if (isReady(path))
            continue;
        const QFileInfo fi(path);
        if (!fi.isFile()) {
            Q_EMIT prepared(path, false);
            continue;
        }
        m_decoding = path;
        m_decoded.clear();
        m_decodeTooLong = false;
        m_decoder = new QAudioDecoder(this);
        m_decoder->setAudioFormat(m_format);
        connect(m_decoder, &QAudioDecoder::bufferReady, this, [this] {
            const QAudioBuffer b = m_decoder->read();
            // The flag covers both refusals, too long and a foreign format. Buffers still arriving
            // after one are read and dropped, and finished() then counts as a failure.
            if (m_decodeTooLong)
                return;
            if (b.format() != m_format) {
                // The backend would not convert: this melody plays on the main player.
                m_decodeTooLong = true;
                m_decoder->stop();
                decoderDone(false);
                return;
            }
            m_decoded.append(b.constData<char>(), b.byteCount());
            if (m_decoded.size() > MaxMelodyBytes) {
                m_decodeTooLong = true;
                m_decoder->stop();
                decoderDone(false);
            }
        });
        connect(m_decoder, &QAudioDecoder::finished, this, [this] { decoderDone(!m_decodeTooLong); });
        connect(m_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this,
            [this](QAudioDecoder::Error) { decoderDone(false); });
        m_decoder->setSource(QUrl::fromLocalFile(path));
        m_decoder->start();
        return;
    }
}

void BellChannel::decoderDone(bool ok)
{
    if (!m_decoder)
        return;
    QAudioDecoder* decoder = m_decoder;
    m_decoder = nullptr;
    disconnect(decoder, nullptr, this, nullptr);
    // This runs inside one of the decoder's own signals, so it must not be deleted on the spot.
    decoder->deleteLater();
    const QString path = m_decoding;
    m_decoding.clear();
    // A file that decodes without error but yields no sound counts as failed.
    ok = ok && !m_decoded.isEmpty();
    if (ok) {
        const QFileInfo fi(path);
        Entry e;
        e.pcm = m_decoded;
        e.fileSize = fi.size();
        e.modified = fi.lastModified();
        e.used = ++m_useCounter;
        m_cache.insert(path, e);
        trimCache();
    }
    m_decoded.clear();
    Q_EMIT prepared(path, ok);
    decodeNext();
}

void BellChannel::trimCache()
{
    qint64 total = 0;
    for (const Entry& e : std::as_const(m_cache))
        total += e.pcm.size();
    // Drops the melody least recently decoded or played until the total fits. One entry is kept
    // even if it alone exceeds the limit.
    while (total > MaxCacheBytes && m_cache.size() > 1) {
        auto oldest = m_cache.end();
        // The current melody is passed over because durationMs() and the reopening on a new
        // default output look it up in the cache.
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
            if (it.key() != m_playing && (oldest == m_cache.end() || it->used < oldest->used))
                oldest = it;
        if (oldest == m_cache.end())
            break;
        total -= oldest->pcm.size();
        m_cache.erase(oldest);
    }
}

bool BellChannel::play(const QString& path, qint64 atMsSinceEpoch)
{
    closeStream();
    auto it = m_cache.find(path);
    if (it == m_cache.end() || !isReady(path))
        return false;
    const QAudioDevice device = SoundOutputs::instance()->defaultOutput();
    if (device.isNull())
        return false;
    it->used = ++m_useCounter;
    m_warmingUp = false;
    m_playing = path;
    m_playAtMs = atMsSinceEpoch;
    m_heardAtMs = 0;
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    m_sink->setVolume(m_muted ? 0.0 : m_volume / 100.0);
    const qint64 atUs = atMsSinceEpoch * 1000;
    // A moment already past becomes 0, which the source takes as "at once".
    m_source = std::make_unique<AlignedBellSource>(it->pcm, m_format, atUs > nowUs() ? atUs : 0, m_sink.get());
    m_source->open(QIODevice::ReadOnly);
    // Taken before the start, as the base from which poll() measures the start-up time.
    m_startedAtUs = nowUs();
    m_startUpNoted = false;
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State) {
        // An underrun is only a gap in the sound, and the stream goes on; other errors end it.
        if (m_sink && m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError) {
            // A sink that fails while it starts (no sound server) is not deleted inside its own start.
            if (m_starting)
                return;
            // Read before closeStream(), which clears the flag; the loss of a warm-up stream
            // concerns no bell and is not reported as failed().
            const bool warmUp = m_warmingUp;
            closeStream();
            setState(State::Idle);
            m_lastError = LostOutputText;
            if (!warmUp)
                Q_EMIT failed();
        }
    });
    m_starting = true;
    m_sink->start(m_source.get());
    m_starting = false;
    // Errors raised during start() were passed over by the handler above, so they are picked up
    // here.
    if (m_sink->error() == QAudio::OpenError || m_sink->error() == QAudio::FatalError
        || m_sink->state() == QAudio::StoppedState) {
        closeStream();
        return false;
    }
    // Also for a bell without a moment: poll() reports Playing once its first byte has left the
    // output.
    setState(State::Waiting);
    m_poll.start();
    return true;
}

// Runs 150 ms of silence through the same path as a bell, so that the start-up time is measured
// before the first one. It stays out of the way of an open stream, and play() closes it when a
// bell comes.
void BellChannel::warmUp()
{
    if (m_sink)
        return;
    const QAudioDevice device = SoundOutputs::instance()->defaultOutput();
    if (device.isNull())
        return;
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    const QByteArray silence(int(m_format.bytesForDuration(150000)), '\0');
    m_source = std::make_unique<AlignedBellSource>(silence, m_format, 0, m_sink.get());
    m_source->open(QIODevice::ReadOnly);
    m_warmingUp = true;
    // No melody belongs to this stream, so durationMs() gives 0 meanwhile.
    m_playing.clear();
    m_startedAtUs = nowUs();
    m_startUpNoted = false;
    m_starting = true;
    m_sink->start(m_source.get());
    m_starting = false;
    if (m_sink->state() == QAudio::StoppedState) {
        closeStream();
        return;
    }
    m_poll.start();
}

void BellChannel::noteStartUp(double ms)
{
    // The measure comes from the wall clock, which can be set in between; values that make no
    // sense are left out of the average.
    if (ms < 0 || ms > 5000)
        return;
    // The first measure is taken as it is, later ones count 30 percent: 100 ms followed by 200 ms
    // gives 130 ms.
    m_startUpMs = m_startUpMs < 0 ? ms : 0.7 * m_startUpMs + 0.3 * ms;
}

int BellChannel::startLeadMs() const
{
    // Time for the stream to start, then for the server's latency report to settle (it is averaged over
    // its first updates), then what the last bell was placed late by.
    const double startUp = m_startUpMs < 0 ? 100 : m_startUpMs;
    // Without a measure and without lateness this is 2 * 100 + 500 = 700 ms; a last bell placed 20
    // ms late makes it 740 ms, before the bounds.
    const double lead = 2 * startUp + 500 + 2 * m_lastLatenessMs;
    return qBound(MinLeadMs, int(lead), MaxLeadMs);
}

void BellChannel::poll()
{
    if (!m_sink || !m_source)
        return;
    if (m_state == State::Paused)
        return;
    const qint64 processed = m_sink->processedUSecs();
    const qint64 t = nowUs();
    if (!m_startUpNoted && processed > 0) {
        m_startUpNoted = true;
        // When the stream's first byte left the output, against when it was started.
        noteStartUp((t - processed - m_startedAtUs) / 1000.0);
    }
    const qint64 at = m_source->melodyAt();
    if (at < 0)
        return;
    // Both limits are in stream time, the same scale as processedUSecs(), so they mean heard and
    // not merely handed over.
    const double startUs = m_source->usFor(at);
    const double endUs = m_source->usFor(at + m_source->melodyBytes());
    if (m_state == State::Waiting && !m_warmingUp && processed >= startUs) {
        m_lastLatenessMs = m_source->latenessMs();
        // The poll sees the start up to some 10 ms late, so the overshoot is taken off: a start at
        // 500000 us seen at 508000 us was heard 8 ms ago.
        m_heardAtMs = (t - (processed - qint64(startUs))) / 1000;
        setState(State::Playing);
    }
    if (processed >= endUs) {
        const bool warmUp = m_warmingUp;
        closeStream();
        // The stream is closed and the state Idle before finished() goes out, so a receiver can
        // call play() at once without its new stream being closed here.
        setState(State::Idle);
        if (!warmUp)
            Q_EMIT finished();
    }
}

void BellChannel::pause()
{
    // A bell still waiting can be paused too; the silent warm-up cannot.
    if (!m_sink || m_state == State::Paused || m_state == State::Idle || m_warmingUp)
        return;
    m_sink->suspend();
    setState(State::Paused);
}

void BellChannel::resume()
{
    if (!m_sink || m_state != State::Paused)
        return;
    m_sink->resume();
    // pause() does not remember which state it left, so the melody's place decides: once it is set
    // the state is Playing, before that Waiting.
    setState(m_source && m_source->melodyAt() >= 0 ? State::Playing : State::Waiting);
}

void BellChannel::stop()
{
    // A warm-up did not change the state when it began, so stopping it leaves the state alone. No
    // finished() is sent for a bell stopped here.
    const bool wasWarmUp = m_warmingUp;
    closeStream();
    if (!wasWarmUp)
        setState(State::Idle);
}

void BellChannel::closeStream()
{
    m_poll.stop();
    if (m_sink) {
        // Disconnected first, so that the stop asked for here does not run the handler for a lost
        // output.
        disconnect(m_sink.get(), nullptr, this, nullptr);
        m_sink->stop();
    }
    // The sink goes before the source, because it pulls its data from it.
    m_sink.reset();
    m_source.reset();
    m_warmingUp = false;
}

void BellChannel::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    // The value is kept in any case, and play() applies it to the next stream.
    if (m_sink && !m_warmingUp)
        m_sink->setVolume(m_muted ? 0.0 : m_volume / 100.0);
}

void BellChannel::setMuted(bool muted)
{
    m_muted = muted;
    // Applies the volume again with the new mute state; m_volume itself is unchanged, so unmuting
    // restores it.
    setVolume(m_volume);
}

qint64 BellChannel::positionMs() const
{
    if (!m_sink || !m_source || m_source->melodyAt() < 0)
        return 0;
    const double us = double(m_sink->processedUSecs()) - m_source->usFor(m_source->melodyAt());
    // Negative before the melody's start and too large in the silence after its end, hence the
    // bounds. A melody starting at 500000 us with 1700000 us played is at 1200 ms.
    return qBound<qint64>(0, qint64(us / 1000), durationMs());
}

qint64 BellChannel::durationMs() const
{
    const auto it = m_cache.constFind(m_playing);
    if (it == m_cache.constEnd())
        return 0;
    // durationForBytes() takes an int and gives microseconds: 352800 bytes at 44.1 kHz are 2000
    // ms.
    return m_format.durationForBytes(int(qMin<qint64>(it->pcm.size(), std::numeric_limits<int>::max()))) / 1000;
}

void BellChannel::setState(State s)
{
    // Receivers hear of real changes only, and the new state is stored before they are told.
    if (m_state == s)
        return;
    m_state = s;
    Q_EMIT stateChanged(s);
}

} // namespace vd
