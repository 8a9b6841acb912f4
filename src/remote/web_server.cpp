/*
 * Serves the web view over HTTPS. TlsListener takes each connection through its TLS handshake and
 * only then passes it to the HTTP layer, which calls WebServer::handleRequest. That method checks
 * size, path and method before it looks for a login, then answers itself or hands over to
 * handleLogin or handleAction. Logins are kept in memory under the value of the session cookie,
 * and failed tries are counted per client address. The day's state comes in and actions go out
 * through m_links, so the session is not touched directly here.
 */
#include "remote/web_server.h"

#include "remote/password_hash.h"
#include "remote/remote_settings.h"
#include "remote/web_pages.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslSocket>
#include <QTimer>
#include <QUrlQuery>
#include <unistd.h>

namespace vd {

using Status = QHttpServerResponder::StatusCode;

TlsListener::TlsListener(const QSslConfiguration& tls, QObject* parent)
    : QTcpServer(parent)
    , m_tls(tls)
{
}

// The descriptor belongs to this method from the moment it is called: it is either taken over by a
// socket or closed by hand. The handlers are connected before encryption starts, so that no event
// of the handshake is missed.
void TlsListener::incomingConnection(qintptr descriptor)
{
    // m_open includes connections still in their handshake, so these use up places too.
    if (m_open >= MaxConnections) {
        // Refused before a byte of TLS: the connection is closed at once.
        ::close(int(descriptor));
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    // Raised only after the socket has taken the descriptor, so the early returns above need no
    // matching decrease. It falls when the socket object is destroyed, which a disconnect
    // schedules through deleteLater.
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->setSslConfiguration(m_tls);

    // Idle connections (and handshakes that never end) are closed.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    // The first limit covers the handshake; later traffic restarts the same timer with IdleMs.
    // Both timers are children of the socket and go with it.
    idle->start(HandshakeMs);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    // Counts the bytes of the current request. Two handlers share it and outlive this call, so it
    // is on the heap and is freed with the socket.
    auto* received = new qint64(0);
    connect(socket, &QObject::destroyed, [received] { delete received; });
    // A request trickled in a byte at a time would keep its connection forever: each must be complete within
    // RequestMs of its first byte.
    auto* slow = new QTimer(socket);
    slow->setSingleShot(true);
    slow->setInterval(RequestMs);
    connect(slow, &QTimer::timeout, socket, [socket] { socket->abort(); });
    // Connected before the HTTP layer's own reader, so this runs first on every arrival.
    connect(socket, &QIODevice::readyRead, socket, [socket, idle, received, slow] {
        idle->start(IdleMs);
        // Zero only at the first arrival of a request. Later arrivals must not restart the slow
        // timer, or a steady trickle would keep pushing the limit ahead.
        if (*received == 0)
            slow->start();
        *received += socket->bytesAvailable();
        // Adds up what is unread at each arrival, which equals the request's size as long as the
        // HTTP layer empties the buffer every time. A request of exactly MaxRequestBytes still
        // passes.
        if (*received <= MaxRequestBytes)
            return;
        // More than a request may hold: nothing more reaches the HTTP layer, the client is told and cut off.
        QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
        socket->readAll();
        socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        // Gives the client two seconds to take the answer and close. The socket is the timer's
        // context, so nothing runs if it is destroyed sooner.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
    });
    connect(socket, &QIODevice::bytesWritten, socket, [idle, received, slow] {
        idle->start(IdleMs);
        slow->stop();
        *received = 0; // a response went out: the next request counts afresh
    });
    // Handed over only once encrypted, so the HTTP layer sees no plain connection. Its own reader
    // is connected after this point, which is what lets the byte counter above run first: Qt calls
    // slots in the order of their connection.
    connect(socket, &QSslSocket::encrypted, this, [this, socket, idle] {
        idle->start(IdleMs);
        addPendingConnection(socket);
    });
    connect(socket, &QSslSocket::sslErrors, socket, [socket](const QList<QSslError>&) { socket->abort(); });
    // Before encryption no other layer looks after the socket, so an error ends it here;
    // afterwards it is left to the usual disconnect.
    connect(socket, &QAbstractSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) {
        if (!socket->isEncrypted())
            socket->abort();
    });
    socket->startServerEncryption();
}

namespace {

// Compares the name together with its "=", so a cookie called "vd_giris2" is not taken for
// "vd_giris". The first match wins, and a missing cookie gives an empty value.
QByteArray cookieValue(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& h : request.headers()) {
        if (h.first.compare("cookie", Qt::CaseInsensitive) != 0)
            continue;
        for (QByteArray part : h.second.split(';')) {
            part = part.trimmed();
            if (part.startsWith(name + '='))
                return part.mid(name.size() + 1);
        }
    }
    return {};
}

// Form posts write a space as "+", which QUrlQuery leaves alone, so it is rewritten first:
// "Kar+tatili" becomes "Kar%20tatili" and later "Kar tatili". A real plus arrives as "%2B" and is
// not affected, because the decoding happens only afterwards, in field.
QUrlQuery formOf(const QHttpServerRequest& request)
{
    QByteArray body = request.body();
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body));
}

QString field(const QUrlQuery& form, const QString& name)
{
    return form.queryItemValue(name, QUrl::FullyDecoded);
}

// A client that reaches a dual-stack socket over IPv4 may appear as an IPv4-mapped IPv6 address.
// Writing it in the plain IPv4 form gives one PC a single spelling in the log and a single entry
// in m_failures.
QString addressText(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}

const QByteArray SessionCookie = "vd_oturum";
const QByteArray LoginCookie = "vd_giris";

// An answer before it is sent; the defaults make it a successful HTML page, so most callers set
// only the body. The extra headers are written after the fixed ones in answer.
struct Reply {
    Status status = Status::Ok;
    QByteArray body;
    QByteArray type = "text/html; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
};

void answer(QHttpServerResponder&& responder, const Reply& r)
{
    responder.writeStatusLine(r.status);
    responder.writeHeader("Content-Type", r.type);
    responder.writeHeader("Content-Length", QByteArray::number(r.body.size()));
    // The same guards on every answer: no framing, no sniffing, no outside or inline script, nothing cached.
    responder.writeHeader("Content-Security-Policy",
        "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
        "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    responder.writeHeader("X-Frame-Options", "DENY");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    responder.writeHeader("Referrer-Policy", "no-referrer");
    responder.writeHeader("Cache-Control", "no-store");
    responder.writeHeader("Cross-Origin-Opener-Policy", "same-origin");
    for (const auto& h : r.headers)
        responder.writeHeader(h.first, h.second);
    responder.writeBody(r.body);
}

// Status 303 makes the browser fetch the target with GET, so reloading the page after a form post
// does not send the form again.
Reply redirect(const QByteArray& to)
{
    Reply r;
    r.status = Status::SeeOther;
    r.headers << qMakePair(QByteArray("Location"), to);
    return r;
}

Reply page(Status status, const QString& title, const QString& text)
{
    Reply r;
    r.status = status;
    r.body = web_pages::message(title, text);
    return r;
}

// A maxAge of 0 makes the browser drop the cookie, but only if name and path are those it was set
// with. HttpOnly keeps the value from scripts, and SameSite=Strict keeps it out of requests that
// other sites start.
QByteArray cookie(const QByteArray& name, const QByteArray& value, int maxAge, const QByteArray& path = "/")
{
    return name + '=' + value + "; Path=" + path + "; Max-Age=" + QByteArray::number(maxAge)
        + "; Secure; HttpOnly; SameSite=Strict";
}

// Reads from the resources built into the program. The names come from fixed texts in
// handleRequest, not from the requested path.
Reply resource(const QString& name, const QByteArray& type)
{
    QFile f(QStringLiteral(":/remote/") + name);
    Reply r;
    if (!f.open(QIODevice::ReadOnly))
        return page(Status::NotFound, QStringLiteral("Bulunamadı"), QStringLiteral("Sayfa bulunamadı."));
    r.body = f.readAll();
    r.type = type;
    return r;
}

} // namespace

WebServer::WebServer(const Accounts& accounts, const Links& links, const QString& logFolder, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_accounts(accounts)
    , m_links(links)
    , m_log(logFolder)
{
}

// Listening comes before bind, so a port that cannot be opened is reported with its reason and
// leaves m_listener unset. The listener has no parent yet at that point, hence the delete by hand.
bool WebServer::start(const QHostAddress& address, quint16 port, const QSslConfiguration& tls, QString* reason)
{
    auto* listener = new TlsListener(tls);
    if (!listener->listen(address, port)) {
        if (reason)
            *reason = QStringLiteral("Port %1 açılamadı: %2").arg(port).arg(listener->errorString());
        delete listener;
        return false;
    }
    m_listener = listener;
    bind(listener);
    return true;
}

// The one source of time for expiry, lockout and log lines, so a clock supplied through m_links
// moves them all together.
QDateTime WebServer::now() const
{
    return m_links.now ? m_links.now() : QDateTime::currentDateTime();
}

quint16 WebServer::port() const
{
    return m_listener ? m_listener->serverPort() : 0;
}

void WebServer::log(const QString& account, const QHostAddress& address, const QString& action, const QString& outcome)
{
    m_log.write(now(), account, addressText(address), action, outcome);
}

// Finds the login of the request's session cookie and deletes it if it has run out. The expiry is
// not extended here, so a login ends a fixed time after it began, however busy it is. The pointer
// leads into m_logins and holds only until that container changes.
WebServer::Login* WebServer::currentLogin(const QHttpServerRequest& request, QByteArray* id)
{
    const QByteArray sid = cookieValue(request, SessionCookie);
    if (sid.isEmpty())
        return nullptr;
    auto it = m_logins.find(sid);
    if (it == m_logins.end())
        return nullptr;
    if (it->expires <= now()) {
        m_logins.erase(it);
        return nullptr;
    }
    if (id)
        *id = sid;
    return &it.value();
}

// Returns true on every path, which tells the HTTP layer that the request has been answered. The
// order matters: oversized bodies, unknown paths and wrong methods are turned away before a cookie
// is read.
bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path(QUrl::FullyEncoded);
    const auto method = request.method();
    const bool get = method == QHttpServerRequest::Method::Get;
    const bool post = method == QHttpServerRequest::Method::Post;
    if (request.body().size() > MaxBodyBytes) {
        answer(makeResponder(request, socket),
            page(Status::PayloadTooLarge, QStringLiteral("Çok büyük"), QStringLiteral("İstek çok büyük.")));
        return true;
    }
    // A path added here also needs a branch below; without one the request would be reported as
    // handled but get no answer.
    static const QStringList known { QStringLiteral("/"), QStringLiteral("/giris"), QStringLiteral("/durum"),
        QStringLiteral("/durum.json"), QStringLiteral("/bugun"), QStringLiteral("/onay"), QStringLiteral("/islem"),
        QStringLiteral("/cikis"), QStringLiteral("/stil.css"), QStringLiteral("/durum.js") };
    if (!known.contains(path)) {
        missingHandler(request, socket);
        return true;
    }
    static const QStringList posted { QStringLiteral("/giris"), QStringLiteral("/islem"), QStringLiteral("/cikis") };
    // GET is allowed except on the two paths that only change something, and POST only on the
    // listed ones. Other methods, such as HEAD, are refused with the Allow header naming what the
    // path takes.
    if (!(get || (post && posted.contains(path))) || (post && !posted.contains(path))
        || (get && (path == QLatin1String("/islem") || path == QLatin1String("/cikis")))) {
        Reply r
            = page(Status::MethodNotAllowed, QStringLiteral("İzin yok"), QStringLiteral("Bu istek kabul edilmiyor."));
        r.headers << qMakePair(QByteArray("Allow"),
            path == QLatin1String("/giris") ? QByteArray("GET, POST")
                : posted.contains(path)     ? QByteArray("POST")
                                            : QByteArray("GET"));
        answer(makeResponder(request, socket), r);
        return true;
    }
    // Style sheet and script come before the login check, since the login page needs its style
    // too.
    if (path == QLatin1String("/stil.css")) {
        answer(makeResponder(request, socket), resource(QStringLiteral("stil.css"), "text/css; charset=utf-8"));
        return true;
    }
    if (path == QLatin1String("/durum.js")) {
        answer(makeResponder(request, socket), resource(QStringLiteral("durum.js"), "text/javascript; charset=utf-8"));
        return true;
    }
    if (path == QLatin1String("/giris")) {
        if (post) {
            handleLogin(request, socket);
            return true;
        }
        if (currentLogin(request)) {
            answer(makeResponder(request, socket), redirect("/durum"));
            return true;
        }
        // The same token goes into the form and into a cookie, and handleLogin compares the two.
        // The cookie lasts 600 seconds, so a form left open longer is refused and shown anew.
        const QByteArray token = password_hash::randomToken();
        Reply r;
        r.body = web_pages::login(QString(), token);
        r.headers << qMakePair(QByteArray("Set-Cookie"), cookie(LoginCookie, token, 600, "/giris"));
        answer(makeResponder(request, socket), r);
        return true;
    }

    Login* login = currentLogin(request);
    if (!login) {
        // The script's request and form posts get an error status instead of a redirect; otherwise
        // the script would be led to the login page's HTML where it expects JSON.
        if (path == QLatin1String("/durum.json") || post) {
            answer(makeResponder(request, socket),
                page(post ? Status::Forbidden : Status::Unauthorized, QStringLiteral("Giriş gerekli"),
                    QStringLiteral("Önce giriş yapın.")));
        } else {
            answer(makeResponder(request, socket), redirect("/giris"));
        }
        return true;
    }
    const bool admin = login->account == RemoteSettings::AdminAccount;
    if (path == QLatin1String("/")) {
        answer(makeResponder(request, socket), redirect("/durum"));
    } else if (path == QLatin1String("/durum")) {
        Reply r;
        r.body = web_pages::status(m_links.snapshot(), login->account, admin, login->csrf, login->message);
        // Cleared once the page has been built, so the result of an action is shown a single time.
        login->message.clear();
        answer(makeResponder(request, socket), r);
    } else if (path == QLatin1String("/durum.json")) {
        Reply r;
        r.body = web_pages::statusJson(m_links.snapshot());
        r.type = "application/json";
        answer(makeResponder(request, socket), r);
    } else if (path == QLatin1String("/bugun")) {
        Reply r;
        r.body = web_pages::today(m_links.snapshot(), login->account, login->csrf);
        answer(makeResponder(request, socket), r);
    } else if (path == QLatin1String("/onay")) {
        const RemoteActionInfo* action = remoteActionByKey(request.query().queryItemValue(QStringLiteral("islem")));
        // The account is checked before the key, so a view-only account gets the same refusal for
        // a known and an unknown action.
        if (!admin) {
            answer(makeResponder(request, socket),
                page(Status::Forbidden, QStringLiteral("Yetki yok"), QStringLiteral("Bu hesap yalnızca izleyebilir.")));
        } else if (!action) {
            missingHandler(request, socket);
        } else {
            Reply r;
            r.body = web_pages::confirm(*action, login->account, login->csrf);
            answer(makeResponder(request, socket), r);
        }
    } else if (path == QLatin1String("/islem")) {
        handleAction(request, socket, *login);
    } else if (path == QLatin1String("/cikis")) {
        const QUrlQuery form = formOf(request);
        if (!password_hash::sameToken(field(form, QStringLiteral("belirtec")).toLatin1(), login->csrf)) {
            log(login->account, request.remoteAddress(), QStringLiteral("çıkış"), QStringLiteral("geçersiz belirteç"));
            answer(makeResponder(request, socket),
                page(Status::Forbidden, QStringLiteral("Geçersiz istek"), QStringLiteral("Form belirteci geçersiz.")));
            return true;
        }
        QByteArray id;
        // Called a second time only to get the cookie's value, which is the key to remove.
        currentLogin(request, &id);
        // Logged before the removal, because login points into m_logins and is no longer valid
        // after it.
        log(login->account, request.remoteAddress(), QStringLiteral("çıkış"), QStringLiteral("tamam"));
        m_logins.remove(id);
        Reply r = redirect("/giris");
        r.headers << qMakePair(QByteArray("Set-Cookie"), cookie(SessionCookie, QByteArray(), 0));
        answer(makeResponder(request, socket), r);
    }
    return true;
}

// Checks in a fixed order: lockout, form token, then password. Only a failed password check adds
// to the count that leads to a lockout.
void WebServer::handleLogin(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString address = addressText(request.remoteAddress());
    const QDateTime now = this->now();
    const QUrlQuery form = formOf(request);
    const QString user = field(form, QStringLiteral("kullanici")).trimmed().left(40);
    // Each refusal sends a new form token with its cookie, so the user can try again at once.
    auto loginPage = [&](Status status, const QString& message) {
        const QByteArray token = password_hash::randomToken();
        Reply r;
        r.status = status;
        r.body = web_pages::login(message, token);
        r.headers << qMakePair(QByteArray("Set-Cookie"), cookie(LoginCookie, token, 600, "/giris"));
        answer(makeResponder(request, socket), r);
    };
    // Addresses that failed once and never came back are forgotten when there are many.
    if (m_failures.size() > 4096)
        m_failures.removeIf([&now](const auto& f) { return !(f->lockedUntil > now); });
    // Creates an empty record for a new address. The reference is taken after the clearing above,
    // which could otherwise remove the record it refers to.
    Failures& failures = m_failures[address];
    // Stands before the password check, so even the right password is refused until the time is
    // over.
    if (failures.lockedUntil.isValid() && failures.lockedUntil > now) {
        log(user, request.remoteAddress(), QStringLiteral("giriş"), QStringLiteral("kilitli adres"));
        loginPage(Status::TooManyRequests, LockedMessage);
        return;
    }
    const QByteArray token = cookieValue(request, LoginCookie);
    if (!password_hash::sameToken(field(form, QStringLiteral("belirtec")).toLatin1(), token)) {
        log(user, request.remoteAddress(), QStringLiteral("giriş"), QStringLiteral("geçersiz belirteç"));
        loginPage(Status::Forbidden, QStringLiteral("Oturum süresi doldu, yeniden deneyin."));
        return;
    }
    // An unknown name and an account without a password both end with an empty hash, and both get
    // the same message as a wrong password.
    const QByteArray hash = user == RemoteSettings::AdminAccount ? m_accounts.adminHash
        : user == RemoteSettings::ViewerAccount                  ? m_accounts.viewerHash
                                                                 : QByteArray();
    const bool ok = !hash.isEmpty() && password_hash::verify(hash, field(form, QStringLiteral("parola")));
    if (!ok) {
        // The count goes back to zero with the lock, so the address has its full number of tries
        // once the lock ends. The log text below names 5 and has to change together with
        // MaxFailures.
        if (++failures.count >= MaxFailures) {
            failures.count = 0;
            failures.lockedUntil = now.addSecs(LockoutSeconds);
            log(user, request.remoteAddress(), QStringLiteral("giriş"),
                QStringLiteral("5 hatalı deneme: adres kilitlendi"));
            loginPage(Status::TooManyRequests, LockedMessage);
            return;
        }
        log(user, request.remoteAddress(), QStringLiteral("giriş"), QStringLiteral("yanlış parola"));
        loginPage(Status::Unauthorized, WrongLoginMessage);
        return;
    }
    // A success forgets the earlier failures; the failures reference must not be used from here
    // on.
    m_failures.remove(address);
    // At the limit the login with the earliest expiry makes room. Each login gets the same
    // lifetime, so that is the one made first, whether or not it is still in use.
    if (m_logins.size() >= MaxSessions) {
        auto oldest = m_logins.begin();
        for (auto it = m_logins.begin(); it != m_logins.end(); ++it)
            if (it->expires < oldest->expires)
                oldest = it;
        m_logins.erase(oldest);
    }
    const QByteArray id = password_hash::randomToken();
    Login login;
    login.account = user;
    login.csrf = password_hash::randomToken();
    // The cookie below gets the same lifetime, but it is this value that currentLogin goes by.
    login.expires = now.addSecs(SessionSeconds);
    m_logins.insert(id, login);
    log(user, request.remoteAddress(), QStringLiteral("giriş"), QStringLiteral("tamam"));
    Reply r = redirect("/durum");
    r.headers << qMakePair(QByteArray("Set-Cookie"), cookie(SessionCookie, id, SessionSeconds));
    // The login cookie has done its work; it is dropped with the same path it was set with, or the
    // browser would keep it.
    r.headers << qMakePair(QByteArray("Set-Cookie"), cookie(LoginCookie, QByteArray(), 0, "/giris"));
    answer(makeResponder(request, socket), r);
}

// Checks the token, the account, the key and the name in that order, and nothing is carried out
// until all four pass. The login reference leads into m_logins, so that container must not change
// while this runs.
void WebServer::handleAction(const QHttpServerRequest& request, QTcpSocket* socket, Login& login)
{
    const QUrlQuery form = formOf(request);
    // Shortened because it is written to the log before it is known to be a real action.
    const QString key = field(form, QStringLiteral("islem")).left(40);
    if (!password_hash::sameToken(field(form, QStringLiteral("belirtec")).toLatin1(), login.csrf)) {
        log(login.account, request.remoteAddress(), key, QStringLiteral("reddedildi: geçersiz belirteç"));
        answer(makeResponder(request, socket),
            page(Status::Forbidden, QStringLiteral("Geçersiz istek"), QStringLiteral("Form belirteci geçersiz.")));
        return;
    }
    if (login.account != RemoteSettings::AdminAccount) {
        log(login.account, request.remoteAddress(), key, QStringLiteral("reddedildi: yetki yok"));
        answer(makeResponder(request, socket),
            page(Status::Forbidden, QStringLiteral("Yetki yok"), QStringLiteral("Bu hesap yalnızca izleyebilir.")));
        return;
    }
    const RemoteActionInfo* action = remoteActionByKey(key);
    if (!action) {
        log(login.account, request.remoteAddress(), key, QStringLiteral("reddedildi: bilinmeyen işlem"));
        answer(makeResponder(request, socket),
            page(Status::BadRequest, QStringLiteral("Geçersiz istek"), QStringLiteral("Bilinmeyen işlem.")));
        return;
    }
    // The same limit as the form's input field, applied again because the client decides what it
    // sends. A name made only of spaces becomes empty and is refused below for the action that
    // needs one.
    const QString argument = field(form, QStringLiteral("ad")).simplified().left(60);
    if (action->action == RemoteAction::NoBellsToday && argument.isEmpty()) {
        answer(makeResponder(request, socket),
            page(
                Status::BadRequest, QStringLiteral("Eksik bilgi"), QStringLiteral("Bugün zil yok için bir ad yazın.")));
        return;
    }
    QString outcome;
    // One outcome text serves twice: in the log, after a prefix for success or failure, and on the
    // next status page through login.message.
    const bool done = m_links.perform(action->action, argument, login.account, &outcome);
    log(login.account, request.remoteAddress(), QString::fromUtf8(action->caption),
        (done ? QStringLiteral("tamam: ") : QStringLiteral("yapılamadı: ")) + outcome);
    login.message = outcome;
    answer(makeResponder(request, socket), redirect("/durum"));
}

// The HTTP layer's hook for requests that nothing has handled; handleRequest also calls it
// directly for an unknown path or action key.
void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    answer(makeResponder(request, socket),
        page(Status::NotFound, QStringLiteral("Bulunamadı"), QStringLiteral("Sayfa bulunamadı.")));
}

} // namespace vd
