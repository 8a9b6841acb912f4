// "Yeni Sürüm varmı?" against a real FTP server on 127.0.0.1, with the operator's answers and the
// operating-system shell played by the test.

#include "fakes.h"
#include "ftp_server.h"
#include "update/ftp_transfer.h"
#include "update/installation_settings.h"
#include "update/update_check.h"
#include "update/update_ui.h"

#include "test_data.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <sodium.h>
#include <unistd.h>

using namespace vd;
using vd::test::FtpServer;
using vd::test::readFile;
using vd::test::writeFile;

namespace {

const QString ServerFolder = QStringLiteral("public_html/upload/dosyalar/");
// The build's version text as the update server writes it, in Windows-1254 ("ü" is 0xFC).
const QByteArray Version1254 = "G\xFCncelleme:17/08/2023 17:00";
const QString Version = QStringLiteral("Güncelleme:17/08/2023 17:00");

class RecordingUi : public UpdateUi {
public:
    void setBusyPointer(bool busy) override { events << (busy ? QStringLiteral("busy") : QStringLiteral("normal")); }
    void showMessage(const QString& text, const QString& title) override
    {
        events << QStringLiteral("message|") + title + u'|' + text;
    }
    bool askYesNo(const QString& text, const QString& title) override
    {
        events << QStringLiteral("ask|") + title + u'|' + text;
        return answer;
    }
    void endProgram() override { events << QStringLiteral("end"); }

    QStringList events;
    bool answer = false;
};

QByteArray randomBytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair()
    {
        crypto_sign_keypair(
            reinterpret_cast<unsigned char*>(publicKey.data()), reinterpret_cast<unsigned char*>(secretKey.data()));
    }
    QByteArray sign(const QByteArray& content) const
    {
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
            reinterpret_cast<const unsigned char*>(content.constData()), content.size(),
            reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return sig;
    }
};

QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void versionFile_data();
    void versionFile();
    void confirmedUpdate();
    void unverifiedRelease_data();
    void unverifiedRelease();
    void failures_data();
    void failures();
    void updaterMissing();
    void programThisUserCannotReplace_data();
    void programThisUserCannotReplace();
    void fileOfTheInstalledPackage();
    void fullUpdateReplacesTheProgramThatRan();
    void publicKeyText_data();
    void publicKeyText();
    void versionFileForm_data();
    void versionFileForm();

private:
    UpdateCheck::Result runCheck();
    void serve(const QString& name, const QByteArray& content)
    {
        QVERIFY(writeFile(m_serverRoot->filePath(ServerFolder + name), content));
    }
    QString dataPath(const QString& name) const { return m_data.path(name); }

    KeyPair m_maker;
    std::unique_ptr<QTemporaryDir> m_base;
    std::unique_ptr<QTemporaryDir> m_serverRoot;
    std::unique_ptr<FtpServer> m_server;
    DataFolder m_data;
    RecordingUi m_ui;
    test::FakeShell m_shell;
};

void TestUpdateCheck::initTestCase()
{
    QVERIFY(sodium_init() >= 0);
}

void TestUpdateCheck::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    m_serverRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(m_base->isValid() && m_serverRoot->isValid());
    // A data folder whose path needs the Turkish code page.
    const QString root = m_base->filePath(QStringLiteral("Okul Zili Ğüş"));
    QVERIFY(QDir().mkpath(root));
    m_data = DataFolder(root);
    QVERIFY(writeFile(dataPath(UpdateCheck::UpdaterProgram), "updater"));
    // The server as an installation has it: with a password, over TLS, its certificate trusted.
    FtpServer::Options tls;
    tls.tls = true;
    m_server = std::make_unique<FtpServer>(m_serverRoot->path(), tls);
    QVERIFY(m_server->start());
    InstallationSettings ini(m_data.iniFile());
    ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Update/Port"), QString::number(m_server->port()));
    ini.setValue(QStringLiteral("Update/User"), m_server->options().user);
    ini.setValue(QStringLiteral("Update/Password"), m_server->options().password);
    ini.setValue(QStringLiteral("Update/CaFile"), m_server->certificateFile());
    ini.setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(m_maker.publicKey.toHex()));
    m_ui = RecordingUi();
    m_shell = test::FakeShell();
}

void TestUpdateCheck::cleanup()
{
    m_server.reset();
    m_serverRoot.reset();
    m_base.reset();
}

UpdateCheck::Result TestUpdateCheck::runCheck()
{
    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    return check.run();
}

void TestUpdateCheck::versionFile_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("offered"); // empty: the release in use is current

    QTest::newRow("same, more lines follow") << Version1254 + "\r\nG\xFCncelleme:01/01/2030 00:00\r\n" << QString();
    QTest::newRow("same, LF, nothing more") << Version1254 + "\n" << QString();
    QTest::newRow("same, no line end") << Version1254 << QString();
    QTest::newRow("letter case") << QByteArray("g\xFCncelleme:17/08/2023 17:00\r\n")
                                 << QStringLiteral("güncelleme:17/08/2023 17:00");
    QTest::newRow("trailing blank") << Version1254 + " \r\n" << Version + u' ';
    QTest::newRow("older release") << QByteArray("G\xFCncelleme:01/02/2023 09:30\r\n")
                                   << QStringLiteral("Güncelleme:01/02/2023 09:30");
    QTest::newRow("written in UTF-8") << Version.toUtf8() + "\r\n" << QStringLiteral("GÃ¼ncelleme:17/08/2023 17:00");
    QTest::newRow("Turkish letters") << QByteArray("\xDD\xFE\xF0\xFD \xD0\xDE 2024\r\n")
                                     << QStringLiteral("İşğı ĞŞ 2024");
}

void TestUpdateCheck::versionFile()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, offered);
    serve(UpdateCheck::VersionFile, served);
    serve(UpdateCheck::ReleaseFile, "release");
    // What an earlier check left behind.
    QVERIFY(writeFile(dataPath(UpdateCheck::VersionFile), Version1254));
    QVERIFY(writeFile(dataPath(UpdateCheck::DownloadedRelease), "eski indirme"));
    m_ui.answer = false;

    const UpdateCheck::Result result = runCheck();

    if (offered.isEmpty()) {
        QCOMPARE(result, UpdateCheck::Result::AlreadyCurrent);
        QCOMPARE(m_ui.events,
            QStringList({ "busy", "message|VenrokDorvanta|Kullanmakta Olduğunuz Sürüm Zaten Güncel.", "normal" }));
    } else {
        QCOMPARE(result, UpdateCheck::Result::Declined);
        const QString question = QStringLiteral("Mevcut Güncelleme:17/08/2023 17:00\rİndirilecek ") + offered
            + QStringLiteral("\rEminmisiniz ..");
        QCOMPARE(m_ui.events, QStringList({ "busy", "ask|VenrokDorvanta|" + question, "normal" }));
    }
    // No downloaded program is left; the version file stays until the next check.
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QCOMPARE(readFile(dataPath(UpdateCheck::VersionFile)), served);
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::InstructionsFile)));
    QVERIFY(m_shell.commands.isEmpty());
}

void TestUpdateCheck::confirmedUpdate()
{
    // The maker's own tool makes the key pair and signs the release.
    const QString tool = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/bin/vd-release-sign");
    QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable(tool));
    QTemporaryDir maker;
    QProcess keygen;
    keygen.start(tool, { QStringLiteral("keygen"), maker.filePath(QStringLiteral("gizli.key")) });
    QVERIFY(keygen.waitForFinished(10000) && keygen.exitCode() == 0);
    const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY2(
        !(QFile::permissions(maker.filePath(QStringLiteral("gizli.key"))) & others), "the secret key is the owner's");
    const QByteArray release = randomBytes(200 * 1024);
    QVERIFY(writeFile(maker.filePath(QStringLiteral("VenrokDorvanta.exe")), release));
    QProcess sign;
    sign.start(tool,
        { QStringLiteral("sign"), maker.filePath(QStringLiteral("gizli.key")),
            maker.filePath(QStringLiteral("VenrokDorvanta.exe")) });
    QVERIFY(sign.waitForFinished(10000) && sign.exitCode() == 0);
    InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), publicKey);

    serve(UpdateCheck::VersionFile, "G\xFCncelleme:02/09/2023 08:00\r\n");
    serve(UpdateCheck::ReleaseFile, release);
    serve(UpdateCheck::SignatureFile, readFile(maker.filePath(QStringLiteral("VenrokDorvanta.exe.sig"))));
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::UpdaterStarted);

    QCOMPARE(m_ui.events.size(), 5);
    QCOMPARE(m_ui.events[0], QStringLiteral("busy"));
    QVERIFY(m_ui.events[1].startsWith(QStringLiteral("ask|VenrokDorvanta|Mevcut ")));
    QCOMPARE(m_ui.events.mid(2),
        QStringList({ "normal",
            "message|İndirme Başaralı|Yeni Sürüm İndirildi.. Proğramı Yeniden Açınca Aktif Olacaktır .!", "end" }));
    QCOMPARE(readFile(dataPath(UpdateCheck::DownloadedRelease)), release);
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedSignature)));

    // Two CR LF lines in Windows-1254 ("Ğüş" is D0 FC FE): the download in the data folder, then the file of
    // the program that runs (here this test program).
    const QByteArray root = QFile::encodeName(m_base->path()) + "/Okul Zili \xD0\xFC\xFE/";
    QCOMPARE(readFile(dataPath(UpdateCheck::InstructionsFile)),
        root + "Y_VenrokDorvanta.exe\r\n" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\r\n");
    QCOMPARE(m_shell.commands,
        QStringList { m_data.path(QStringLiteral("GUNCEL.EXE --pid "))
            + QString::number(QCoreApplication::applicationPid()) + u' ' + m_data.path(QStringLiteral("C.INI")) });
}

void TestUpdateCheck::unverifiedRelease_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no signature") << "no signature" << UpdateCheck::NoSignatureReason;
    QTest::newRow("another key") << "another key" << UpdateCheck::WrongKeyReason;
    QTest::newRow("built-in key, signed with another") << "built-in key" << UpdateCheck::WrongKeyReason;
    QTest::newRow("changed after signing") << "changed after signing" << UpdateCheck::WrongKeyReason;
    QTest::newRow("short signature") << "short signature" << UpdateCheck::NoSignatureReason;
    QTest::newRow("no release on server") << "no release on server" << UpdateCheck::NoReleaseReason;
    QTest::newRow("unreadable key in ini") << "unreadable key in ini" << UpdateCheck::NoKeyReason;
    QTest::newRow("key in ini with one more digit") << "long key in ini" << UpdateCheck::NoKeyReason;
    QTest::newRow("empty release") << "empty release" << UpdateCheck::NoReleaseReason;
}

void TestUpdateCheck::unverifiedRelease()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QByteArray release = randomBytes(50 * 1024);
    QByteArray signature = m_maker.sign(release);
    if (fault == QLatin1String("another key"))
        signature = KeyPair().sign(release);
    if (fault == QLatin1String("changed after signing"))
        release[1000] = char(release[1000] ^ 0x01);
    if (fault == QLatin1String("short signature"))
        signature.chop(1);
    if (fault == QLatin1String("unreadable key in ini"))
        InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), QStringLiteral("abc"));
    if (fault == QLatin1String("long key in ini"))
        InstallationSettings(m_data.iniFile())
            .setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(m_maker.publicKey.toHex()) + u'0');
    if (fault == QLatin1String("built-in key")) {
        // No key of the installation's own: the maker's key built into the program is the one trusted.
        InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), QString());
        QCOMPARE(UpdateCheck::builtInPublicKey().size(), int(crypto_sign_PUBLICKEYBYTES));
        QVERIFY(UpdateCheck::builtInPublicKey() != m_maker.publicKey);
    }
    if (fault == QLatin1String("empty release")) {
        release.clear();
        signature = m_maker.sign(release);
    }
    serve(UpdateCheck::VersionFile, "G\xFCncelleme:02/09/2023 08:00\r\n");
    if (fault != QLatin1String("no release on server"))
        serve(UpdateCheck::ReleaseFile, release);
    if (fault != QLatin1String("no signature"))
        serve(UpdateCheck::SignatureFile, signature);
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::NotVerified);

    QCOMPARE(m_ui.events.size(), 4);
    QCOMPARE(m_ui.events.mid(2),
        QStringList(
            { "normal", "message|VenrokDorvanta|İndirilen dosya doğrulanamadı. Güncelleme yapılmadı.\r" + reason }));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedSignature)));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::InstructionsFile)));
    QVERIFY2(m_shell.commands.isEmpty(), "the updater never sees an unverified file");
}

void TestUpdateCheck::failures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // the whole text, or its start followed by '*'

    QTest::newRow("nothing listening")
        << "nothing listening"
        << " 35754 - Sunucuya bağlanılamadı.\rİnternet Bağlantısında ve Sunucuya Erişimde Sorun Oldu.";
    QTest::newRow("wrong password") << "wrong password"
                                    << " 67 - *";
    QTest::newRow("no version file on server") << "no version file"
                                               << " 52 - *";
    QTest::newRow("empty version file") << "empty version file"
                                        << " 62 - *";
    QTest::newRow("server without TLS")
        << "server without TLS"
        << " 64 - Sunucu şifreli bağlantıyı (TLS) kabul etmedi; parola açık metin olarak gönderilmedi.";
    QTest::newRow("1 MB of random bytes")
        << "1 MB of random bytes"
        << " 321 - Sunucudaki sürüm dosyası (Guncel_zil.ini) çok büyük: 1048576 bayt, en çok 4096 bayt olabilir.";
    QTest::newRow("a few random bytes") << "a few random bytes"
                                        << " 321 - Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.";
}

void TestUpdateCheck::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    InstallationSettings ini(m_data.iniFile());
    const QString password = QStringLiteral("Cok-Gizli-Yanlis-9047");
    if (fault == QLatin1String("nothing listening"))
        m_server->stop();
    if (fault == QLatin1String("wrong password"))
        ini.setValue(QStringLiteral("Update/Password"), password);
    FtpServer plain(m_serverRoot->path());
    if (fault == QLatin1String("server without TLS")) {
        QVERIFY(plain.start());
        ini.setValue(QStringLiteral("Update/Port"), QString::number(plain.port()));
    }
    serve(UpdateCheck::ReleaseFile, "release");
    QByteArray version("x\r\n");
    if (fault == QLatin1String("empty version file"))
        version.clear();
    if (fault == QLatin1String("1 MB of random bytes"))
        version = randomBytes(1024 * 1024);
    if (fault == QLatin1String("a few random bytes"))
        version = QByteArray("G\x00\x01\x7F\x90\r\n", 7);
    if (fault != QLatin1String("no version file"))
        serve(UpdateCheck::VersionFile, version);
    QVERIFY(writeFile(dataPath(UpdateCheck::DownloadedRelease), "eski indirme"));

    g_log.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const UpdateCheck::Result result = runCheck();
    qInstallMessageHandler(previous);

    QCOMPARE(result, UpdateCheck::Result::Failed);
    QCOMPARE(m_ui.events.size(), 3);
    QCOMPARE(m_ui.events[0], QStringLiteral("busy"));
    const QString shown = m_ui.events[1].section(u'|', 2);
    QVERIFY(m_ui.events[1].startsWith(QStringLiteral("message|VenrokDorvanta|")));
    if (message.endsWith(u'*')) {
        QVERIFY2(shown.startsWith(message.chopped(1)) && shown.size() > message.size() + 3, qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("İnternet Bağlantısında")), qPrintable(shown));
    } else {
        QCOMPARE(shown, message);
    }
    QCOMPARE(m_ui.events[2], QStringLiteral("normal"));
    QVERIFY(!shown.contains(password));
    QVERIFY(!g_log.join(u'\n').contains(password));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY2(!QFileInfo::exists(dataPath(UpdateCheck::VersionFile)), "nothing of a refused version file is kept");
    QVERIFY(m_shell.commands.isEmpty());
}

void TestUpdateCheck::updaterMissing()
{
    const QByteArray release = randomBytes(10 * 1024);
    serve(UpdateCheck::VersionFile, "yeni\r\n");
    serve(UpdateCheck::ReleaseFile, release);
    serve(UpdateCheck::SignatureFile, m_maker.sign(release));
    QVERIFY(QFile::remove(dataPath(UpdateCheck::UpdaterProgram)));
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::Failed);
    QVERIFY2(!m_ui.events.contains(QStringLiteral("end")), "the program keeps running");
    QVERIFY2(
        m_ui.events.last().startsWith(QStringLiteral("message|VenrokDorvanta| 53 - ")), qPrintable(m_ui.events.last()));
    QVERIFY(m_shell.commands.isEmpty());
}

void TestUpdateCheck::programThisUserCannotReplace_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("versionMessage");
    const QString newer = QStringLiteral("Mevcut Güncelleme:17/08/2023 17:00\rYeni Sürüm Güncelleme:02/09/2023 08:00");
    QTest::newRow("read-only folder, same version") << false << Version1254 + "\r\n" << UpdateCheck::CurrentMessage;
    QTest::newRow("read-only folder, newer version")
        << false << QByteArray("G\xFCncelleme:02/09/2023 08:00\r\n") << newer;
    QTest::newRow("read-only program file, newer version")
        << true << QByteArray("G\xFCncelleme:02/09/2023 08:00\r\n") << newer;
}

// A program installed by the system (in /usr/bin, owned by root): the check tells the version and that system
// updates bring new ones, and fetches nothing but the version file. When the test runs as root, the check runs
// as the ordinary user "nobody".
void TestUpdateCheck::programThisUserCannotReplace()
{
    QFETCH(bool, folderWritable);
    QFETCH(QByteArray, served);
    QFETCH(QString, versionMessage);
    const QByteArray release = randomBytes(10 * 1024);
    serve(UpdateCheck::VersionFile, served);
    serve(UpdateCheck::ReleaseFile, release);
    serve(UpdateCheck::SignatureFile, m_maker.sign(release));
    m_ui.answer = true;

    const QString bin = m_base->filePath(QStringLiteral("usr/bin"));
    const QString program = bin + QStringLiteral("/VenrokDorvanta");
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(writeFile(program, "installed program"));
    const auto rx = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto rwx = rx | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const bool root = ::geteuid() == 0;
    // As root the files stay root's and the check runs as another user; else the rights are taken away.
    QVERIFY(QFile::setPermissions(m_base->path(), rwx));
    QVERIFY(QFile::setPermissions(m_data.root(), rwx));
    QVERIFY(QFile::setPermissions(program, root ? rx | QFileDevice::WriteOwner : rx));
    QVERIFY(QFile::setPermissions(bin, folderWritable ? rwx : (root ? rx | QFileDevice::WriteOwner : rx)));
    QVERIFY(QFileInfo(program).isExecutable());

    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    check.setProgramFile(program);
    UpdateCheck::Result result;
    if (root) {
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        result = check.run();
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
    } else {
        result = check.run();
    }
    QFile::setPermissions(bin, rwx);

    QCOMPARE(result, UpdateCheck::Result::SystemManaged);
    QCOMPARE(m_ui.events,
        QStringList({ "busy", "message|VenrokDorvanta|" + versionMessage,
            "message|VenrokDorvanta|" + UpdateCheck::SystemManagedMessage, "normal" }));
    QCOMPARE(readFile(program), QByteArray("installed program"));
    for (const QString& name :
        { UpdateCheck::DownloadedRelease, UpdateCheck::DownloadedSignature, UpdateCheck::InstructionsFile })
        QVERIFY2(!QFileInfo::exists(dataPath(name)), qPrintable(name));
    QVERIFY(m_shell.commands.isEmpty());
    QVERIFY2(QFileInfo::exists(dataPath(UpdateCheck::VersionFile)), "the version file was fetched");
}

void TestUpdateCheck::publicKeyText_data()
{
    const QString key = QString::fromLatin1(KeyPair().publicKey.toHex());
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("64 hex digits") << key << true;
    QTest::newRow("upper case, blanks around") << u' ' + key.toUpper() + QStringLiteral(" \t") << true;
    QTest::newRow("one more digit") << key + u'0' << false;
    QTest::newRow("a letter after") << key + u'g' << false;
    QTest::newRow("a blank and more after") << key + QStringLiteral(" 00") << false;
    QTest::newRow("two keys") << key + key << false;
    QTest::newRow("a stray letter in place of a digit") << u'x' + key.mid(1) << false;
    QTest::newRow("a blank inside") << key.left(30) + u' ' + key.mid(31) << false;
    QTest::newRow("0x before") << QStringLiteral("0x") + key.mid(2) << false;
    QTest::newRow("one digit short") << key.chopped(1) << false;
    QTest::newRow("empty") << QString() << false;
}

void TestUpdateCheck::publicKeyText()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    const QByteArray key = UpdateCheck::parsePublicKey(text);
    QCOMPARE(!key.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(key, QByteArray::fromHex(text.trimmed().toLatin1()));
}

void TestUpdateCheck::versionFileForm_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fault"); // the start of the reason, empty when the file is a version file
    const QByteArray line = Version1254 + "\r\n";
    QTest::newRow("the version line") << line << QString();
    QTest::newRow("Turkish letters, tab, more lines") << QByteArray("\xDD\xFE\t2024\r\nnot\r\n") << QString();
    QTest::newRow("exactly the largest size") << line + QByteArray(4096 - line.size(), 'x') << QString();
    QTest::newRow("a byte larger") << line + QByteArray(4097 - line.size(), 'x')
                                   << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) çok büyük: 4097");
    QTest::newRow("NUL in a later line") << line + QByteArray("a\0b", 3)
                                         << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    QTest::newRow("escape in the first line")
        << QByteArray("G\x1B[2J\r\n") << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    QTest::newRow("byte the code page leaves undefined")
        << QByteArray("G\x81\r\n") << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    QTest::newRow("blank first line") << QByteArray("   \r\n" + line)
                                      << QStringLiteral("Sunucudaki sürüm dosyasının (Guncel_zil.ini) ilk satırı boş.");
    QTest::newRow("longest first line") << QByteArray(200, 'a') + "\r\n" << QString();
    QTest::newRow("first line too long") << QByteArray(201, 'a')
            + "\r\n" << QStringLiteral("Sunucudaki sürüm dosyasının (Guncel_zil.ini) ilk satırı çok uzun.");
}

void TestUpdateCheck::versionFileForm()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fault);
    const QString found = UpdateCheck::versionFileFault(content);
    if (fault.isEmpty())
        QVERIFY2(found.isEmpty(), qPrintable(found));
    else
        QVERIFY2(found.startsWith(fault), qPrintable(found));
}

// The package manager's list of the package's files decides, whoever could write the file (root can).
void TestUpdateCheck::fileOfTheInstalledPackage()
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("usr/bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString program = bin + QStringLiteral("/VenrokDorvanta");
    QVERIFY(writeFile(program, "program"));
    const QString link = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QFile::link(bin, link)); // /bin -> usr/bin, as on Debian
    const QString record = dir.filePath(QStringLiteral("venrokdorvanta.list"));
    QVERIFY(writeFile(record, "/.\n/usr\n" + QFile::encodeName(bin) + "\n" + QFile::encodeName(program) + "\n"));
    QVERIFY(UpdateCheck::installedByPackage(program, record));
    QVERIFY2(UpdateCheck::installedByPackage(link + QStringLiteral("/VenrokDorvanta"), record), "by its real path");
    QVERIFY(!UpdateCheck::installedByPackage(dir.filePath(QStringLiteral("VenrokDorvanta")), record));
    QVERIFY(!UpdateCheck::installedByPackage(program, dir.filePath(QStringLiteral("yok.list"))));
    QVERIFY(UpdateCheck::canReplace(program) || ::geteuid() != 0); // not listed in this system's record
}

// The whole road: the real program runs from a folder of its own; the check fetches a release (the same
// program with another version text) from the FTP server, verifies it and writes C.INI; the real updater waits
// for that program to end, replaces its file, and the next start shows the new version. The test stands in for
// the program's update button only: the updater is told the program's process instead of this one's.
void TestUpdateCheck::fullUpdateReplacesTheProgramThatRan()
{
    const QString built = qEnvironmentVariable("VD_APP_BINARY");
    const QString updater = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/bin/GUNCEL.EXE");
    QVERIFY(QFileInfo(built).isExecutable() && QFileInfo(updater).isExecutable());
    const QString programDir = m_base->filePath(QStringLiteral("program klasörü"));
    QVERIFY(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/VenrokDorvanta");
    QVERIFY(QFile::copy(built, program));
    QVERIFY(QFile::remove(dataPath(UpdateCheck::UpdaterProgram)));
    QVERIFY(QFile::copy(updater, dataPath(UpdateCheck::UpdaterProgram)));
    QProcess install;
    install.start(program, { QStringLiteral("--install-data"), m_data.root() });
    QVERIFY(install.waitForFinished(30000) && install.exitCode() == 0);

    // Another build: the version text differs in its digits, in the program's UTF-8 and UTF-16 texts alike.
    QByteArray release = readFile(built);
    const QString oldDate = QStringLiteral("17/08/2023 17:00");
    const QString newDate = QStringLiteral("02/09/2023 08:00");
    for (const auto& [from, to] : { std::pair { oldDate.toUtf8(), newDate.toUtf8() },
             std::pair { QByteArray(reinterpret_cast<const char*>(oldDate.utf16()), oldDate.size() * 2),
                 QByteArray(reinterpret_cast<const char*>(newDate.utf16()), newDate.size() * 2) } }) {
        QVERIFY(release.contains(from));
        release.replace(from, to);
    }
    serve(UpdateCheck::VersionFile, "G\xFCncelleme:02/09/2023 08:00\r\n");
    serve(UpdateCheck::ReleaseFile, release);
    serve(UpdateCheck::SignatureFile, m_maker.sign(release));

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(env);
    running.start(program, { QStringLiteral("--data-dir"), m_data.root() });
    QVERIFY(test::waitFor([&] { return QFile::exists(m_data.lockFile()); }, 20000));

    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    check.setProgramFile(program);
    m_ui.answer = true;
    QCOMPARE(check.run(), UpdateCheck::Result::UpdaterStarted);
    QCOMPARE(m_shell.commands.size(), 1);
    QVERIFY(m_shell.commands[0].startsWith(dataPath(UpdateCheck::UpdaterProgram) + QStringLiteral(" --pid ")));
    QVERIFY(m_shell.commands[0].endsWith(u' ' + dataPath(UpdateCheck::InstructionsFile)));

    QProcess guncel;
    guncel.start(dataPath(UpdateCheck::UpdaterProgram),
        { QStringLiteral("--pid"), QString::number(running.processId()), dataPath(UpdateCheck::InstructionsFile) });
    QVERIFY(guncel.waitForStarted(5000));
    QVERIFY2(!guncel.waitForFinished(1500), "waits while the program runs");
    QCOMPARE(readFile(program), readFile(built));
    running.terminate();
    QVERIFY(running.waitForFinished(15000));
    QVERIFY(guncel.waitForFinished(15000));
    QVERIFY2(guncel.exitCode() == 0, guncel.readAllStandardError().constData());

    QCOMPARE(readFile(program), release);
    QVERIFY(QFileInfo(program).isExecutable());
    QProcess next;
    next.start(program, { QStringLiteral("--version") });
    QVERIFY(next.waitForFinished(10000));
    // The release's own update caption, on the line after the package version.
    QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()).trimmed().section(u'\n', 1),
        QStringLiteral("Güncelleme:02/09/2023 08:00"));
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
