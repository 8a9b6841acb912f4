#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>

class QAudioDecoder;
class QAudioSink;

namespace vd {

class AlignedBellSource;

// Plays a bell's melody from memory on a sound output stream of its own, so that its first sample leaves
// the output at a chosen moment.
//
// The melody is decoded ahead (prepare()). To play it, the stream is started a little before the moment
// with silence; the sound server then reports how much of the stream has left the output, and the
// melody is laid into the stream at the byte that will leave it at the moment. How early the stream has
// to start (startLeadMs()) is measured on this PC: at warm-up and at every bell.
class BellChannel : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Waiting, Playing, Paused };

    explicit BellChannel(QObject* parent = nullptr);
    ~BellChannel() override;

    // Decodes `path` into memory in the background unless it is there and unchanged. prepared() reports.
    void prepare(const QString& path);
    // True when `path` is decoded and the file has not changed since.
    bool isReady(const QString& path) const;
    // Plays the decoded `path` with its first sample leaving the output at `atMsSinceEpoch`, or as soon as
    // possible when that moment is not ahead. False (and nothing plays) when `path` is not ready.
    bool play(const QString& path, qint64 atMsSinceEpoch = 0);
    void pause();
    void resume();
    void stop();
    void setVolume(int volume); // 0..100
    void setMuted(bool muted);

    State state() const { return m_state; }
    QString path() const { return m_playing; }
    qint64 positionMs() const;
    qint64 durationMs() const;

    // How long before its moment play() must be called: the stream's measured start-up on this output,
    // with room for the server's latency report to settle.
    int startLeadMs() const;
    // How late the last placed melody was against its moment (ms; 0 when it was placed in time).
    double lastLatenessMs() const { return m_lastLatenessMs; }
    // Opens and closes a short silent stream once, to load the sound output and measure its start-up.
    void warmUp();

    // Bound on what is kept decoded; a longer melody is not prepared (it plays on the main player).
    static constexpr qint64 MaxMelodyBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxCacheBytes = 96LL * 1024 * 1024;
    static constexpr int MinLeadMs = 600;
    static constexpr int MaxLeadMs = 900;
    // A change of the default output this long or more before a waiting bell's moment moves the bell to it.
    static constexpr int ReopenMinMs = 150;
    // Why the last bell stopped short (failed()).
    QString lastError() const { return m_lastError; }
    static inline const QString LostOutputText = QStringLiteral("ses çıkışı kesildi");
    static inline const QString NoOutputText = QStringLiteral("ses çıkışı açılamadı");

Q_SIGNALS:
    void prepared(const QString& path, bool ok);
    void stateChanged(State state);
    void finished(); // the last sample has left the output
    void failed(); // the output could not be opened or broke down

private:
    struct Entry {
        QByteArray pcm;
        qint64 fileSize = -1;
        QDateTime modified;
        quint64 used = 0;
    };
    void decodeNext();
    void decoderDone(bool ok);
    void poll();
    void setState(State s);
    void closeStream();
    void trimCache();
    void noteStartUp(double ms);

    QAudioFormat m_format;
    QHash<QString, Entry> m_cache;
    quint64 m_useCounter = 0;
    QStringList m_queue;
    QAudioDecoder* m_decoder = nullptr;
    QString m_decoding;
    QByteArray m_decoded;
    bool m_decodeTooLong = false;

    std::unique_ptr<QAudioSink> m_sink;
    std::unique_ptr<AlignedBellSource> m_source;
    QTimer m_poll;
    State m_state = State::Idle;
    QString m_playing;
    QString m_lastError;
    qint64 m_playAtMs = 0; // the moment the waiting bell is placed on (ms since the epoch), 0 for at once
    int m_volume = 100;
    bool m_muted = false;
    bool m_warmingUp = false;
    bool m_starting = false; // inside QAudioSink::start
    qint64 m_startedAtUs = 0;
    bool m_startUpNoted = false;
    double m_startUpMs = -1; // smoothed measured start-up of the stream
    double m_lastLatenessMs = 0;
};

} // namespace vd
