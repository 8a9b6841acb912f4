// The transfer component against a real FTP server on 127.0.0.1.

#include "core/installation_settings.h"
#include "ftp_server.h"
#include "test_data.h"
#include "update/ftp_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace vd;
using vd::test::FtpServer;
using vd::test::readFile;
using vd::test::writeFile;

namespace {

const QString Folder = QStringLiteral("/public_html/upload/dosyalar");

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

QStringList filesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

FtpAccount accountFor(const FtpServer& server)
{
    FtpAccount a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = server.port();
    a.user = server.options().user;
    a.password = server.options().password;
    // A plain test server is allowed explicitly, as an installation would have to; a TLS one is trusted.
    a.allowPlain = !server.options().tls;
    a.caFile = server.certificateFile();
    return a;
}

// Runs one request to its end on the event loop, as the update check does.
Transfer::Outcome runRequest(Transfer& t, const QString& command, int timeoutMs = 20000)
{
    QSignalSpy done(&t, &Transfer::finished);
    t.execute(command);
    if (!t.isReady())
        done.wait(timeoutMs);
    return t.lastOutcome();
}

const QString CdCommand = u' ' + QStringLiteral("CD ") + Folder;

} // namespace

class TestFtpTransfer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void downloadsAfterChangingFolder();
    void failedDownloadLeavesNoFile();
    void connectionFailures_data();
    void connectionFailures();
    void stalledDownloadEnds();
    void closedWhileDownloading();
    void boundedDownloads_data();
    void boundedDownloads();
    void linkAtTheTargetIsReplaced();
    void passwordOnlyOverTls_data();
    void passwordOnlyOverTls();
    void accountFromInstallation_data();
    void accountFromInstallation();

private:
    QTemporaryDir m_server;
    QByteArray m_release;
};

void TestFtpTransfer::initTestCase()
{
    QVERIFY(m_server.isValid());
    m_release = randomBytes(300 * 1024);
    QVERIFY(writeFile(m_server.filePath(Folder.mid(1) + QStringLiteral("/VenrokDorvanta.exe")), m_release));
}

void TestFtpTransfer::downloadsAfterChangingFolder()
{
    FtpServer server(m_server.path());
    QVERIFY(server.start());
    QTemporaryDir local;
    FtpTransfer transfer(accountFor(server));
    QVERIFY(transfer.isReady());

    QSignalSpy done(&transfer, &Transfer::finished);
    transfer.execute(CdCommand);
    QVERIFY2(!transfer.isReady(), "busy while the request runs");
    QVERIFY(done.wait(10000));
    QVERIFY(transfer.isReady());
    QVERIFY2(transfer.lastOutcome().ok(), qPrintable(transfer.lastOutcome().description));

    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    const Transfer::Outcome got = runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + target);
    QVERIFY2(got.ok(), qPrintable(got.description));
    QCOMPARE(readFile(target), m_release);
    QCOMPARE(filesIn(local.path()), QStringList { QStringLiteral("Y_VenrokDorvanta.exe") });

    // A second request while one runs is refused; the running one goes on.
    QSignalSpy again(&transfer, &Transfer::finished);
    transfer.execute(QStringLiteral("GET VenrokDorvanta.exe ") + target + u'2');
    transfer.execute(QStringLiteral("GET VenrokDorvanta.exe ") + target + u'3');
    QVERIFY(!transfer.isReady());
    QVERIFY(!transfer.lastOutcome().ok());
    QVERIFY(again.wait(10000));
    QCOMPARE(again.count(), 1);
    QVERIFY(transfer.lastOutcome().ok());
    QCOMPARE(readFile(target + u'2'), m_release);
    QVERIFY(!QFileInfo::exists(target + u'3'));
}

void TestFtpTransfer::failedDownloadLeavesNoFile()
{
    FtpServer server(m_server.path());
    QVERIFY(server.start());
    QTemporaryDir local;
    FtpTransfer transfer(accountFor(server));
    QVERIFY(runRequest(transfer, CdCommand).ok());

    const Transfer::Outcome missing
        = runRequest(transfer, QStringLiteral("GET Yok.exe ") + local.filePath(QStringLiteral("Yok.exe")));
    QCOMPARE(missing.error, 78);
    QVERIFY(!missing.description.isEmpty());
    QCOMPARE(filesIn(local.path()), QStringList());

    // The connection of the first request still serves the next one.
    QVERIFY(runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + local.filePath(QStringLiteral("a"))).ok());
    QCOMPARE(readFile(local.filePath(QStringLiteral("a"))), m_release);

    // A local path that cannot be written.
    const Transfer::Outcome unwritable = runRequest(
        transfer, QStringLiteral("GET VenrokDorvanta.exe ") + local.filePath(QStringLiteral("yok/klasor/a")));
    QCOMPARE(unwritable.error, 23);
}

void TestFtpTransfer::connectionFailures_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("error");

    QTest::newRow("nothing listening") << "127.0.0.1" << false << "Gizli-Parola-7731" << CdCommand << 35754;
    QTest::newRow("wrong password") << "127.0.0.1" << true << "Yanlis-Parola-5519" << CdCommand << 67;
    QTest::newRow("missing folder") << "127.0.0.1" << true << "Gizli-Parola-7731"
                                    << " CD /public_html/yok" << 9;
    QTest::newRow("no host set") << "" << true << "Gizli-Parola-7731" << CdCommand << 3;
    QTest::newRow("host with a path") << "127.0.0.1/x@y" << true << "Gizli-Parola-7731" << CdCommand << 3;
}

void TestFtpTransfer::connectionFailures()
{
    QFETCH(QString, host);
    QFETCH(bool, listening);
    QFETCH(QString, password);
    QFETCH(QString, command);
    QFETCH(int, error);

    FtpServer server(m_server.path());
    QVERIFY(server.start());
    FtpAccount account = accountFor(server);
    account.host = host;
    account.password = password;
    if (!listening)
        server.stop(); // its port is free now: nothing answers there

    FtpTransfer transfer(account);
    QElapsedTimer t;
    t.start();
    const Transfer::Outcome o = runRequest(transfer, command);
    QCOMPARE(o.error, error);
    QVERIFY(!o.description.isEmpty());
    QVERIFY2(!o.description.contains(password), "the password never reaches a message");
    QVERIFY2(t.elapsed() < 10000, "fails promptly");
}

void TestFtpTransfer::stalledDownloadEnds()
{
    FtpServer::Options options;
    options.stallAfter = 64 * 1024;
    FtpServer server(m_server.path(), options);
    QVERIFY(server.start());
    QTemporaryDir local;
    FtpAccount account = accountFor(server);
    account.stallSeconds = 2;
    FtpTransfer transfer(account);
    QVERIFY(runRequest(transfer, CdCommand).ok());

    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    QVERIFY(writeFile(target, "onceki"));
    QElapsedTimer t;
    t.start();
    const Transfer::Outcome o = runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + target);
    QCOMPARE(o.error, 28);
    QVERIFY2(t.elapsed() >= 1500 && t.elapsed() < 8000, qPrintable(QString::number(t.elapsed())));
    // Half a file never replaces a whole one, and no piece of it stays behind.
    QCOMPARE(readFile(target), QByteArray("onceki"));
    QCOMPARE(filesIn(local.path()), QStringList { QStringLiteral("Y_VenrokDorvanta.exe") });
}

void TestFtpTransfer::closedWhileDownloading()
{
    FtpServer::Options slow;
    slow.sendLimit = 20 * 1024; // the 300 KB release would take many seconds
    FtpServer server(m_server.path(), slow);
    QVERIFY(server.start());
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    QElapsedTimer t;
    {
        FtpTransfer transfer(accountFor(server));
        QVERIFY(runRequest(transfer, CdCommand).ok());
        transfer.execute(QStringLiteral("GET VenrokDorvanta.exe ") + target);
        QTest::qWait(1000);
        QVERIFY(!transfer.isReady());
        t.start();
    }
    // The program ending mid-download neither hangs nor leaves a piece of the file.
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(filesIn(local.path()), QStringList());
}

void TestFtpTransfer::boundedDownloads_data()
{
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<int>("sendLimit"); // of the server, bytes a second
    QTest::addColumn<int>("cancelAfterMs"); // -1: not cancelled
    QTest::addColumn<int>("cause"); // Transfer::Cause
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("maxMs");
    const qint64 size = 300 * 1024; // the served release
    const int None = int(Transfer::Cause::None);
    QTest::newRow("exactly the size allowed") << size << 20 << 0 << -1 << None << 0 << 10000;
    QTest::newRow("a byte more than allowed")
        << size - 1 << 20 << 0 << -1 << int(Transfer::Cause::TooBig) << 63 << 10000;
    QTest::newRow("over the time allowed")
        << qint64(0) << 2 << 20 * 1024 << -1 << int(Transfer::Cause::TooSlow) << 28 << 5000;
    QTest::newRow("cancelled") << qint64(0) << 0 << 20 * 1024 << 800 << int(Transfer::Cause::Cancelled) << 42 << 2000;
}

// Size, time and cancel bound a download; whatever ends it early leaves nothing of the file and its own cause.
void TestFtpTransfer::boundedDownloads()
{
    QFETCH(qint64, maxBytes);
    QFETCH(int, timeoutSeconds);
    QFETCH(int, sendLimit);
    QFETCH(int, cancelAfterMs);
    QFETCH(int, cause);
    QFETCH(int, error);
    QFETCH(int, maxMs);
    FtpServer::Options options;
    options.sendLimit = sendLimit;
    FtpServer server(m_server.path(), options);
    QVERIFY(server.start());
    QTemporaryDir local;
    FtpTransfer transfer(accountFor(server));
    QVERIFY(runRequest(transfer, CdCommand).ok());
    transfer.setLimits({ maxBytes, timeoutSeconds });
    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    QSignalSpy progress(&transfer, &Transfer::progress);
    QElapsedTimer clock;
    clock.start();
    qint64 cancelledAt = -1;
    if (cancelAfterMs >= 0)
        QTimer::singleShot(cancelAfterMs, &transfer, [&] {
            cancelledAt = clock.elapsed();
            transfer.cancel();
        });
    const Transfer::Outcome o = runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + target);
    const qint64 took = clock.elapsed();

    QCOMPARE(int(o.cause), cause);
    QCOMPARE(o.error, error);
    QVERIFY2(took < maxMs, qPrintable(QString::number(took)));
    if (cancelledAt >= 0) {
        QVERIFY2(took - cancelledAt < 1000,
            qPrintable(QStringLiteral("stopped %1 ms after the cancel").arg(took - cancelledAt)));
        QVERIFY2(!progress.isEmpty(), "the bytes received were reported");
    }
    if (error == 0) {
        QCOMPARE(readFile(target), m_release);
        QCOMPARE(filesIn(local.path()), QStringList { QStringLiteral("Y_VenrokDorvanta.exe") });
    } else {
        QVERIFY(!o.description.isEmpty());
        QCOMPARE(filesIn(local.path()), QStringList());
    }
}

// A link at the target is replaced by the downloaded file; what it pointed at stays as it was.
void TestFtpTransfer::linkAtTheTargetIsReplaced()
{
    FtpServer server(m_server.path());
    QVERIFY(server.start());
    QTemporaryDir local, outside;
    const QString victim = outside.filePath(QStringLiteral("önemli.txt"));
    QVERIFY(writeFile(victim, "dokunulmamalı"));
    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    QVERIFY(QFile::link(victim, target));
    FtpTransfer transfer(accountFor(server));
    QVERIFY(runRequest(transfer, CdCommand).ok());
    QVERIFY(runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + target).ok());
    QCOMPARE(readFile(victim), QByteArray("dokunulmamalı"));
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readFile(target), m_release);
}

void TestFtpTransfer::passwordOnlyOverTls_data()
{
    QTest::addColumn<bool>("tls"); // the server's
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("allowPlain");
    QTest::addColumn<bool>("trusted"); // the client trusts the server's certificate
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");

    QTest::newRow("TLS server, password") << true << "Gizli-Parola-7731" << false << true << 0 << "";
    QTest::newRow("server without TLS, password")
        << false << "Gizli-Parola-7731" << false << true << 64
        << "Sunucu şifreli bağlantıyı (TLS) kabul etmedi; parola açık metin olarak gönderilmedi.";
    QTest::newRow("server without TLS, AllowPlain=1") << false << "Gizli-Parola-7731" << true << true << 0 << "";
    QTest::newRow("server without TLS, no password") << false << "" << false << true << 0 << "";
    QTest::newRow("TLS server, no password") << true << "" << false << true << 0 << "";
    QTest::newRow("TLS server, AllowPlain=1 still uses TLS") << true << "Gizli-Parola-7731" << true << true << 0 << "";
    QTest::newRow("untrusted certificate")
        << true << "Gizli-Parola-7731" << false << false << 60 << "Sunucunun güvenlik sertifikası doğrulanamadı.";
}

void TestFtpTransfer::passwordOnlyOverTls()
{
    QFETCH(bool, tls);
    QFETCH(QString, password);
    QFETCH(bool, allowPlain);
    QFETCH(bool, trusted);
    QFETCH(int, error);
    QFETCH(QString, message);

    FtpServer::Options options;
    options.password = password;
    options.tls = tls;
    options.logCommands = true;
    FtpServer server(m_server.path(), options);
    QVERIFY(server.start());
    FtpAccount account = accountFor(server);
    account.allowPlain = allowPlain;
    if (!trusted)
        account.caFile.clear();
    QCOMPARE(account.requiresTls(), !password.isEmpty() && !allowPlain);
    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("Y_VenrokDorvanta.exe"));
    FtpTransfer transfer(account);

    Transfer::Outcome o = runRequest(transfer, CdCommand);
    if (o.ok())
        o = runRequest(transfer, QStringLiteral("GET VenrokDorvanta.exe ") + target);
    QCOMPARE(o.error, error);
    if (error == 0)
        QCOMPARE(readFile(target), m_release);
    else
        QCOMPARE(o.description, message);

    const QStringList commands = server.receivedCommands();
    QVERIFY2(!commands.isEmpty(), qPrintable(server.log()));
    const QStringList logins = commands.filter(QRegularExpression(QStringLiteral("^[01] (USER|PASS)\\b")));
    if (error != 0 && !tls) {
        // Refused before the account is named: neither the user nor the password went out.
        QVERIFY2(logins.isEmpty(), qPrintable(commands.join(u'|')));
    }
    for (const QString& line : logins) {
        // Over a TLS server every login line travels encrypted.
        if (tls)
            QVERIFY2(line.startsWith(u'1'), qPrintable(line));
    }
    if (tls && error == 0)
        QVERIFY2(commands.contains(QStringLiteral("1 PROT P")), qPrintable(commands.join(u'|')));
    if (!password.isEmpty() && !tls)
        QCOMPARE(commands.filter(QStringLiteral("PASS")).isEmpty(), !allowPlain);
}

void TestFtpTransfer::accountFromInstallation_data()
{
    QTest::addColumn<QString>("allowPlain"); // as written in the ini, "-" for not at all
    QTest::addColumn<bool>("plainAllowed");
    QTest::newRow("not set") << "-" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("yes in Turkish is no switch") << "evet" << false;
}

void TestFtpTransfer::accountFromInstallation()
{
    QFETCH(QString, allowPlain);
    QFETCH(bool, plainAllowed);
    QTemporaryDir dir;
    InstallationSettings ini(dir.filePath(QStringLiteral("VenrokDorvanta.ini")));
    ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("ftp.okul.example"));
    ini.setValue(QStringLiteral("Update/Password"), QStringLiteral("Gizli"));
    ini.setValue(QStringLiteral("Update/CaFile"), QStringLiteral(" /etc/okul/sunucu.pem "));
    if (allowPlain != QLatin1String("-"))
        ini.setValue(QStringLiteral("Update/AllowPlain"), allowPlain);
    const FtpAccount a = FtpAccount::fromInstallation(ini);
    QCOMPARE(a.allowPlain, plainAllowed);
    QCOMPARE(a.requiresTls(), !plainAllowed);
    QCOMPARE(a.caFile, QStringLiteral("/etc/okul/sunucu.pem"));
}

QTEST_GUILESS_MAIN(TestFtpTransfer)
#include "test_ftp_transfer.moc"
