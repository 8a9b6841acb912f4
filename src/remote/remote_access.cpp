/*
 * Runs the web server on a thread of its own and links it to the session, which stays on this
 * object's thread. Data flows out by copy: each tick publish() stores a snapshot under m_mutex and
 * the web thread reads it through latest(). Actions flow in as calls queued to the bridge, while
 * the web thread waits for the outcome. start() checks the password hash and certificate before it
 * makes the thread; stop() raises m_stopping before it joins the thread, so a waiting request
 * cannot hold it up.
 */
#include "remote/remote_access.h"

#include "core/clock.h"
#include "core/installation_settings.h"
#include "remote/certificate_maker.h"
#include "remote/session_bridge.h"
#include "remote/web_server.h"
#include "session/session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <chrono>
#include <future>

namespace vd {

// The session's installation() is dereferenced here, so it must exist before this object is made.
RemoteAccess::RemoteAccess(Session& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_settings(*session.installation())
    , m_bridge(new SessionBridge(session, this))
{
    setObjectName(QStringLiteral("RemoteAccess"));
    connect(&session, &Session::tickApplied, this, &RemoteAccess::publish);
}

RemoteAccess::~RemoteAccess()
{
    stop();
}

QString RemoteAccess::certFile() const
{
    const QString own = m_settings.certFile();
    return own.isEmpty() ? m_session.folder().path(QStringLiteral("Uzaktan/sertifika.pem")) : own;
}

QString RemoteAccess::keyFile() const
{
    const QString own = m_settings.keyFile();
    return own.isEmpty() ? m_session.folder().path(QStringLiteral("Uzaktan/anahtar.pem")) : own;
}

bool RemoteAccess::ensureCertificate(QString* reason)
{
    // Setting just one of the two paths is enough to count as the school's own; the other then
    // falls back to its default path, and both files must exist.
    if (!m_settings.certFile().isEmpty() || !m_settings.keyFile().isEmpty()) {
        // The school's own: it must be there; it is never replaced.
        if (QFileInfo::exists(certFile()) && QFileInfo::exists(keyFile()))
            return true;
        if (reason)
            *reason = QStringLiteral("Sertifika dosyası bulunamadı: %1").arg(certFile());
        return false;
    }
    if (QFileInfo::exists(certFile()) && QFileInfo::exists(keyFile()))
        return true;
    // The folder is closed to other users before the key is written into it.
    const QString dir = QFileInfo(certFile()).absolutePath();
    if (!QDir().mkpath(dir)
        || !QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        if (reason)
            *reason = QStringLiteral("Klasör oluşturulamadı: %1").arg(dir);
        return false;
    }
    return CertificateMaker::make(certFile(), keyFile(), QHostInfo::localHostName(), localIPv4Addresses(), reason);
}

QString RemoteAccess::fingerprint() const
{
    return CertificateMaker::fingerprint(certFile());
}

QStringList RemoteAccess::localIPv4Addresses()
{
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out << a.toString();
    return out;
}

QStringList RemoteAccess::addresses() const
{
    QStringList out;
    for (const QString& a : localIPv4Addresses())
        out << QStringLiteral("https://%1:%2").arg(a).arg(m_settings.port());
    return out;
}

bool RemoteAccess::startIfEnabled(QString* reason)
{
    // Being switched off is no failure, so the caller gets true and no reason.
    if (!m_settings.enabled())
        return true;
    return start(reason);
}

void RemoteAccess::publish()
{
    if (!m_thread)
        return;
    // The snapshot is built before the lock is taken, so the web thread waits at most for a move.
    DaySnapshot s = m_bridge->snapshot();
    QMutexLocker lock(&m_mutex);
    m_snapshot = std::move(s);
}

DaySnapshot RemoteAccess::latest() const
{
    QMutexLocker lock(&m_mutex);
    return m_snapshot;
}

bool RemoteAccess::start(QString* reason)
{
    if (m_thread)
        return true;
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // Checked first, so without an administrator password no certificate is made and no port is
    // opened.
    if (m_settings.adminHash().isEmpty())
        return fail(QStringLiteral("Önce yönetici parolasını belirleyin (Parolayı Değiştir)."));
    QString why;
    if (!ensureCertificate(&why))
        return fail(why);
    QFile certIn(certFile());
    QFile keyIn(keyFile());
    if (!certIn.open(QIODevice::ReadOnly) || !keyIn.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Sertifika okunamadı: %1").arg(certFile()));
    const QSslCertificate cert(&certIn, QSsl::Pem);
    const QByteArray keyPem = keyIn.readAll();
    // The key's type must be named to QSslKey. EC is what CertificateMaker writes; a school's own
    // key may be RSA.
    QSslKey key(keyPem, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (cert.isNull() || key.isNull())
        return fail(QStringLiteral("Sertifika ya da anahtar okunamadı: %1").arg(certFile()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(cert);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    // No lock needed: the web thread does not exist yet. Filled now so that the first page has
    // data before the next tick.
    m_snapshot = m_bridge->snapshot();
    // A new flag for each start. The perform link holds its own reference, so it never reads the
    // flag through this object.
    m_stopping = std::make_shared<std::atomic_bool>(false);
    WebServer::Links links;
    links.snapshot = [this] { return latest(); };
    // The session's clock: the real one in the program, safe to read from any thread.
    const Clock* clock = m_session.clock();
    links.now = [clock] { return clock->now(); };
    QPointer<SessionBridge> bridge(m_bridge);
    QPointer<RemoteAccess> self(this);
    std::shared_ptr<std::atomic_bool> stopping = m_stopping;
    links.perform = [bridge, self, stopping](
                        RemoteAction action, const QString& argument, const QString& account, QString* outcome) {
        // On the web thread: the action runs on the session's thread; the answer is awaited here, never there.
        auto promise = std::make_shared<std::promise<SessionBridge::Outcome>>();
        std::future<SessionBridge::Outcome> result = promise->get_future();
        if (!bridge || stopping->load()) {
            *outcome = QStringLiteral("Program kapanıyor.");
            return false;
        }
        QMetaObject::invokeMethod(
            bridge.data(),
            [bridge, self, promise, action, argument, account] {
                promise->set_value(bridge ? bridge->perform(action, argument, account) : SessionBridge::Outcome {});
                if (self)
                    self->publish(); // the next page shows what the action changed
            },
            Qt::QueuedConnection);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Waits in steps of 20 ms rather than once. stop() blocks the session's thread until the
        // web thread ends, so an action queued there could not run; seeing the flag ends the wait
        // and lets both threads go on.
        while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
            if (stopping->load() || std::chrono::steady_clock::now() > deadline) {
                *outcome = QStringLiteral("Program yanıt vermedi.");
                return false;
            }
        }
        const SessionBridge::Outcome o = result.get();
        *outcome = o.text;
        return o.done;
    };
    const WebServer::Accounts accounts { m_settings.adminHash(), m_settings.viewerHash() };
    const QString logFolder = m_session.folder().path(QStringLiteral("Kayit"));

    auto* thread = new QThread(this);
    thread->setObjectName(QStringLiteral("web"));
    // Made without a parent, since Qt does not move an object that has one to another thread.
    auto* server = new WebServer(accounts, links, logFolder);
    server->moveToThread(thread);
    // Deferred deletes are still carried out as the thread finishes, so the server is destroyed on
    // its own thread.
    connect(thread, &QThread::finished, server, &QObject::deleteLater);
    thread->start();
    bool ok = false;
    const QHostAddress address = m_listenAddress;
    // The server's start() must run on the web thread, where its sockets will live. Capturing
    // locals by reference works because this call blocks until the lambda has returned.
    const quint16 port = quint16(m_settings.port());
    QMetaObject::invokeMethod(
        server, [&] { ok = server->start(address, port, tls, &why); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        // The members are not set yet, so after this clean-up the object still counts as stopped
        // and start() can be tried again.
        thread->quit();
        thread->wait();
        delete thread;
        return fail(why);
    }
    // Set only once the server listens: publish(), stop() and a second start() take m_thread as
    // the sign that it is running.
    m_thread = thread;
    m_server = server;
    m_port = port;
    Q_EMIT runningChanged(true);
    return true;
}

void RemoteAccess::stop()
{
    if (!m_thread)
        return;
    // Must come before wait(), or a request waiting for its action would keep the web thread busy
    // until its 5 second limit.
    m_stopping->store(true);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Only the pointer is cleared; the server itself was deleted when the thread finished.
    m_server = nullptr;
    m_port = 0;
    Q_EMIT runningChanged(false);
}

// The server works with a copy of the hashes, so a changed password reaches it only through this
// call. When stopped there is nothing to do, as start() reads the settings afresh.
void RemoteAccess::reloadAccounts()
{
    if (!m_server)
        return;
    const WebServer::Accounts accounts { m_settings.adminHash(), m_settings.viewerHash() };
    WebServer* server = m_server;
    // Queued, so the accounts change on the web thread between its events; they are captured by
    // value because this method returns first.
    QMetaObject::invokeMethod(
        server, [server, accounts] { server->setAccounts(accounts); }, Qt::QueuedConnection);
}

} // namespace vd
