#pragma once

#include <QAudioDevice>
#include <QMutex>
#include <QObject>
#include <QString>

namespace vd {

// Which sound output is the desktop's default now. Qt's own list of outputs learns of outputs that come and go,
// but not of the default moving to another one (an HDMI screen or a USB speaker plugged in makes the desktop
// switch): a stream opened on Qt's default would then play on an output nobody listens to. Where the sound
// server can be asked (PulseAudio, or PipeWire through its PulseAudio side), its default is followed by its
// own change events; elsewhere Qt's default is used. defaultOutput() may be called from any thread; the
// signal comes on the thread the watch was made on.
class SoundOutputs : public QObject {
    Q_OBJECT
public:
    // The one watch of this process, made on first use on the thread that asks first (the main thread).
    static SoundOutputs* instance();
    ~SoundOutputs() override;

    // The output that is the default now (null when there is none).
    QAudioDevice defaultOutput() const;
    // The sound server's name of its default output; empty when it cannot be asked.
    QString serverDefault() const;

Q_SIGNALS:
    void defaultChanged(); // defaultOutput() is another output than before

private:
    SoundOutputs();
    void setServerDefault(const QString& name);
    void reconsider();

    struct Server;
    Server* m_server = nullptr;
    mutable QMutex m_lock; // the bells may ask from a thread of their own
    QString m_serverDefault;
    QByteArray m_lastId;
};

} // namespace vd
