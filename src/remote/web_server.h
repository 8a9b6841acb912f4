#pragma once

#include "remote/day_snapshot.h"
#include "remote/remote_log.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTcpServer>
#include <functional>

class QSslSocket;

namespace vd {

// Accepts TLS 1.2+ connections only, at most MaxConnections open at once (one more is closed at once),
// each closed after IdleMs without traffic or when a request takes longer than RequestMs to arrive; a connection that
// sends more than a request may hold is cut off with 413 before the HTTP layer sees the rest. Hands each connection on
// once its handshake is done.
class TlsListener : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int MaxConnections = 32;
    static constexpr int IdleMs = 30000;
    static constexpr int HandshakeMs = 10000;
    static constexpr int RequestMs = 20000; // from a request's first byte to its answer
    static constexpr qint64 MaxRequestBytes = 16 * 1024 + 8 * 1024; // body and headers of one request

    explicit TlsListener(const QSslConfiguration& tls, QObject* parent = nullptr);
    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslConfiguration m_tls;
    int m_open = 0;
};

// The web view's HTTP layer (Qt HTTP Server), on the web thread. Every request is hostile until proven
// otherwise: a session cookie (random 256 bits, HttpOnly, Secure, SameSite=Strict, 8 hours or "Çıkış"), a
// form token on every POST, GET never changes anything, five failed logins lock the address out for five
// minutes, a body over 16 KB is refused, an unknown path is 404 and no file is ever read by its name.
class WebServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Accounts {
        QByteArray adminHash; // "yonetici"
        QByteArray viewerHash; // "izleyici"; empty: no such account
    };
    struct Links {
        std::function<DaySnapshot()> snapshot;
        // Carries out an action on the session; false with a Turkish reason.
        // The second text is the form's argument, the third the account that asked.
        std::function<bool(RemoteAction, const QString&, const QString&, QString*)> perform;
        // The program's clock (sessions end and lockouts lift by it); called on the web thread.
        std::function<QDateTime()> now;
    };

    static constexpr int MaxBodyBytes = 16 * 1024;
    static constexpr int SessionSeconds = 8 * 60 * 60;
    static constexpr int MaxFailures = 5;
    static constexpr int LockoutSeconds = 5 * 60;
    static constexpr int MaxSessions = 64;
    static inline const QString LockedMessage
        = QStringLiteral("Çok fazla hatalı giriş denemesi. Bu adresten giriş 5 dakika kilitlendi.");
    static inline const QString WrongLoginMessage = QStringLiteral("Kullanıcı adı ya da parola yanlış.");

    WebServer(const Accounts& accounts, const Links& links, const QString& logFolder, QObject* parent = nullptr);

    // Listens on the address and port with the certificate and key; false with a Turkish reason.
    bool start(const QHostAddress& address, quint16 port, const QSslConfiguration& tls, QString* reason);
    quint16 port() const;
    void setAccounts(const Accounts& accounts) { m_accounts = accounts; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Login {
        QString account;
        QByteArray csrf;
        QDateTime expires;
        QString message; // shown once on the next Durum
    };
    struct Failures {
        int count = 0;
        QDateTime lockedUntil;
    };
    Login* currentLogin(const QHttpServerRequest& request, QByteArray* id = nullptr);
    void handleLogin(const QHttpServerRequest& request, QTcpSocket* socket);
    void handleAction(const QHttpServerRequest& request, QTcpSocket* socket, Login& login);
    QDateTime now() const;
    void log(const QString& account, const QHostAddress& address, const QString& action, const QString& outcome);

    Accounts m_accounts;
    Links m_links;
    RemoteLog m_log;
    TlsListener* m_listener = nullptr;
    QHash<QByteArray, Login> m_logins; // by session id, kept in memory only
    QHash<QString, Failures> m_failures; // by client address
};

} // namespace vd
