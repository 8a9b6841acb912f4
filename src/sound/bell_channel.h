#pragma once

#include "sound/bell_output.h"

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
class BellChannel : public BellOutput {
    Q_OBJECT
public:
    explicit BellChannel(QObject* parent = nullptr);
    ~BellChannel() override;

    // Decodes `path` into memory in the background unless it is there and unchanged. prepared() reports.
    void prepare(const QString& path) override;
    // True when `path` is decoded and the file has not changed since.
    bool isReady(const QString& path) const override;
    // Plays the decoded `path` with its first sample leaving the output at `atMsSinceEpoch`, or as soon as
    // possible when that moment is not ahead. False (and nothing plays) when `path` is not ready.
    bool play(const QString& path, qint64 atMsSinceEpoch = 0) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setVolume(int volume) override; // 0..100
    void setMuted(bool muted) override;

    State state() const override { return m_state; }
    QString path() const override { return m_playing; }
    qint64 positionMs() const override;
    qint64 durationMs() const override;
    // When the melody playing now was heard (ms since the epoch); 0 before it is.
    qint64 heardAtMs() const { return m_heardAtMs; }
    int volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }

    // How long before its moment play() must be called: the stream's measured start-up on this output,
    // with room for the server's latency report to settle.
    int startLeadMs() const override;
    // How late the last placed melody was against its moment (ms; 0 when it was placed in time).
    double lastLatenessMs() const override { return m_lastLatenessMs; }
    // The files held decoded, as they were when decoded (size, last change).
    QHash<QString, QPair<qint64, QDateTime>> decodedFiles() const;
    // Opens and closes a short silent stream once, to load the sound output and measure its start-up.
    void warmUp() override;

    // Bound on what is kept decoded; a longer melody is not prepared (it plays on the main player).
    static constexpr qint64 MaxMelodyBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxCacheBytes = 96LL * 1024 * 1024;
    static constexpr int MinLeadMs = 600;
    static constexpr int MaxLeadMs = 900;
    // A change of the default output this long or more before a waiting bell's moment moves the bell to it.
    static constexpr int ReopenMinMs = 150;
    // Why the last bell stopped short (failed()).
    QString lastError() const override { return m_lastError; }
    static inline const QString LostOutputText = QStringLiteral("ses çıkışı kesildi");
    static inline const QString NoOutputText = QStringLiteral("ses çıkışı açılamadı");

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
    qint64 m_heardAtMs = 0;
};

} // namespace vd
