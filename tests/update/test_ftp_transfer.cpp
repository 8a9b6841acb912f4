// The transfer component against a real FTP server on 127.0.0.1.

#include "ftp_server.h"
#include "test_data.h"
#include "update/ftp_transfer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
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

QTEST_GUILESS_MAIN(TestFtpTransfer)
#include "test_ftp_transfer.moc"
