#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QLocalSocket;

namespace vd {

// Whether the PC has a sound output a bell can be heard on, asked again every few seconds. Qt's device
// list goes stale when the sound server goes away, so where the sound server is reached through a local
// socket (PulseAudio, PipeWire's PulseAudio service) the socket itself is tried, without waiting; elsewhere
// the device list counts.
class SoundOutputProbe : public QObject {
    Q_OBJECT
public:
    explicit SoundOutputProbe(QObject* parent = nullptr);

    void start(int intervalMs = DefaultIntervalMs);
    void probe();
    bool isAvailable() const { return m_available; }

    // The sound server's socket: PULSE_SERVER (unix:PATH or PATH), else $XDG_RUNTIME_DIR/pulse/native;
    // empty when there is none to try.
    static QString serverSocket();

    static constexpr int DefaultIntervalMs = 5000;
    static inline const QString MissingText = QStringLiteral("Ses çıkışı yok: ziller duyulmayacak");

Q_SIGNALS:
    void availabilityChanged(bool available);

private:
    void setAvailable(bool available);

    QTimer m_timer;
    QLocalSocket* m_socket = nullptr;
    bool m_available = true;
};

} // namespace vd
