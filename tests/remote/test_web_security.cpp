// The web view's security, each rule tried from outside: a plain HTTPS client (Python's http.client and ssl)
// against the real server on 127.0.0.1, the real session behind it, its real settings file and logs.
#include "fakes.h"
#include "test_data.h"

#include "core/clock.h"
#include "remote/remote_access.h"
#include "remote/remote_settings.h"
#include "schedule/scheduler.h"
#include "session/session.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <atomic>
#include <memory>

using namespace vd;

namespace {

// The passwords are searched for as plain text in the files later, so they have to be strings that
// cannot turn up there by chance.
const QString AdminPassword = QStringLiteral("Dogru-Parola-9");
const QString ViewerPassword = QStringLiteral("Izleyici-Parola-7");

// Binds port 0 to let the system choose, then gives the port back when probe is destroyed on
// return, so that the server can take it.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Joins the files below root into one block to search in. Databases and sounds are left out, so a
// search in the result says nothing about those.
QByteArray everyFileUnder(const QString& root)
{
    QByteArray all;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (f.endsWith(QLatin1String(".mdb")) || f.endsWith(QLatin1String(".wav")))
            continue;
        all += test::readFile(f);
    }
    return all;
}

// The real clock moved by an offset, read from the web thread too.
class ShiftedClock : public Clock {
public:
    // Time keeps running on top of the offset, so the seconds a client takes count as well. The
    // offset is atomic because the test changes it while the web thread reads it.
    QDateTime now() const override { return QDateTime::currentDateTime().addSecs(offset.load()); }
    std::atomic<qint64> offset { 0 };
};

// Runs one case of the Python client and returns the JSON object it prints. A client that does not
// start, or prints something else, gives an empty object, in which "ok" reads as false and
// "detail" as an empty text.
QJsonObject runClient(quint16 port, const QString& cert, const QString& name, const QString& arg = {})
{
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(VD_TEST_SOURCE_DIR "/web_client.py"), QString::number(port), cert, name, arg });
    if (!client.waitForStarted(5000))
        return {};
    // Waits with the event loop running: the session lives on this thread and has to answer while
    // the client talks to the server.
    test::waitFor([&] { return client.state() == QProcess::NotRunning; }, 60000);
    const QByteArray out = client.readAllStandardOutput();
    QJsonObject o = QJsonDocument::fromJson(out).object();
    if (o.isEmpty())
        qWarning("%s", (out + client.readAllStandardError()).constData());
    return o;
}

} // namespace

class TestWebSecurity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void rule_data();
    void rule();
    // Has to stay after rule(): Qt Test runs the slots in the order they are declared, and this
    // one needs the secrets and log lines that the rows leave behind.
    void passwordsOnlyAsHashes();
    void sessionEndsAfterEightHoursLockAfterFiveMinutes();

private:
    // Declared in the order they depend on each other, so destruction runs backwards from the
    // server to the data folder.
    std::unique_ptr<test::TestDataFolder> m_data;
    std::unique_ptr<test::FakePlayer> m_player;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<RemoteAccess> m_remote;
    QStringList m_secrets; // every session id and form token the client saw
};

// Starts the one server that all rows of rule() share, so its log and its locked addresses carry
// over from row to row.
void TestWebSecurity::initTestCase()
{
    m_data = std::make_unique<test::TestDataFolder>();
    QVERIFY(m_data->isValid());
    m_player = std::make_unique<test::FakePlayer>();
    SessionOptions o;
    o.folder = m_data->folder();
    o.player = m_player.get();
    m_session = std::make_unique<Session>(o);
    m_session->loadSettings();
    m_session->reloadToday();
    m_remote = std::make_unique<RemoteAccess>(*m_session);
    RemoteSettings& s = m_remote->settings();
    QString why;
    QVERIFY2(s.setPassword(RemoteSettings::AdminAccount, AdminPassword, &why), qPrintable(why));
    QVERIFY2(s.setPassword(RemoteSettings::ViewerAccount, ViewerPassword, &why), qPrintable(why));
    QVERIFY(s.setPort(freePort()));
    QVERIFY(s.setEnabled(true));
    // Set before the start, which binds the address; the tests stay on the loopback interface.
    m_remote->setListenAddress(QHostAddress::LocalHost);
    QVERIFY2(m_remote->startIfEnabled(&why), qPrintable(why));
    QVERIFY(m_remote->isRunning());
    // The certificate made at the first enabling: owner-only files in Uzaktan/.
    for (const QString& f : { m_remote->certFile(), m_remote->keyFile() }) {
        QVERIFY2(f.startsWith(m_data->path(QStringLiteral("Uzaktan/"))), qPrintable(f));
        const QFileDevice::Permissions p = QFileInfo(f).permissions();
        QVERIFY(p & QFileDevice::ReadOwner);
        QVERIFY2(!(p
                     & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                         | QFileDevice::WriteOther)),
            qPrintable(f));
    }
    QCOMPARE(m_remote->fingerprint().split(u' ').size(), 16);
}

void TestWebSecurity::cleanupTestCase()
{
    // The server was built on a reference to the session, so it has to go first.
    m_remote.reset();
    m_session.reset();
}

void TestWebSecurity::rule_data()
{
    // The Python case, and whether the bells must still run after it (an action that got through would stop them).
    QTest::addColumn<QString>("pythonCase");
    QTest::addColumn<bool>("stillRunning");
    QTest::newRow("five wrong passwords lock the address, the right one too") << "lockout" << true;
    QTest::newRow("POST without a form token: 403, nothing done") << "csrf_missing" << true;
    QTest::newRow("POST with a wrong form token: 403, nothing done") << "csrf_wrong" << true;
    QTest::newRow("GET changes nothing") << "get_changes_nothing" << true;
    QTest::newRow("izleyici pressing an action: 403, nothing done") << "viewer_action" << true;
    QTest::newRow("plain http on the port: no page") << "plain_http" << true;
    QTest::newRow("TLS 1.0 and 1.1 refused, 1.2 served") << "old_tls" << true;
    QTest::newRow("a 1 MB body refused, the server still serving") << "big_body" << true;
    QTest::newRow("a form over 16 KB refused") << "body_over_16k" << true;
    QTest::newRow("40 connections: 32 open, 8 closed at once, then serving") << "connections" << true;
    QTest::newRow("path traversal and files by name: 404") << "traversal" << true;
    QTest::newRow("cookie flags, random id, security headers") << "headers_and_cookie" << true;
    QTest::newRow("after Çıkış the cookie no longer works") << "logout" << true;
    QTest::newRow("the refreshing data needs a login") << "status_json" << true;
    QTest::newRow("idle connection closed after 30 s") << "idle_closed" << true;
    QTest::newRow("a request trickled in never finished: closed after 20 s") << "trickled_request" << true;
    QTest::newRow("a connection that never starts TLS: closed after 10 s") << "silent_connection" << true;
    // The control: with a valid token the same request does stop the bells.
    QTest::newRow("yonetici with a valid token stops the bells") << "admin_action" << false;
}

// One row is one run of the Python client, judged twice: by the client's own "ok", and by whether
// the scheduler still runs afterwards. The second check catches a request that was answered with a
// refusal but carried out all the same.
void TestWebSecurity::rule()
{
    QFETCH(QString, pythonCase);
    QFETCH(bool, stillRunning);
    // Started anew for each row, so the result does not depend on what an earlier row did to the
    // bells.
    m_session->startAction();
    QVERIFY(m_session->scheduler()->isRunning());
    QProcess client;
    client.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(VD_TEST_SOURCE_DIR "/web_client.py"), QString::number(m_remote->port()), m_remote->certFile(),
            pythonCase });
    QVERIFY(client.waitForStarted(5000));
    // The session's event loop runs while the client talks to the server.
    QVERIFY(test::waitFor([&] { return client.state() == QProcess::NotRunning; }, 60000));
    const QByteArray out = client.readAllStandardOutput();
    const QByteArray err = client.readAllStandardError();
    const QJsonObject result = QJsonDocument::fromJson(out).object();
    qInfo("%s: %s", qPrintable(pythonCase), qPrintable(result.value(QStringLiteral("detail")).toString()));
    QVERIFY2(result.value(QStringLiteral("ok")).toBool(), (out + err).constData());
    // Collected over all rows for passwordsOnlyAsHashes(), which looks for them in the files.
    for (const QJsonValue& v : result.value(QStringLiteral("secrets")).toArray())
        m_secrets << v.toString();
    QTest::qWait(50); // an action queued to the session has run by now
    QCOMPARE(m_session->scheduler()->isRunning(), stillRunning);
}

void TestWebSecurity::passwordsOnlyAsHashes()
{
    const QByteArray ini = test::readFile(m_data->folder().iniFile());
    // The mark that an Argon2id hash in its usual text form begins with; it shows that the hashes
    // are in this file, so the absence of the passwords below means something.
    QVERIFY(ini.contains("$argon2id$"));
    QVERIFY(!ini.contains(AdminPassword.toUtf8()));
    QVERIFY(!ini.contains(ViewerPassword.toUtf8()));
    // Neither a password nor a session id or form token in any file of the data folder: logs, settings.
    const QByteArray files = everyFileUnder(m_data->root());
    QVERIFY(!files.contains(AdminPassword.toUtf8()));
    // With an empty list the loop below would pass without checking anything, so a fair number of
    // secrets has to have been gathered.
    QVERIFY(m_secrets.size() > 10);
    // A failure names only the first 8 characters, so the full secret does not land in the test
    // output.
    for (const QString& secret : m_secrets)
        QVERIFY2(!files.contains(secret.toLatin1()), qPrintable(secret.left(8)));
    // What was tried is in the log: the lockout, the refusals, the action.
    const QByteArray log = test::readFile(m_data->path(
        QStringLiteral("Kayit/uzaktan-%1.csv").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM")))));
    QVERIFY(log.startsWith("Zaman,Hesap,Adres,İşlem,Sonuç"));
    QVERIFY(log.contains("127.0.0.1"));
    // These three lines come from the rows lockout, viewer_action and admin_action, so all three
    // have to have run before.
    QVERIFY(log.contains("yonetici,127.0.0.2,giriş,5 hatalı deneme: adres kilitlendi"));
    QVERIFY(log.contains("izleyici,127.0.0.1,durdur,reddedildi: yetki yok"));
    QVERIFY(log.contains("yonetici,127.0.0.1,Zilleri Durdur,tamam"));
}

void TestWebSecurity::sessionEndsAfterEightHoursLockAfterFiveMinutes()
{
    // A session of its own on a clock the test moves.
    test::TestDataFolder data;
    // Player and clock are declared before the session, which keeps pointers to them and so must
    // be destroyed earlier.
    test::FakePlayer player;
    ShiftedClock clock;
    SessionOptions o;
    o.folder = data.folder();
    o.player = &player;
    o.clock = &clock;
    Session session(o);
    session.loadSettings();
    RemoteAccess remote(session);
    QVERIFY(remote.settings().setPassword(RemoteSettings::AdminAccount, AdminPassword));
    QVERIFY(remote.settings().setPort(freePort()));
    remote.setListenAddress(QHostAddress::LocalHost);
    QString why;
    // start() and not startIfEnabled(): the web view was never enabled in these settings.
    QVERIFY2(remote.start(&why), qPrintable(why));
    const quint16 port = remote.port();
    const QString cert = remote.certFile();

    // This login is made at offset 0 and starts the eight hours; its "detail" is the session id
    // that the later requests send as their cookie.
    const QJsonObject login = runClient(port, cert, QStringLiteral("login_keep"));
    QVERIFY(login.value(QStringLiteral("ok")).toBool());
    const QString sid = login.value(QStringLiteral("detail")).toString();
    QCOMPARE(sid.size(), 64);
    // 28740 seconds, one minute short of eight hours; the minute leaves room for the time the
    // clients take. The expected "200 " ends in a space because no redirect target follows the
    // status.
    clock.offset = 8 * 3600 - 60;
    QCOMPARE(runClient(port, cert, QStringLiteral("cookie_now"), sid).value(QStringLiteral("detail")).toString(),
        QStringLiteral("200 "));
    // 28801 seconds, just past the end. The request a minute earlier did not prolong the session:
    // the hours count from the login, not from the last use.
    clock.offset = 8 * 3600 + 1;
    QCOMPARE(runClient(port, cert, QStringLiteral("cookie_now"), sid).value(QStringLiteral("detail")).toString(),
        QStringLiteral("303 /giris"));

    // Locks an address of its own at the present offset, from which the five minutes are counted.
    QVERIFY(runClient(port, cert, QStringLiteral("lock_here"), QStringLiteral("127.0.0.3"))
                .value(QStringLiteral("ok"))
                .toBool());
    // 290 seconds after the lock, ten short of its end, so the login is still turned away with
    // 429.
    clock.offset += 4 * 60 + 50;
    QCOMPARE(runClient(port, cert, QStringLiteral("login_here"), QStringLiteral("127.0.0.3"))
                 .value(QStringLiteral("detail"))
                 .toString(),
        QStringLiteral("429"));
    // 290 + 11 = 301 seconds, past the five minutes. The same login now gets its redirect, so the
    // attempt made during the lock did not lengthen it.
    clock.offset += 11;
    QCOMPARE(runClient(port, cert, QStringLiteral("login_here"), QStringLiteral("127.0.0.3"))
                 .value(QStringLiteral("detail"))
                 .toString(),
        QStringLiteral("303"));
}

QTEST_GUILESS_MAIN(TestWebSecurity)
#include "test_web_security.moc"
