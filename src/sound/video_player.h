#pragma once

#include "sound/media_player.h"

#include <QImage>
#include <QSize>
#include <atomic>

typedef struct _GstElement GstElement;
typedef struct _GstMessage GstMessage;

namespace vd {

// The board's video player: a GStreamer playbin whose pictures are scaled to the size they are shown at and
// turned into 32-bit RGB in GStreamer's own streaming thread, so the window only paints a ready picture. The
// sound goes to the default output like any other. Status texts and their order are those of QtMediaPlayer:
// "Yükleniyor", "Çalıyor", "Duraklatıldı", at the end "Bitti" then "Durduruldu", a file that cannot play
// "Hata" then "Durduruldu".
class VideoPlayer : public MediaPlayer {
    Q_OBJECT
public:
    explicit VideoPlayer(QObject* parent = nullptr);
    ~VideoPlayer() override;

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
    qint64 position() const override;
    qint64 duration() const override;
    void setPosition(qint64 ms) override;

    // The size the pictures are shown at. A video at least twice as large each way is scaled to it (fitted in
    // proportion, black around it) before it is converted; a smaller one comes at its own size, since
    // converting it whole and letting the painter fit it costs less than scaling it here (measured on a 1080p
    // clip shown at 1690x950). An empty size leaves every video at its own size.
    void setFrameSize(QSize size);
    QSize frameSize() const { return m_frameSize; }

Q_SIGNALS:
    // A picture ready to paint, at the frame size (or the video's own size).
    void frameReady(const QImage& frame);

private:
    void handleMessage(GstMessage* message, quint64 generation);
    void deliverFrame(const QImage& frame, quint64 generation);
    void applyCaps();
    void chooseScale();
    void setStatus(const QString& text);
    void endWith(const QString& status);
    void setPipelineState(int state);

    GstElement* m_pipeline = nullptr;
    GstElement* m_capsFilter = nullptr;
    GstElement* m_appSink = nullptr;
    QString m_address;
    QString m_status;
    QString m_error;
    QSize m_frameSize; // as shown
    QSize m_nativeSize; // the video's own, once a picture at it has come
    QSize m_scaledSize; // what GStreamer is asked to scale to; empty: the video's own size
    int m_volume = 100;
    bool m_muted = false;
    bool m_ended = false;
    // Which sound a message or picture from GStreamer's threads belongs to; older ones are dropped.
    std::atomic<quint64> m_generation { 0 };

    friend struct VideoPlayerCallbacks;
};

} // namespace vd
