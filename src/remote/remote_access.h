#pragma once

#include "remote/day_snapshot.h"
#include "remote/remote_settings.h"

#include <QHostAddress>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

namespace vd {

class Session;
class SessionBridge;
class WebServer;

// The web view as the program runs it: off by default; when on, HTTPS on its port with the school's
// certificate or one made at the first enabling (Uzaktan/ in the data folder). The server lives on a thread
// of its own, so TLS, password checks and page building never hold up a bell; it reads a copy of the school
// day made after each tick and hands every action back to the session's thread. The session's clock is read
// on the web thread too, so it must be safe to read from any thread (the system clock is).
class RemoteAccess : public QObject {
    Q_OBJECT
public:
    explicit RemoteAccess(Session& session, QObject* parent = nullptr);
    ~RemoteAccess() override;

    RemoteSettings& settings() { return m_settings; }

    // Starts serving when the settings say it is on (at program start); true when it runs or is off.
    bool startIfEnabled(QString* reason = nullptr);
    // Starts with the settings as they are (a password for "yonetici" must be set); false with a reason.
    bool start(QString* reason = nullptr);
    void stop();
    bool isRunning() const { return m_thread != nullptr; }
    quint16 port() const { return m_port; }
    // After a password change: the running server takes the new hashes.
    void reloadAccounts();

    // The certificate in use (the school's, or the program's own in Uzaktan/), made when missing.
    QString certFile() const;
    QString keyFile() const;
    bool ensureCertificate(QString* reason);
    QString fingerprint() const; // SHA-256 in groups of four; empty before there is a certificate
    // "https://<address>:<port>" for each non-loopback IPv4 address of the PC.
    QStringList addresses() const;
    static QStringList localIPv4Addresses();

    // For tests: where to listen (every address unless set).
    void setListenAddress(const QHostAddress& address) { m_listenAddress = address; }

Q_SIGNALS:
    void runningChanged(bool running);

private:
    void publish();
    DaySnapshot latest() const;
    bool performFromWeb(RemoteAction action, const QString& argument, QString* outcome);

    Session& m_session;
    RemoteSettings m_settings;
    SessionBridge* m_bridge = nullptr;
    QThread* m_thread = nullptr;
    WebServer* m_server = nullptr;
    quint16 m_port = 0;
    QHostAddress m_listenAddress = QHostAddress::Any;
    mutable QMutex m_mutex;
    DaySnapshot m_snapshot;
    std::shared_ptr<std::atomic_bool> m_stopping;
};

} // namespace vd
