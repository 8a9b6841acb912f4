#pragma once

#include "sound/media_player.h"

#include <QPointer>
#include <QTimer>

class QMediaPlayer;
class QAudioOutput;
class QBuffer;

namespace vd {

// MediaPlayer on Qt Multimedia (GStreamer). An error ends the sound with "Hata" then "Durduruldu",
// never "Bitti", so nothing chains on a file that cannot play. A watchdog ends a sound whose end the
// backend never reports.
class QtMediaPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit QtMediaPlayer(QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    void setAddress(const QString& path) override;
    QString address() const override { return m_address; }
    void play() override;
    void pause() override;
    void stop() override;
    void setVolume(int volume) override;
    int volume() const override { return m_volume; }
    void setMuted(bool muted) override;
    bool isMuted() const override { return m_muted; }
    QString statusText() const override { return m_status; }
    QString errorText() const override { return m_error; }

    QMediaPlayer* backend() const { return m_player; }
    qint64 position() const override;
    qint64 duration() const override;
    void setPosition(qint64 ms) override;

    static inline const QString Loading = QStringLiteral("Yükleniyor");
    static inline const QString Playing = QStringLiteral("Çalıyor");
    static inline const QString Paused = QStringLiteral("Duraklatıldı");
    static inline const QString Ready = QStringLiteral("Hazır");

private:
    void setStatus(const QString& text);
    void followDefaultOutput(); // the default output, once it has moved and the player is stopped
    void onPlaybackStateChanged();
    void onMediaStatusChanged();
    void onError();
    void endOfMedia();
    void armWatchdog(qint64 from = -1); // from: the position to count from, the player's own when negative
    void finishWithError(const QString& reason);

    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_audio = nullptr;
    QString m_address;
    QString m_status = Ready;
    QString m_error;
    QBuffer* m_toneBuffer = nullptr; // the generated tone, played from memory
    int m_volume = 100;
    bool m_muted = false;
    bool m_stopRequested = false;
    bool m_outputStale = false; // the default output moved while the player played
    bool m_failed = false;
    bool m_remote = false; // the address is an http(s) one
    quint64 m_generation = 0; // which sound a queued decision belongs to
    QTimer m_watchdog;
};

} // namespace vd
