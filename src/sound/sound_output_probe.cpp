#include "sound/sound_output_probe.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMediaDevices>

namespace vd {

SoundOutputProbe::SoundOutputProbe(QObject* parent)
    : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &SoundOutputProbe::probe);
}

void SoundOutputProbe::start(int intervalMs)
{
    m_timer.start(intervalMs);
    probe();
}

QString SoundOutputProbe::serverSocket()
{
    QString server = qEnvironmentVariable("PULSE_SERVER");
    if (!server.isEmpty()) {
        // A list of servers may be given; the first local one is tried.
        for (QString s : server.split(u' ', Qt::SkipEmptyParts)) {
            if (s.startsWith(QLatin1String("unix:")))
                s = s.mid(5);
            if (s.startsWith(u'/'))
                return s;
        }
        return {};
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QString native = runtime + QStringLiteral("/pulse/native");
    return QFileInfo::exists(native) ? native : QString();
}

void SoundOutputProbe::setAvailable(bool available)
{
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT availabilityChanged(available);
}

void SoundOutputProbe::probe()
{
    const QString socket = serverSocket();
    if (socket.isEmpty()) {
        // No sound server socket to try: the device list is all there is to go by.
        setAvailable(!QMediaDevices::audioOutputs().isEmpty());
        return;
    }
    if (m_socket)
        return; // the last try has not answered yet
    m_socket = new QLocalSocket(this);
    connect(m_socket, &QLocalSocket::connected, this, [this] {
        setAvailable(true);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    });
    connect(m_socket, &QLocalSocket::errorOccurred, this, [this] {
        setAvailable(false);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    });
    m_socket->connectToServer(socket);
}

} // namespace vd
