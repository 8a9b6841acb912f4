// "Yeni Sürüm varmı?" on the real control window against a real FTP server on 127.0.0.1.

#include "box_answers.h"
#include "control_window.h"
#include "fakes.h"
#include "ftp_server.h"
#include "test_data.h"

#include "core/installation_settings.h"
#include "session/session.h"
#include "store/settings_model.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"
#include "update/release_manifest.h"
#include "update/update_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <sodium.h>

using namespace vd;
using vd::test::readFile;
using vd::test::writeFile;
using namespace vd::test;

namespace {

// Relative to the server's root folder. The closing slash is needed because file names are
// appended directly.
const QString ServerFolder = QStringLiteral("public_html/upload/dosyalar/");

// bounded(256) gives 0 to 255, so the content can hold zero bytes and line ends like a real
// binary. The loop writes every byte, which is why the array may start uninitialized.
QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

} // namespace

// Each test calls startServer, serveRelease and makeWindow in that order, then presses the button.
// The settings must be in the ini file before the window opens, and the manifest is signed with
// the key pair that init made. The click returns only when the whole check is over, so box answers
// and signal connections are set up before it, and the lines after it see the final state.
class TestUpdateButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // sodium_init returns 0 the first time, 1 when already initialized and -1 on failure, so both
    // 0 and 1 pass.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }
    void init();
    void cleanup();
    void confirmedUpdateEndsProgram();
    void tickRunsDuringSlowDownload();
    void secondPressCancels();

private:
    void startServer(const FtpServer::Options& options);
    void serveRelease(const QByteArray& release, bool signedByMaker);
    void makeWindow();
    QAbstractButton* updateButton() const
    {
        return m_window->findChild<QAbstractButton*>(control_names::ButtonOffice51);
    }

    std::unique_ptr<ControlWindow> m_control; // fresh for each test, on the real clock
    TestDataFolder* m_data = nullptr; // the control window's
    std::unique_ptr<QTemporaryDir> m_serverRoot;
    std::unique_ptr<FtpServer> m_server;
    // Borrowed from m_control, like m_session: null until makeWindow and invalid once m_control is
    // reset.
    FrmDorvanta* m_window = nullptr;
    Session* m_session = nullptr;
    // A new pair for each test: the public key goes into the ini file, the secret key signs the
    // manifest.
    QByteArray m_publicKey, m_secretKey;
};

void TestUpdateButton::init()
{
    m_control = std::make_unique<ControlWindow>();
    m_data = &m_control->data;
    m_serverRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid() && m_serverRoot->isValid());
    // libsodium writes into the raw buffers and does not grow them, so both need their full size
    // first.
    m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
    m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(
        reinterpret_cast<unsigned char*>(m_publicKey.data()), reinterpret_cast<unsigned char*>(m_secretKey.data()));
    // A successful update must hand this path to the shell; the shell object keeps the commands in
    // a list, where the tests look for it.
    QVERIFY(writeFile(m_data->path(QStringLiteral("GUNCEL.EXE")), "updater"));
}

// The window goes before the server it talks to, and the server before the folder it serves. The
// borrowed pointers are cleared because their objects end with m_control.
void TestUpdateButton::cleanup()
{
    m_control.reset();
    m_window = nullptr;
    m_session = nullptr;
    m_data = nullptr;
    m_server.reset();
    m_serverRoot.reset();
}

// The server starts first because its port is read from the running server and then written to the
// ini file. Release files may follow later, since they go into the folder it already serves.
void TestUpdateButton::startServer(const FtpServer::Options& options)
{
    m_server = std::make_unique<FtpServer>(m_serverRoot->path(), options);
    QVERIFY(m_server->start());
    InstallationSettings ini(m_data->folder().iniFile());
    ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Update/Port"), QString::number(m_server->port()));
    ini.setValue(QStringLiteral("Update/User"), options.user);
    ini.setValue(QStringLiteral("Update/Password"), options.password);
    // The key is binary, so it is stored as hex text, two characters for each byte.
    ini.setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(m_publicKey.toHex()));
    // A plain test server must be allowed as explicitly as an installation would; a TLS one is trusted.
    ini.setValue(QStringLiteral("Update/AllowPlain"), options.tls ? QStringLiteral("0") : QStringLiteral("1"));
    ini.setValue(QStringLiteral("Update/CaFile"), m_server->certificateFile());
}

void TestUpdateButton::serveRelease(const QByteArray& release, bool signedByMaker)
{
    const QString dir = m_serverRoot->filePath(ServerFolder);
    // The byte FC is "ü" in the Turkish Windows code page, so this line carries the same version
    // text as the manifest below. The escape ends before "n", which is not a hex digit.
    QVERIFY(writeFile(dir + QStringLiteral("Guncel_zil.ini"), "G\xFCncelleme:02/09/2023 08:00\r\n"));
    QVERIFY(writeFile(dir + QStringLiteral("VenrokDorvanta.exe"), release));
    // A manifest signed by the maker; for a release it does not describe when not signedByMaker.
    ReleaseManifest m;
    m.versionText = QStringLiteral("Güncelleme:02/09/2023 08:00");
    // One above the build's own number, so the served release counts as newer.
    m.releaseNumber = UpdateCheck::BuildReleaseNumber + 1;
    m.fileName = UpdateCheck::ReleaseFile;
    m.size = release.size();
    // The extra "x" changes only the hash. Size and signature stay right, so the mismatch can be
    // found only by hashing the downloaded file.
    m.sha256 = QCryptographicHash::hash(signedByMaker ? release : release + "x", QCryptographicHash::Sha256);
    QVERIFY(writeFile(dir + UpdateCheck::ManifestFile, m.signedText(m_secretKey)));
}

void TestUpdateButton::makeWindow()
{
    // The exit question is on: it must not come up after an update.
    m_control->open({ .realClock = true, .askBeforeExit = true, .show = true });
    m_window = m_control->window.get();
    m_session = m_control->session.get();
    QVERIFY2(updateButton(), "ButtonOffice51 in the left column");
}

void TestUpdateButton::confirmedUpdateEndsProgram()
{
    startServer({});
    serveRelease(randomBytes(64 * 1024), true);
    makeWindow();
    // An edit not yet stored: the end of the program must store it.
    m_window->context().settings->setText(QStringLiteral("KURUMADI"), QStringLiteral("Güncelleme Testi Lisesi"));

    // Yes to the update question; the messages get their OK, an exit question (which must not come) its No.
    test::BoxAnswers answers { QMessageBox::Yes };
    QList<Qt::CursorShape> cursors;
    // Runs for each box, so the cursor list has the same order as the boxes: index 0 is the
    // question, index 1 the final message.
    answers.onBox = [&](QMessageBox&) { cursors << m_window->cursor().shape(); };
    QVERIFY(m_session->updateTransferIdle());
    updateButton()->click();

    // The full list of names also proves that no exit question appeared, although makeWindow
    // turned it on.
    QCOMPARE(answers.names(), QStringList({ "UpdateQuestion", "UpdateMessage" }));
    const test::BoxAnswers::Seen& question = answers.seen[0];
    QCOMPARE(question.title, QStringLiteral("VenrokDorvanta"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.text,
        QStringLiteral("Mevcut Güncelleme:17/08/2023 17:00\nİndirilecek Güncelleme:02/09/2023 08:00\nEminmisiniz .."));
    QCOMPARE(cursors.value(0), Qt::WaitCursor);
    const test::BoxAnswers::Seen& done = answers.seen[1];
    QCOMPARE(done.title, QStringLiteral("İndirme Başaralı"));
    QCOMPARE(done.icon, QMessageBox::NoIcon);
    QCOMPARE(done.text, QStringLiteral("Yeni Sürüm İndirildi.. Proğramı Yeniden Açınca Aktif Olacaktır .!"));
    QCOMPARE(cursors.value(1), Qt::ArrowCursor);

    QCOMPARE(m_control->shell.commands.size(), 1);
    // The space after GUNCEL.EXE belongs to the check: arguments must follow the program name.
    QVERIFY(m_control->shell.commands[0].startsWith(m_data->path(QStringLiteral("GUNCEL.EXE "))));
    QVERIFY(QFileInfo::exists(m_data->path(QStringLiteral("C.INI"))));
    QVERIFY2(!m_window->isVisible(), "the program has ended");
    QVERIFY(m_session->settingsStoredOnExit());
    // Read from the database instead of the model, so the edit made before the click must really
    // have been written.
    QCOMPARE(m_data->query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(),
        QStringLiteral("Güncelleme Testi Lisesi"));
    QVERIFY(m_session->updateTransferIdle());
}

void TestUpdateButton::tickRunsDuringSlowDownload()
{
    FtpServer::Options slow;
    slow.sendLimit = 50 * 1024; // pyftpdlib reaches about twice this
    startServer(slow);
    // About four seconds; not the release its manifest describes, so the program keeps running.
    serveRelease(randomBytes(400 * 1024), false);
    makeWindow();
    if (!m_window->context().scheduler)
        QFAIL("no scheduler");
    // Gets the ticks going before the click, so that they have to continue while the download
    // runs.
    m_session->startAction();

    QElapsedTimer clock;
    clock.start();
    QList<qint64> ticks;
    QList<bool> readyAtTick;
    // Notes for each tick when it came and whether the transfer was idle at that moment; a false
    // entry is a tick that ran in the middle of the transfer.
    connect(m_session, &Session::tickApplied, this, [&] {
        ticks << clock.elapsed();
        readyAtTick << m_session->updateTransferIdle();
    });
    test::BoxAnswers answers { QMessageBox::Yes };

    // std::clock counts processor time and the elapsed timer real time; their ratio tells waiting
    // from spinning.
    const std::clock_t cpuBefore = std::clock();
    QElapsedTimer wall;
    wall.start();
    updateButton()->click();
    const double wallMs = double(wall.elapsed());
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;

    QCOMPARE(answers.names(), QStringList({ "UpdateQuestion", "UpdateMessage" }));
    // The box shows the message's carriage return as a line break.
    QCOMPARE(answers.seen[1].text, UpdateCheck::NotVerifiedMessage + u'\n' + UpdateCheck::MismatchReason);
    QVERIFY2(m_window->isVisible(), "the program keeps running");
    QVERIFY(m_control->shell.commands.isEmpty());
    // Guards the checks below: a download that finished too quickly would say nothing about ticks
    // or processor load.
    QVERIFY2(wallMs > 2500, qPrintable(QStringLiteral("the download took %1 ms").arg(wallMs)));

    QVERIFY2(ticks.size() >= 3, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks.size()).arg(wallMs)));
    QVERIFY2(readyAtTick.contains(false), "ticks ran while the transfer was busy");
    qint64 worstGap = 0;
    // Starts at 1 because a gap needs two ticks. Ticks at 1000, 2000 and 3400 ms give a worst gap
    // of 1400 ms, which still passes.
    for (int i = 1; i < ticks.size(); ++i)
        worstGap = qMax(worstGap, ticks[i] - ticks[i - 1]);
    qInfo("ticks during the download: %lld, worst gap %lld ms, CPU %.0f ms of %.0f ms", qlonglong(ticks.size()),
        qlonglong(worstGap), cpuMs, wallMs);
    // A blocked window would miss several ticks in a row; a loaded machine may make one a little late.
    QVERIFY2(worstGap < 1500, qPrintable(QStringLiteral("a tick came %1 ms after the one before").arg(worstGap)));
    // For a download of 4000 ms this allows less than 1200 ms of processor time.
    QVERIFY2(cpuMs < 0.3 * wallMs, "waiting does not spin");
    QVERIFY(m_session->updateTransferIdle());
}

// While a check runs the button reads "İptal"; pressing it stops the download within a second, deletes
// what arrived, and the button reads "Yeni Sürüm varmı?" again.
void TestUpdateButton::secondPressCancels()
{
    FtpServer::Options slow;
    slow.sendLimit = 50 * 1024;
    startServer(slow);
    // At about 100 KB a second this leaves plenty of download to interrupt after the first 100 KB.
    const QByteArray release = randomBytes(1024 * 1024); // some ten seconds
    serveRelease(release, true);
    makeWindow();
    QCOMPARE(updateButton()->text(), QStringLiteral("Yeni Sürüm varmı?"));
    test::BoxAnswers answers { QMessageBox::Yes };

    QString captionWhileRunning;
    qint64 receivedBeforeCancel = 0;
    QElapsedTimer sinceCancel;
    // Presses the button from inside the running check, once 100 KB have arrived. sinceCancel is
    // invalid until started, so it also serves as the "already pressed" mark: later progress
    // signals return early and cannot press again.
    connect(m_session, &Session::updateProgress, this, [&](qint64 received) {
        if (received < 100 * 1024 || sinceCancel.isValid())
            return;
        receivedBeforeCancel = received;
        captionWhileRunning = updateButton()->text();
        // Started before the click, so the time the press itself takes is counted too.
        sinceCancel.start();
        updateButton()->click();
    });
    qint64 stopMs = -1; // from the press to the box that tells of the cancel
    // The update question comes before the cancel, while sinceCancel is still invalid, and is
    // passed over. The first box after the press sets stopMs; if none came it would stay -1 and
    // fail the range check below.
    answers.onBox = [&](QMessageBox&) {
        if (sinceCancel.isValid() && stopMs < 0)
            stopMs = sinceCancel.elapsed();
    };
    // The second press happens within this call, which returns after the cancelled check has
    // ended.
    updateButton()->click();

    QCOMPARE(captionWhileRunning, QStringLiteral("İptal"));
    QVERIFY(receivedBeforeCancel >= 100 * 1024);
    qInfo("cancelled after %lld bytes; the check ended %lld ms later", qlonglong(receivedBeforeCancel),
        qlonglong(stopMs));
    QCOMPARE(answers.names(), QStringList({ "UpdateQuestion", "UpdateMessage" }));
    QCOMPARE(answers.seen[1].text, UpdateCheck::CancelledMessage);
    QVERIFY2(stopMs >= 0 && stopMs < 1000, qPrintable(QString::number(stopMs)));
    QCOMPARE(updateButton()->text(), QStringLiteral("Yeni Sürüm varmı?"));
    QVERIFY(!QFileInfo::exists(m_data->path(UpdateCheck::DownloadedRelease)));
    // Hidden files count as leftovers too; "." and ".." are left out because they would make any
    // folder look filled.
    QVERIFY(
        QDir(m_data->path(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The release was correctly signed, so the cancel alone must have kept the updater from being
    // started.
    QVERIFY(m_control->shell.commands.isEmpty());
    QVERIFY2(m_window->isVisible(), "the program keeps running");
    QVERIFY(m_session->updateTransferIdle());
}

QTEST_MAIN(TestUpdateButton)
#include "test_update_button.moc"
