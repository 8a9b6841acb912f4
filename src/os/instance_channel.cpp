#include "os/instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace vd {

namespace {
// A Unix socket's path has room for 107 bytes.
constexpr int SocketPathMax = 100;

QString keyOf(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QString::fromLatin1(QCryptographicHash::hash(
        (canonical.isEmpty() ? QDir(folder).absolutePath() : canonical).toUtf8(), QCryptographicHash::Sha1)
                                   .toHex()
                                   .left(16));
}
} // namespace

InstanceChannel::InstanceChannel(const QString& dataFolder, QObject* parent)
    : QObject(parent)
    , m_folder(dataFolder)
{
}

InstanceChannel::~InstanceChannel() = default;

QStringList InstanceChannel::names(const QString& dataFolder)
{
    QStringList out;
    const QString inFolder = QDir(dataFolder).absoluteFilePath(QStringLiteral("VenrokDorvanta.socket"));
    if (inFolder.toLocal8Bit().size() <= SocketPathMax)
        out << inFolder;
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    out << runtime + QStringLiteral("/VenrokDorvanta-") + keyOf(dataFolder) + QStringLiteral(".socket");
    return out;
}

bool InstanceChannel::listen()
{
    if (m_server && m_server->isListening())
        return true;
    delete m_server;
    m_server = new QLocalServer(this);
    // Only this user may knock.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::onConnection);
    for (const QString& name : names(m_folder)) {
        QLocalServer::removeServer(name); // left by a crash: the lock file is ours, so nobody listens there
        if (m_server->listen(name))
            return true;
    }
    return false;
}

QString InstanceChannel::listeningOn() const
{
    return m_server && m_server->isListening() ? m_server->fullServerName() : QString();
}

void InstanceChannel::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One short line; anything else is dropped with the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(64);
            if (line == ShowRequest) {
                Q_EMIT showRequested();
                socket->write(ShownReply);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool InstanceChannel::askToShow(const QString& dataFolder, int timeoutMs)
{
    for (const QString& name : names(dataFolder)) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(timeoutMs))
            continue;
        socket.write(ShowRequest);
        if (!socket.waitForBytesWritten(timeoutMs))
            continue;
        while (!socket.canReadLine() && socket.waitForReadyRead(timeoutMs)) { }
        if (socket.readLine(64) == ShownReply)
            return true;
    }
    return false;
}

} // namespace vd
