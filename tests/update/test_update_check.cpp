// "Yeni Sürüm varmı?" against a real FTP server on 127.0.0.1, with the operator's answers and the
// operating-system shell played by the test.

#include "core/installation_settings.h"
#include "fakes.h"
#include "fault_mounts.h"
#include "ftp_server.h"
#include "update/ftp_transfer.h"
#include "update/release_manifest.h"
#include "update/update_check.h"
#include "update/update_ui.h"
#include "vsftpd_server.h"

#include "test_data.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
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

// Relative to the FTP server's root folder. It ends in a slash because serve() joins the file name
// to it without adding one.
const QString ServerFolder = QStringLiteral("public_html/upload/dosyalar/");
// The build's version text as the update server writes it, in Windows-1254 ("ü" is 0xFC).
const QByteArray Version1254 = "G\xFCncelleme:17/08/2023 17:00";
// The same text as Version1254, decoded. The expected messages are built from it, and
// versionFile_data() encodes it as UTF-8 to get a file in the wrong encoding.
const QString Version = QStringLiteral("Güncelleme:17/08/2023 17:00");
const QString NewVersion = QStringLiteral("Güncelleme:02/09/2023 08:00");
// Carries its own CR LF, so it can be served as a whole version file, while Version1254 has none
// and the rows add the line end they need. The escape \xFC stops at the "n" because that is no hex
// digit; a letter from a to f in that place would be read as part of the number.
const QByteArray NewVersion1254 = "G\xFCncelleme:02/09/2023 08:00\r\n";
// The smallest number the check accepts: onlyANewerReleaseIsTaken() shows that BuildReleaseNumber
// itself is refused and this one is taken.
constexpr qint64 Newer = UpdateCheck::BuildReleaseNumber + 1;

// Writes every call into one list as "kind|title|text", so a single comparison covers the wording
// of the boxes and also their order relative to the busy pointer and the program's end.
class RecordingUi : public UpdateUi {
public:
    void setBusyPointer(bool busy) override { events << (busy ? QStringLiteral("busy") : QStringLiteral("normal")); }
    void showMessage(const QString& text, const QString& title) override
    {
        events << QStringLiteral("message|") + title + u'|' + text;
    }
    bool askYesNo(const QString& text, const QString& title) override
    {
        // Logged before onAsk runs, so the question is already in the list if the callback
        // disturbs something. The callback finishes before the answer is returned, which puts its
        // effects between the question and the download.
        events << QStringLiteral("ask|") + title + u'|' + text;
        if (onAsk)
            onAsk();
        return answer;
    }
    void endProgram() override { events << QStringLiteral("end"); }

    QStringList events;
    // A test that leaves this alone declines the update; those that want the download or the
    // updater must set it to true.
    bool answer = false;
    // May stay empty, and askYesNo() tests for that. plantedLinksAreNotFollowed() uses it to
    // change files between the manifest check and the release download.
    std::function<void()> onAsk; // while the question is open
};

// Values run from 0 to 255, so NUL, CR and LF turn up in the content and a transfer that altered
// line ends or stopped at a NUL would show in the byte comparison.
QByteArray randomBytes(int n)
{
    // The bytes start undefined, which is fine because the loop writes all n of them before the
    // array is read.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}

// An Ed25519 pair made by libsodium. The member initialisers give both arrays their full length
// before the constructor body runs, since crypto_sign_keypair() writes fixed sizes through the raw
// pointers and cannot enlarge them.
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
    // The release's signed manifest, as vd-release-sign writes it.
    QByteArray manifest(const QByteArray& release, qint64 number, const QString& version = NewVersion,
        const QString& file = UpdateCheck::ReleaseFile) const
    {
        ReleaseManifest m;
        m.versionText = version;
        m.releaseNumber = number;
        m.fileName = file;
        // Size and digest describe exactly the bytes passed in. Tests that change the release
        // afterwards therefore keep a manifest whose signature holds, and the refusal has to come
        // from comparing the content.
        m.size = release.size();
        m.sha256 = QCryptographicHash::hash(release, QCryptographicHash::Sha256);
        return m.signedText(secretKey);
    }
};

// A global, because a Qt message handler is a plain function without a context pointer and cannot
// reach the test object. failures() empties it before use.
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}

} // namespace

// QtTest runs the private slots in the order declared here, and init() and cleanup() around every
// row of a data table. A row thus gets its own folders, server, settings, operator and shell; what
// lasts over the whole run is m_maker.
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
    void manifestText_data();
    void manifestText();
    void onlyANewerReleaseIsTaken_data();
    void onlyANewerReleaseIsTaken();
    void plantedLinksAreNotFollowed_data();
    void plantedLinksAreNotFollowed();
    void hostileServer_data();
    void hostileServer();
    void cancelDuringDownload();
    void fullDisk_data();
    void fullDisk();
    void timeLimitsFromTheInstallation_data();
    void timeLimitsFromTheInstallation();
    void againstVsftpdWithTls_data();
    void againstVsftpdWithTls();

private:
    // Takes its server, key and limits from the ini on disk, so a test changes those by writing
    // settings before the call.
    UpdateCheck::Result runCheck();
    void serve(const QString& name, const QByteArray& content)
    {
        // A failing QVERIFY leaves just this helper: the test is marked as failed, but its caller
        // goes on to the next line.
        QVERIFY(writeFile(m_serverRoot->filePath(ServerFolder + name), content));
    }
    // A release of the maker with its manifest, and the version file that offers it.
    void serveRelease(const QByteArray& release, qint64 number = Newer, const QByteArray& versionFile = NewVersion1254)
    {
        serve(UpdateCheck::VersionFile, versionFile);
        serve(UpdateCheck::ReleaseFile, release);
        // The manifest always names NewVersion, whatever versionFile says. A test that needs
        // another manifest or version text calls serve() again after this, and the later content
        // replaces the earlier.
        serve(UpdateCheck::ManifestFile, m_maker.manifest(release, number));
    }
    QString dataPath(const QString& name) const { return m_data.path(name); }
    // The installation's [Update] pointed at another server (plain FTP unless it has TLS).
    void useServer(FtpServer& server)
    {
        InstallationSettings ini(m_data.iniFile());
        // Host, user, password and public key stay as init() wrote them, so the other server must
        // accept the same login. The port is read here, so the server has to be started before
        // this call.
        ini.setValue(QStringLiteral("Update/Port"), QString::number(server.port()));
        ini.setValue(
            QStringLiteral("Update/AllowPlain"), server.options().tls ? QStringLiteral("0") : QStringLiteral("1"));
        ini.setValue(QStringLiteral("Update/CaFile"), server.certificateFile());
    }
    // The files a pyftpdlib server with logCommands was asked for.
    QStringList retrieved(FtpServer& server)
    {
        QStringList names;
        // Blank-separated parts count from 0: part 1 is the FTP command, and everything from part
        // 2 on is the file name, so a name with blanks stays whole. A line "x RETR
        // VenrokDorvanta.exe" yields "VenrokDorvanta.exe".
        for (const QString& line : server.receivedCommands())
            if (line.section(u' ', 1, 1) == QLatin1String("RETR"))
                names << line.section(u' ', 2);
        return names;
    }

    // Made once with the test object and not in init(): manifestText_data() signs its rows with
    // this key, and manifestText() must still find the same key when it reads them after init()
    // has run.
    KeyPair m_maker;
    std::unique_ptr<QTemporaryDir> m_base;
    // Outlives the servers that hand out its content: cleanup() stops m_server first, and being
    // declared before it, this folder is also destroyed later.
    std::unique_ptr<QTemporaryDir> m_serverRoot;
    std::unique_ptr<FtpServer> m_server;
    DataFolder m_data;
    RecordingUi m_ui;
    test::FakeShell m_shell;
};

void TestUpdateCheck::initTestCase()
{
    // sodium_init() returns 0 the first time, 1 when the library is already initialised and -1 on
    // failure, hence the test for not negative.
    QVERIFY(sodium_init() >= 0);
}

// Builds a state in which an update would succeed once a release is served and the operator says
// yes. The tests then spoil one thing at a time, so a refusal can be traced to that one thing.
void TestUpdateCheck::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    m_serverRoot = std::make_unique<QTemporaryDir>();
    QVERIFY(m_base->isValid() && m_serverRoot->isValid());
    // A data folder whose path needs the Turkish code page.
    const QString root = m_base->filePath(QStringLiteral("Okul Zili Ğüş"));
    QVERIFY(QDir().mkpath(root));
    m_data = DataFolder(root);
    // A text file is enough as updater, because m_shell records the command and runs nothing. What
    // counts is that the file exists; updaterMissing() removes it to get the failure.
    QVERIFY(writeFile(dataPath(UpdateCheck::UpdaterProgram), "updater"));
    // The server as an installation has it: with a password, over TLS, its certificate trusted.
    FtpServer::Options tls;
    tls.tls = true;
    m_server = std::make_unique<FtpServer>(m_serverRoot->path(), tls);
    // The port and the certificate written below belong to the running server, so it starts before
    // the settings are filled in.
    QVERIFY(m_server->start());
    InstallationSettings ini(m_data.iniFile());
    ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("127.0.0.1"));
    ini.setValue(QStringLiteral("Update/Port"), QString::number(m_server->port()));
    ini.setValue(QStringLiteral("Update/User"), m_server->options().user);
    ini.setValue(QStringLiteral("Update/Password"), m_server->options().password);
    ini.setValue(QStringLiteral("Update/CaFile"), m_server->certificateFile());
    // This key replaces the one built into the program. Without it a release signed by m_maker
    // would be refused as signed with the wrong key, which the "built-in key" row of
    // unverifiedRelease() shows.
    ini.setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(m_maker.publicKey.toHex()));
    // Clears the events, the answer and onAsk of the row before. An onAsk left over from
    // plantedLinksAreNotFollowed() would refer to local variables that no longer exist.
    m_ui = RecordingUi();
    m_shell = test::FakeShell();
}

void TestUpdateCheck::cleanup()
{
    // The server goes before the folder it serves from. QtTest calls this after failed rows too,
    // so a check that ends a test early leaves neither a server nor temporary files behind.
    m_server.reset();
    m_serverRoot.reset();
    m_base.reset();
}

// The usual way through the check. Tests that need the UpdateCheck object itself, to name another
// program file or to cancel, repeat these steps on their own.
UpdateCheck::Result TestUpdateCheck::runCheck()
{
    // Opened anew on every call. Some tests still hold their own InstallationSettings at this
    // moment, so what they wrote with setValue() has to be visible to a second object.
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

    // The first line alone is compared: the 2030 text on the second line would be a different
    // version, yet the expected result is "already current".
    QTest::newRow("same, more lines follow") << Version1254 + "\r\nG\xFCncelleme:01/01/2030 00:00\r\n" << QString();
    QTest::newRow("same, LF, nothing more") << Version1254 + "\n" << QString();
    QTest::newRow("same, no line end") << Version1254 << QString();
    // The comparison respects case, so a small "g" already makes it another version and the
    // question is asked.
    QTest::newRow("letter case") << QByteArray("g\xFCncelleme:17/08/2023 17:00\r\n")
                                 << QStringLiteral("güncelleme:17/08/2023 17:00");
    // The line end is removed but the blank before it is not, so this text differs from the
    // running version and appears in the question with its blank.
    QTest::newRow("trailing blank") << Version1254 + " \r\n" << Version + u' ';
    // The dates are not put in order: any different text is offered, even an earlier one. Whether
    // a release is newer is decided by the number in the signed manifest.
    QTest::newRow("older release") << QByteArray("G\xFCncelleme:01/02/2023 09:30\r\n")
                                   << QStringLiteral("Güncelleme:01/02/2023 09:30");
    // In UTF-8 "ü" is the two bytes C3 BC. Read as Windows-1254 they become "Ã¼", so the text no
    // longer equals the running version and is offered in this garbled form.
    QTest::newRow("written in UTF-8") << Version.toUtf8() + "\r\n" << QStringLiteral("GÃ¼ncelleme:17/08/2023 17:00");
    // These six bytes are the places where Windows-1254 differs from Windows-1252, so decoding
    // with the western code page would give other letters here.
    QTest::newRow("Turkish letters") << QByteArray("\xDD\xFE\xF0\xFD \xD0\xDE 2024\r\n")
                                     << QStringLiteral("İşğı ĞŞ 2024");
}

// Follows the check up to the operator's answer, with the answer fixed at no. An empty offered
// text stands for the branch in which no question may appear.
void TestUpdateCheck::versionFile()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, offered);
    // The manifest is examined before the question is asked, so the rows that end in a question
    // need a valid one on the server. The next line then puts the row's own version file in place
    // of the default.
    serveRelease("release");
    serve(UpdateCheck::VersionFile, served);
    // What an earlier check left behind.
    QVERIFY(writeFile(dataPath(UpdateCheck::VersionFile), Version1254));
    // An old download must be gone after the check even when nothing new was fetched, or it could
    // be mistaken for the result of this check.
    QVERIFY(writeFile(dataPath(UpdateCheck::DownloadedRelease), "eski indirme"));
    m_ui.answer = false;

    const UpdateCheck::Result result = runCheck();

    if (offered.isEmpty()) {
        QCOMPARE(result, UpdateCheck::Result::AlreadyCurrent);
        QCOMPARE(m_ui.events,
            QStringList({ "busy", "message|VenrokDorvanta|Kullanmakta Olduğunuz Sürüm Zaten Güncel.", "normal" }));
    } else {
        QCOMPARE(result, UpdateCheck::Result::Declined);
        // The box text separates its lines with a bare CR, not LF, and the offered text appears
        // exactly as decoded from the server's first line.
        const QString question = QStringLiteral("Mevcut Güncelleme:17/08/2023 17:00\rİndirilecek ") + offered
            + QStringLiteral("\rEminmisiniz ..");
        QCOMPARE(m_ui.events, QStringList({ "busy", "ask|VenrokDorvanta|" + question, "normal" }));
    }
    // No downloaded program is left; the version file stays until the next check.
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    // The local copy holds the server's bytes unchanged, further lines and the missing or single
    // LF included; decoding happens on the way to the screen and not in the file.
    QCOMPARE(readFile(dataPath(UpdateCheck::VersionFile)), served);
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::InstructionsFile)));
    QVERIFY(m_shell.commands.isEmpty());
}

// The complete successful path as far as the updater's command line, using keys and a manifest
// from the separate signing tool, so that the tool and the check must agree on the format.
void TestUpdateCheck::confirmedUpdate()
{
    // The maker's own tool makes the key pair and signs the release.
    const QString tool = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/bin/vd-release-sign");
    // If VD_BINARY_DIR is not set the path shrinks to "/bin/vd-release-sign"; printing it makes
    // that cause visible at once.
    QVERIFY2(QFileInfo(tool).isExecutable(), qPrintable(tool));
    QTemporaryDir maker;
    QProcess keygen;
    // The tool writes the secret key to the named file and the public key to standard output,
    // whose line end is trimmed below before the key goes into the ini.
    keygen.start(tool, { QStringLiteral("keygen"), maker.filePath(QStringLiteral("gizli.key")) });
    QVERIFY(keygen.waitForFinished(10000) && keygen.exitCode() == 0);
    const QString publicKey = QString::fromLatin1(keygen.readAllStandardOutput().trimmed());
    // All group and other rights joined into one mask, so a single bit of them on the key file is
    // enough to fail the check that follows.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QVERIFY2(
        !(QFile::permissions(maker.filePath(QStringLiteral("gizli.key"))) & others), "the secret key is the owner's");
    const QByteArray release = randomBytes(200 * 1024);
    QVERIFY(writeFile(maker.filePath(QStringLiteral("VenrokDorvanta.exe")), release));
    QProcess sign;
    // Writes VenrokDorvanta.manifest beside the program file, where the next steps look for it.
    // The number has to be above this build's, or the check would stop with NotNewer.
    sign.start(tool,
        { QStringLiteral("manifest"), maker.filePath(QStringLiteral("gizli.key")),
            maker.filePath(QStringLiteral("VenrokDorvanta.exe")), NewVersion, QString::number(Newer) });
    QVERIFY(sign.waitForFinished(10000) && sign.exitCode() == 0);
    QProcess check;
    // The tool verifies its own manifest first. If this fails the fault lies in signing, before
    // the update check has had any part in it.
    check.start(tool,
        { QStringLiteral("check"), publicKey, maker.filePath(QStringLiteral("VenrokDorvanta.manifest")),
            maker.filePath(QStringLiteral("VenrokDorvanta.exe")) });
    QVERIFY(check.waitForFinished(10000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    // From here on the tool's key is the trusted one instead of m_maker's. That lasts for this
    // test alone, as init() makes a new ini for the next.
    InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), publicKey);

    serve(UpdateCheck::VersionFile, NewVersion1254);
    serve(UpdateCheck::ReleaseFile, release);
    serve(UpdateCheck::ManifestFile, readFile(maker.filePath(QStringLiteral("VenrokDorvanta.manifest"))));
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::UpdaterStarted);

    // In order: busy pointer, question, normal pointer, success message, end of program. The
    // pointer is back to normal before the box opens, and the program ends only after the operator
    // has seen it.
    QCOMPARE(m_ui.events.size(), 5);
    QCOMPARE(m_ui.events[0], QStringLiteral("busy"));
    QVERIFY(m_ui.events[1].startsWith(QStringLiteral("ask|VenrokDorvanta|Mevcut ")));
    QCOMPARE(m_ui.events.mid(2),
        QStringList({ "normal",
            "message|İndirme Başaralı|Yeni Sürüm İndirildi.. Proğramı Yeniden Açınca Aktif Olacaktır .!", "end" }));
    QCOMPARE(readFile(dataPath(UpdateCheck::DownloadedRelease)), release);
    // Hidden entries are counted as well, because QDir leaves them out by default and a partial
    // file with a leading dot would go unnoticed.
    QVERIFY2(QDir(dataPath(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        "nothing stays in the private folder");
    // Qt also reports the rights of the user running the test (the User flags), which depend on
    // who runs it. With those masked out, exactly read, write and enter for the owner must remain,
    // mode 0700.
    QCOMPARE(QFile::permissions(dataPath(UpdateCheck::WorkFolder))
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Two CR LF lines in Windows-1254 ("Ğüş" is D0 FC FE): the download in the data folder, then the file of
    // the program that runs (here this test program).
    const QByteArray root = QFile::encodeName(m_base->path()) + "/Okul Zili \xD0\xFC\xFE/";
    QCOMPARE(readFile(dataPath(UpdateCheck::InstructionsFile)),
        root + "Y_VenrokDorvanta.exe\r\n" + QFile::encodeName(QCoreApplication::applicationFilePath()) + "\r\n");
    // The names GUNCEL.EXE and C.INI are written out instead of taken from the constants, so a
    // changed constant is noticed here. Comparing with a list of one element also proves that a
    // single command was started.
    QCOMPARE(m_shell.commands,
        QStringList { m_data.path(QStringLiteral("GUNCEL.EXE --pid "))
            + QString::number(QCoreApplication::applicationPid()) + u' ' + m_data.path(QStringLiteral("C.INI")) });
}

// The reasons fall into two groups. What the manifest or the key can tell is found before the
// operator is asked; what needs the release itself can only be found after a yes.
void TestUpdateCheck::unverifiedRelease_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("asked"); // whether the question came before the refusal
    QTest::newRow("no manifest") << "no manifest" << UpdateCheck::NoManifestReason << false;
    QTest::newRow("another key") << "another key" << UpdateCheck::WrongKeyReason << false;
    // An empty key in the ini means the built-in key is used, and m_maker's signature does not fit
    // that one.
    QTest::newRow("built-in key, signed with another") << "built-in key" << UpdateCheck::WrongKeyReason << false;
    QTest::newRow("manifest changed after signing") << "manifest changed" << UpdateCheck::WrongKeyReason << false;
    // The manifest loses its line end and the last two hex digits of the signature. That makes it
    // malformed, which is reported differently from a signature that is complete but does not fit.
    QTest::newRow("manifest cut short") << "manifest cut" << UpdateCheck::BadManifestReason << false;
    // Correctly signed by the trusted maker, but for the updater's file name: a good signature
    // alone is not enough, the manifest must also be about the release file.
    QTest::newRow("manifest of another file") << "another file" << UpdateCheck::BadManifestReason << false;
    // A key that is present but unreadable stops the check. It does not fall back on the built-in
    // key, as an empty entry does.
    QTest::newRow("unreadable key in ini") << "unreadable key in ini" << UpdateCheck::NoKeyReason << false;
    QTest::newRow("key in ini with one more digit") << "long key in ini" << UpdateCheck::NoKeyReason << false;
    QTest::newRow("release changed after signing") << "release changed" << UpdateCheck::MismatchReason << true;
    QTest::newRow("release shorter than its manifest") << "release short" << UpdateCheck::MismatchReason << true;
    QTest::newRow("no release on server") << "no release on server" << UpdateCheck::NoReleaseReason << true;
}

void TestUpdateCheck::unverifiedRelease()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    QFETCH(bool, asked);
    QByteArray release = randomBytes(50 * 1024);
    // Made from the intact release. The faults that follow change either the manifest or the
    // release, so the two no longer belong together.
    QByteArray manifest = m_maker.manifest(release, Newer);
    if (fault == QLatin1String("another key"))
        manifest = KeyPair().manifest(release, Newer);
    // The raised number still has a valid form and would count as newer, so nothing but the
    // signature can give the change away.
    if (fault == QLatin1String("manifest changed"))
        manifest.replace(QByteArray::number(Newer), QByteArray::number(Newer + 1));
    if (fault == QLatin1String("manifest cut"))
        manifest.chop(3);
    if (fault == QLatin1String("another file"))
        manifest = m_maker.manifest(release, Newer, NewVersion, UpdateCheck::UpdaterProgram);
    // Flips one bit and keeps the length, so the size agrees with the manifest and only the
    // SHA-256 digest can reveal the difference.
    if (fault == QLatin1String("release changed"))
        release[1000] = char(release[1000] ^ 0x01);
    if (fault == QLatin1String("release short"))
        release.chop(1);
    if (fault == QLatin1String("unreadable key in ini"))
        InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), QStringLiteral("abc"));
    if (fault == QLatin1String("long key in ini"))
        InstallationSettings(m_data.iniFile())
            .setValue(QStringLiteral("Update/PublicKey"), QString::fromLatin1(m_maker.publicKey.toHex()) + u'0');
    if (fault == QLatin1String("built-in key")) {
        // No key of the installation's own: the maker's key built into the program is the one trusted.
        InstallationSettings(m_data.iniFile()).setValue(QStringLiteral("Update/PublicKey"), QString());
        // Makes sure the row means something: the built-in key has the proper length, and it is
        // not by chance the key that signed this manifest.
        QCOMPARE(UpdateCheck::builtInPublicKey().size(), int(crypto_sign_PUBLICKEYBYTES));
        QVERIFY(UpdateCheck::builtInPublicKey() != m_maker.publicKey);
    }
    serve(UpdateCheck::VersionFile, NewVersion1254);
    if (fault != QLatin1String("no release on server"))
        serve(UpdateCheck::ReleaseFile, release);
    if (fault != QLatin1String("no manifest"))
        serve(UpdateCheck::ManifestFile, manifest);
    // With a yes the check runs as far as it can, so a missing download is due to the verification
    // and not to a refusal by the operator.
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::NotVerified);

    QStringList expected { "busy" };
    if (asked) {
        // value() returns an empty string if there is no second event, so a missing question fails
        // the comparison instead of reading past the end of the list.
        QVERIFY(m_ui.events.value(1).startsWith(QStringLiteral("ask|")));
        expected << m_ui.events.value(1);
    }
    // Here the pointer is normal again before the message is shown, unlike in failures(), where
    // the message comes first.
    expected << "normal"
             << "message|VenrokDorvanta|İndirilen dosya doğrulanamadı. Güncelleme yapılmadı.\r" + reason;
    QCOMPARE(m_ui.events, expected);
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::InstructionsFile)));
    QVERIFY(QDir(dataPath(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY2(m_shell.commands.isEmpty(), "the updater never sees an unverified file");
}

// Each message starts with a blank, an error number and a dash. Where the rest depends on the
// library or the server the row ends in '*', and failures() compares just the beginning.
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
    // 1024 * 1024 is 1048576 bytes against a limit of 4096. The size is checked before the
    // content, so random bytes are reported as too large and not as "no text".
    QTest::newRow("1 MB of random bytes")
        << "1 MB of random bytes"
        << " 321 - Sunucudaki sürüm dosyası (Guncel_zil.ini) çok büyük: 1048576 bayt, en çok 4096 bayt olabilir.";
    QTest::newRow("a few random bytes") << "a few random bytes"
                                        << " 321 - Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.";
}

// All rows fail before the manifest is needed, so none is served. Every one must leave the same
// picture: one message between busy and normal, no download, no version file and no command.
void TestUpdateCheck::failures()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    InstallationSettings ini(m_data.iniFile());
    // Unusual enough that finding it in the message or in the log cannot be a coincidence.
    const QString password = QStringLiteral("Cok-Gizli-Yanlis-9047");
    if (fault == QLatin1String("nothing listening"))
        m_server->stop();
    if (fault == QLatin1String("wrong password"))
        ini.setValue(QStringLiteral("Update/Password"), password);
    // Declared outside the if so that it is still running when the check connects. Only the row
    // about TLS starts it and points the ini at it.
    FtpServer plain(m_serverRoot->path());
    if (fault == QLatin1String("server without TLS")) {
        QVERIFY(plain.start());
        // Update/AllowPlain is not set by init(), so the check may not send the password to this
        // server and has to give up once TLS is refused.
        ini.setValue(QStringLiteral("Update/Port"), QString::number(plain.port()));
    }
    serve(UpdateCheck::ReleaseFile, "release");
    // A harmless text for the rows that fail while connecting or logging in and never get to read
    // it.
    QByteArray version("x\r\n");
    if (fault == QLatin1String("empty version file"))
        version.clear();
    if (fault == QLatin1String("1 MB of random bytes"))
        version = randomBytes(1024 * 1024);
    // The length is given because the text contains a NUL, at which a QByteArray made from a plain
    // C string would end: G, 00, 01, 7F, 90, CR and LF are 7 bytes.
    if (fault == QLatin1String("a few random bytes"))
        version = QByteArray("G\x00\x01\x7F\x90\r\n", 7);
    if (fault != QLatin1String("no version file"))
        serve(UpdateCheck::VersionFile, version);
    QVERIFY(writeFile(dataPath(UpdateCheck::DownloadedRelease), "eski indirme"));

    g_log.clear();
    // Put in place around the check alone and restored before the comparisons. A failing QCOMPARE
    // returns from the test at once and would otherwise leave the log redirected for all later
    // tests.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const UpdateCheck::Result result = runCheck();
    qInstallMessageHandler(previous);

    QCOMPARE(result, UpdateCheck::Result::Failed);
    QCOMPARE(m_ui.events.size(), 3);
    QCOMPARE(m_ui.events[0], QStringLiteral("busy"));
    // Everything after the second '|', so a bar inside the text itself would be kept:
    // "message|VenrokDorvanta| 67 - x" gives " 67 - x".
    const QString shown = m_ui.events[1].section(u'|', 2);
    QVERIFY(m_ui.events[1].startsWith(QStringLiteral("message|VenrokDorvanta|")));
    if (message.endsWith(u'*')) {
        // The number must be followed by a real explanation. For " 67 - *", 7 characters long,
        // more than 10 are required, which leaves at least 5 after the prefix.
        QVERIFY2(shown.startsWith(message.chopped(1)) && shown.size() > message.size() + 3, qPrintable(shown));
        // The hint about the internet connection belongs to the unreachable server; once a server
        // has answered it would send the operator the wrong way.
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

// Everything is in order with the release, so the check reaches its last step and fails there. The
// running program must not end when nothing is there to replace it.
void TestUpdateCheck::updaterMissing()
{
    serveRelease(randomBytes(10 * 1024), Newer, "yeni\r\n");
    QVERIFY(QFile::remove(dataPath(UpdateCheck::UpdaterProgram)));
    m_ui.answer = true;

    QCOMPARE(runCheck(), UpdateCheck::Result::Failed);
    QVERIFY2(!m_ui.events.contains(QStringLiteral("end")), "the program keeps running");
    QVERIFY2(
        m_ui.events.last().startsWith(QStringLiteral("message|VenrokDorvanta| 53 - ")), qPrintable(m_ui.events.last()));
    QVERIFY(m_shell.commands.isEmpty());
}

// Whether the version is the same or newer changes the first box only. The second box, which gives
// the reason, depends on what is denied.
void TestUpdateCheck::programThisUserCannotReplace_data()
{
    QTest::addColumn<QString>("denied"); // "folder", "file", or "package": the package manager's file
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("versionMessage");
    const QString newer = QStringLiteral("Mevcut Güncelleme:17/08/2023 17:00\rYeni Sürüm Güncelleme:02/09/2023 08:00");
    QTest::newRow("read-only folder, same version") << "folder" << Version1254 + "\r\n" << UpdateCheck::CurrentMessage;
    QTest::newRow("read-only folder, newer version") << "folder" << NewVersion1254 << newer;
    QTest::newRow("read-only program file, newer version") << "file" << NewVersion1254 << newer;
    QTest::newRow("file of the installed package, newer version") << "package" << NewVersion1254 << newer;
}

// A program installed by the system (in /usr/bin, owned by root): the check tells the version and that system
// updates bring new ones, and fetches nothing but the version file. When the test runs as root, the check runs
// as the ordinary user "nobody".
void TestUpdateCheck::programThisUserCannotReplace()
{
    QFETCH(QString, denied);
    // In the "file" row the folder stays writable and just the program file is protected. The
    // check must refuse all the same, and its message must name the file and not the folder.
    const bool folderWritable = denied != QLatin1String("folder");
    QFETCH(QByteArray, served);
    QFETCH(QString, versionMessage);
    serveRelease(randomBytes(10 * 1024), Newer, served);
    // The operator would agree, but the expected events contain no question: without the right to
    // replace the program there is nothing to ask.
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
    // QTemporaryDir makes its folder for the owner alone, so without the wider rights the other
    // user could not even enter it; the data folder must also be writable for the version file to
    // be stored.
    QVERIFY(QFile::setPermissions(m_data.root(), rwx));
    const bool package = denied == QLatin1String("package");
    // In the package row anyone may write the program, so the record is the sole ground for
    // refusing. Otherwise root keeps its write right, since the check runs as another user, while
    // an ordinary tester owns the file and must lose that right.
    QVERIFY(QFile::setPermissions(program, package ? rwx : root ? rx | QFileDevice::WriteOwner : rx));
    QVERIFY(QFile::setPermissions(bin, folderWritable ? rwx : (root ? rx | QFileDevice::WriteOwner : rx)));
    QVERIFY(QFileInfo(program).isExecutable());

    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    // Without this the check would look at the running executable, which is this test program.
    check.setProgramFile(program);
    const QString record = m_base->filePath(QStringLiteral("venrokdorvanta.list"));
    // The record exists in all rows, but names the program only in the package row. The other rows
    // show that a record without the file does not count as installed by the system.
    QVERIFY(writeFile(record, package ? "/.\n" + QFile::encodeName(program) + "\n" : QByteArray("/.\n")));
    check.setPackageRecord(record);
    UpdateCheck::Result result;
    if (root) {
        // The group changes first, because after giving up the user id the process would no longer
        // be allowed to change it. The way back runs in the opposite order for the same reason.
        QVERIFY(::setegid(65534) == 0 && ::seteuid(65534) == 0);
        result = check.run();
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
    } else {
        result = check.run();
    }
    // The folder becomes writable again so that cleanup() can delete its content. It is done
    // before the comparisons, since a failing one leaves the test.
    QFile::setPermissions(bin, rwx);

    // The second box names why: the package manager's file, or what this user may not write.
    const QString why = package ? UpdateCheck::SystemManagedMessage
        : folderWritable        ? UpdateCheck::FileRightsMessage.arg(program)
                                : UpdateCheck::FolderRightsMessage.arg(bin);
    QCOMPARE(result, package ? UpdateCheck::Result::SystemManaged : UpdateCheck::Result::NotPermitted);
    QCOMPARE(m_ui.events,
        QStringList({ "busy", "message|VenrokDorvanta|" + versionMessage, "message|VenrokDorvanta|" + why, "normal" }));
    // The phrase about the system may appear only for the package manager's file; someone who
    // merely lacks write rights must not be told that the system looks after the program.
    QVERIFY2(!why.contains(QStringLiteral("sistem tarafından")) || package, qPrintable(why));
    QCOMPARE(readFile(program), QByteArray("installed program"));
    for (const QString& name :
        { UpdateCheck::DownloadedRelease, UpdateCheck::DownloadedSignature, UpdateCheck::InstructionsFile })
        QVERIFY2(!QFileInfo::exists(dataPath(name)), qPrintable(name));
    QVERIFY(m_shell.commands.isEmpty());
    // Proves that the check did contact the server and took its version text from there, although
    // it fetched nothing else.
    QVERIFY2(QFileInfo::exists(dataPath(UpdateCheck::VersionFile)), "the version file was fetched");
}

// The texts are variations of a fresh random key, 32 bytes as 64 lower-case digits. Blanks around
// it and upper case are tolerated; every other deviation is refused rather than repaired.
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
    // QByteArray::fromHex() skips characters that are not hex digits. It would turn the remaining
    // 63 digits into 32 bytes, a key of the right length with its first digit read as 0, so the
    // text must be checked before it is converted.
    QTest::newRow("a stray letter in place of a digit") << u'x' + key.mid(1) << false;
    // The blank takes the place of a digit, so the text keeps its 64 characters and a test of the
    // length alone would pass it.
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
    // An empty result is how parsePublicKey() reports a text it refuses.
    QCOMPARE(!key.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(key, QByteArray::fromHex(text.trimmed().toLatin1()));
}

// The limits are tested from both sides: 4096 and 4097 bytes for the file, 200 and 201 characters
// for its first line.
void TestUpdateCheck::versionFileForm_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fault"); // the start of the reason, empty when the file is a version file
    const QByteArray line = Version1254 + "\r\n";
    QTest::newRow("the version line") << line << QString();
    QTest::newRow("Turkish letters, tab, more lines") << QByteArray("\xDD\xFE\t2024\r\nnot\r\n") << QString();
    // The version line has 27 characters and CR LF, 29 bytes, so 4067 times 'x' fill the file up
    // to exactly 4096, which is still accepted.
    QTest::newRow("exactly the largest size") << line + QByteArray(4096 - line.size(), 'x') << QString();
    QTest::newRow("a byte larger") << line + QByteArray(4097 - line.size(), 'x')
                                   << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) çok büyük: 4097");
    // Only the first line is used as version text, yet the whole file is examined. The length 3 is
    // given because the literal holds a NUL.
    QTest::newRow("NUL in a later line") << line + QByteArray("a\0b", 3)
                                         << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    QTest::newRow("escape in the first line")
        << QByteArray("G\x1B[2J\r\n") << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    QTest::newRow("byte the code page leaves undefined")
        << QByteArray("G\x81\r\n") << QStringLiteral("Sunucudaki sürüm dosyası (Guncel_zil.ini) metin değil.");
    // Blanks count as an empty line, and the second line, a good version text, is not taken in its
    // place.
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
    // An empty text means the content is acceptable; otherwise it is the reason. Rows give the
    // start of the reason, so the size row need not repeat the limit.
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
    // One absolute path per line, folders included, as dpkg keeps its lists.
    QVERIFY(writeFile(record, "/.\n/usr\n" + QFile::encodeName(bin) + "\n" + QFile::encodeName(program) + "\n"));
    QVERIFY(UpdateCheck::installedByPackage(program, record));
    // The list holds the path below usr/bin while the program is named through the link. The two
    // agree only after the link has been resolved.
    QVERIFY2(UpdateCheck::installedByPackage(link + QStringLiteral("/VenrokDorvanta"), record), "by its real path");
    QVERIFY(!UpdateCheck::installedByPackage(dir.filePath(QStringLiteral("VenrokDorvanta")), record));
    // A record that does not exist means "not from a package", as on a system where the program
    // was copied by hand.
    QVERIFY(!UpdateCheck::installedByPackage(program, dir.filePath(QStringLiteral("yok.list"))));
    // As root this asks canReplace() for a yes on an unlisted, writable file. For other users the
    // second half already settles the condition.
    QVERIFY(UpdateCheck::canReplace(program) || ::geteuid() != 0); // not listed in this system's record
}

// The whole road: the real program runs from a folder of its own; the check fetches a release (the same
// program with another version text) from the FTP server, verifies it and writes C.INI; the real updater waits
// for that program to end, replaces its file, and the next start shows the new version. The test stands in for
// the program's update button only: the updater is told the program's process instead of this one's.
void TestUpdateCheck::fullUpdateReplacesTheProgramThatRan()
{
    // Both paths come from the environment of the test run; if one is missing the next line fails
    // before anything is copied or started.
    const QString built = qEnvironmentVariable("VD_APP_BINARY");
    const QString updater = qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/bin/GUNCEL.EXE");
    QVERIFY(QFileInfo(built).isExecutable() && QFileInfo(updater).isExecutable());
    const QString programDir = m_base->filePath(QStringLiteral("program klasörü"));
    QVERIFY(QDir().mkpath(programDir));
    const QString program = programDir + QStringLiteral("/VenrokDorvanta");
    // The updater overwrites this copy, so the program in the build folder stays as it was and can
    // still be compared with below.
    QVERIFY(QFile::copy(built, program));
    // QFile::copy() does not overwrite an existing file, so the text file that init() put there as
    // updater has to go first.
    QVERIFY(QFile::remove(dataPath(UpdateCheck::UpdaterProgram)));
    QVERIFY(QFile::copy(updater, dataPath(UpdateCheck::UpdaterProgram)));
    QProcess install;
    // The program sets up its own data folder. The [Update] settings written by init() must
    // survive this, because the check reads them afterwards.
    install.start(program, { QStringLiteral("--install-data"), m_data.root() });
    QVERIFY(install.waitForFinished(30000) && install.exitCode() == 0);

    // Another build: the version text differs in its digits, in the program's UTF-8 and UTF-16 texts alike.
    QByteArray release = readFile(built);
    const QString oldDate = QStringLiteral("17/08/2023 17:00");
    const QString newDate = QStringLiteral("02/09/2023 08:00");
    // Both dates have 16 characters, so each replacement keeps its length, 16 bytes in UTF-8 and
    // 32 in UTF-16. No offset inside the executable moves, and the changed program still runs.
    for (const auto& [from, to] : { std::pair { oldDate.toUtf8(), newDate.toUtf8() },
             std::pair { QByteArray(reinterpret_cast<const char*>(oldDate.utf16()), oldDate.size() * 2),
                 QByteArray(reinterpret_cast<const char*>(newDate.utf16()), newDate.size() * 2) } }) {
        // Without this test a build that stores the date in another form would be served
        // unchanged, and the failure would only appear at the very end.
        QVERIFY(release.contains(from));
        release.replace(from, to);
    }
    serveRelease(release);

    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(env);
    running.start(program, { QStringLiteral("--data-dir"), m_data.root() });
    // The lock file shows that the program has started and taken the data folder; only then is it
    // worth having the updater wait for it.
    QVERIFY(test::waitFor([&] { return QFile::exists(m_data.lockFile()); }, 20000));

    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    // C.INI must name the copied program as the file to replace. By default it would be this
    // test's own executable.
    check.setProgramFile(program);
    m_ui.answer = true;
    QCOMPARE(check.run(), UpdateCheck::Result::UpdaterStarted);
    QCOMPARE(m_shell.commands.size(), 1);
    // The process number in the middle is this test's own, so the recorded command is checked at
    // both ends but not run as it stands.
    QVERIFY(m_shell.commands[0].startsWith(dataPath(UpdateCheck::UpdaterProgram) + QStringLiteral(" --pid ")));
    QVERIFY(m_shell.commands[0].endsWith(u' ' + dataPath(UpdateCheck::InstructionsFile)));

    QProcess guncel;
    guncel.start(dataPath(UpdateCheck::UpdaterProgram),
        { QStringLiteral("--pid"), QString::number(running.processId()), dataPath(UpdateCheck::InstructionsFile) });
    QVERIFY(guncel.waitForStarted(5000));
    // A waitForFinished() that runs into its time limit is the wanted result here: after 1.5
    // seconds the updater is still waiting, and the next line shows that it has not touched the
    // file.
    QVERIFY2(!guncel.waitForFinished(1500), "waits while the program runs");
    QCOMPARE(readFile(program), readFile(built));
    // The program's end is what releases the updater, so the waits come in this order: first the
    // program, then the updater.
    running.terminate();
    QVERIFY(running.waitForFinished(15000));
    QVERIFY(guncel.waitForFinished(15000));
    QVERIFY2(guncel.exitCode() == 0, guncel.readAllStandardError().constData());

    QCOMPARE(readFile(program), release);
    // The download is a plain data file to begin with; after the replacement the execute right
    // must be there, or the next start would fail.
    QVERIFY(QFileInfo(program).isExecutable());
    QProcess next;
    next.start(program, { QStringLiteral("--version") });
    QVERIFY(next.waitForFinished(10000));
    // The first line is unchanged because the new build differs from the old one in its date
    // alone; the second line is the text that was replaced.
    QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()).trimmed(),
        QStringLiteral("VenrokDorvanta 1.0-1\nGüncelleme:02/09/2023 08:00"));
}

// Separates two kinds of refusal. Malformed rows carry the maker's valid signature where possible,
// so that the form itself is what gets tested; BadSignature rows have a correct form but changed
// content or another signer.
void TestUpdateCheck::manifestText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("check"); // ReleaseManifest::Check
    // 13 bytes, which is why the rows and manifestText() speak of size 13.
    const QByteArray release = "release bytes";
    const QByteArray good = m_maker.manifest(release, 2023090200);
    const auto resigned = [&](QByteArray body) {
        // A body the maker did sign, however odd: the signature holds, the form decides.
        QByteArray sig(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
            reinterpret_cast<const unsigned char*>(body.constData()), body.size(),
            reinterpret_cast<const unsigned char*>(m_maker.secretKey.constData()));
        return body + "signature: " + sig.toHex() + "\n";
    };
    // The signed part, with the line end before the signature line. Rows change this text and hand
    // it to resigned() for a new signature.
    const QByteArray body = good.left(good.indexOf("signature: "));
    const int Good = int(ReleaseManifest::Check::Good), Malformed = int(ReleaseManifest::Check::Malformed),
              BadSignature = int(ReleaseManifest::Check::BadSignature);
    QTest::newRow("as signed") << good << Good;
    // The one deviation that is tolerated: the signature line may lack its line end, as when an
    // editor drops it.
    QTest::newRow("without the last line end") << good.chopped(1) << Good;
    QTest::newRow("release number raised") << QByteArray(good).replace("2023090200", "2023090201") << BadSignature;
    QTest::newRow("version text changed") << QByteArray(good).replace("02/09/2023", "03/09/2023") << BadSignature;
    QTest::newRow("signed by another key") << KeyPair().manifest(release, 2023090200) << BadSignature;
    QTest::newRow("no signature line") << body << Malformed;
    // Line end and two digits are gone, so 126 of the signature's 128 hex digits are left.
    QTest::newRow("signature cut short") << good.chopped(3) << Malformed;
    QTest::newRow("a line after the signature") << good + "extra\n" << Malformed;
    QTest::newRow("CR LF line ends, signed") << resigned(QByteArray(body).replace("\n", "\r\n")) << Malformed;
    QTest::newRow("fields out of order, signed") << resigned(QByteArray(body).replace(
        "release: 2023090200\nfile: VenrokDorvanta.exe\n", "file: VenrokDorvanta.exe\nrelease: 2023090200\n"))
                                                 << Malformed;
    QTest::newRow("negative release number, signed")
        << resigned(QByteArray(body).replace("release: 2023090200", "release: -2023090200")) << Malformed;
    // 9999999999999999999 is above the largest qint64, 9223372036854775807. The row further down
    // with 18 nines is the longest number that is accepted.
    QTest::newRow("19-digit release number, signed")
        << resigned(QByteArray(body).replace("release: 2023090200", "release: 9999999999999999999")) << Malformed;
    QTest::newRow("file name with a folder, signed")
        << resigned(QByteArray(body).replace("file: VenrokDorvanta.exe", "file: ../GUNCEL.EXE")) << Malformed;
    QTest::newRow("another first line, signed")
        << resigned(QByteArray(body).replace("manifest 1", "manifest 2")) << Malformed;
    QTest::newRow("larger than 4096 bytes") << good + QByteArray(4096, '\n') << Malformed;
    // Common number readers accept a plus sign or leading blanks. The manifest allows one spelling
    // per value, which this row and the next two hold fast for number, size and digest.
    QTest::newRow("release number with a plus sign, signed")
        << resigned(QByteArray(body).replace("release: 2023090200", "release: +2023090200")) << Malformed;
    QTest::newRow("size with a blank before it, signed")
        << resigned(QByteArray(body).replace("size: 13", "size:  13")) << Malformed;
    QTest::newRow("digest in upper case, signed")
        << resigned(QByteArray(body).replace(QCryptographicHash::hash(release, QCryptographicHash::Sha256).toHex(),
               QCryptographicHash::hash(release, QCryptographicHash::Sha256).toHex().toUpper()))
        << Malformed;
    QTest::newRow("blank version text, signed")
        << resigned(QByteArray(body).replace("version: G\xC3\xBCncelleme:02/09/2023 08:00", "version:    "))
        << Malformed;
    QTest::newRow("18-digit release number") << m_maker.manifest(release, 999999999999999999LL) << Good;
    // The length counts characters, and 200 is the same limit that versionFileFault() sets for the
    // first line of the version file.
    QTest::newRow("version text of 200 characters")
        << m_maker.manifest(release, 2023090200, QString(200, u'a')) << Good;
    QTest::newRow("version text of 201 characters, signed") << resigned(
        QByteArray(body).replace("version: G\xC3\xBCncelleme:02/09/2023 08:00", "version: " + QByteArray(201, 'a')))
                                                            << Malformed;
}

void TestUpdateCheck::manifestText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, check);
    ReleaseManifest m;
    QCOMPARE(int(ReleaseManifest::read(text, m_maker.publicKey, m)), check);
    // The fields are compared for the rows that kept the original number and version text. The
    // good rows with 18 digits or 200 letters have other values and are left out.
    if (check == int(ReleaseManifest::Check::Good) && text.contains("2023090200\n")
        && text.contains(NewVersion.toUtf8())) {
        QCOMPARE(m.versionText, NewVersion);
        QCOMPARE(m.releaseNumber, qint64(2023090200));
        QCOMPARE(m.fileName, UpdateCheck::ReleaseFile);
        QCOMPARE(m.size, qint64(13));
        QCOMPARE(m.sha256, QCryptographicHash::hash("release bytes", QCryptographicHash::Sha256));
    }
    // Without a key the answer is NoKey for all rows, the malformed ones too, so the key is looked
    // at before the text.
    QCOMPARE(int(ReleaseManifest::read(text, QByteArray(), m)), int(ReleaseManifest::Check::NoKey));
}

// The number must be strictly greater: one less and the very same number are both refused, one
// more is taken.
void TestUpdateCheck::onlyANewerReleaseIsTaken_data()
{
    QTest::addColumn<qint64>("number"); // in the manifest the server has
    QTest::addColumn<bool>("relabelled"); // the manifest of an old release beside a new version text
    QTest::addColumn<bool>("taken");
    QTest::newRow("older signed release") << UpdateCheck::BuildReleaseNumber - 1 << false << false;
    QTest::newRow("the same release again") << UpdateCheck::BuildReleaseNumber << false << false;
    QTest::newRow("an old release relabelled as new") << qint64(2020010100) << true << false;
    QTest::newRow("a newer release") << Newer << false << true;
}

// A validly signed release is taken only when its manifest names a higher release number than this build's;
// the server's log shows that nothing past the manifest was asked for otherwise.
void TestUpdateCheck::onlyANewerReleaseIsTaken()
{
    QFETCH(qint64, number);
    QFETCH(bool, relabelled);
    QFETCH(bool, taken);
    const QByteArray release = randomBytes(20 * 1024);
    serveRelease(release, number, relabelled ? QByteArray("G\xFCncelleme:01/01/2030 08:00\r\n") : NewVersion1254);
    if (relabelled) // the old manifest says what it says; only the version file was changed
        serve(UpdateCheck::ManifestFile,
            m_maker.manifest(release, number, QStringLiteral("Güncelleme:01/01/2020 08:00")));
    // A second server on the same folder with the same login and TLS, because the one from init()
    // does not record commands.
    FtpServer::Options options = m_server->options();
    options.logCommands = true;
    FtpServer server(m_serverRoot->path(), options);
    QVERIFY(server.start());
    useServer(server);
    m_ui.answer = true;

    const UpdateCheck::Result result = runCheck();

    const QStringList asked = retrieved(server);
    // Shows that the check got as far as the manifest. Otherwise a refusal at the version file
    // would look like success in the rows below.
    QVERIFY2(asked.contains(UpdateCheck::ManifestFile), qPrintable(asked.join(u',')));
    if (taken) {
        QCOMPARE(result, UpdateCheck::Result::UpdaterStarted);
        QCOMPARE(readFile(dataPath(UpdateCheck::DownloadedRelease)), release);
        return;
    }
    QCOMPARE(result, UpdateCheck::Result::NotNewer);
    // No question appears although the answer is set to yes: the number is compared before the
    // operator is asked.
    QCOMPARE(m_ui.events,
        QStringList({ "busy", "normal",
            "message|VenrokDorvanta|Sunucudaki sürüm bu sürümden eski ya da aynı; güncelleme yapılmadı." }));
    QVERIFY2(!asked.contains(UpdateCheck::ReleaseFile), "nothing past the manifest is downloaded");
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::InstructionsFile)));
    QVERIFY(m_shell.commands.isEmpty());
}

void TestUpdateCheck::plantedLinksAreNotFollowed_data()
{
    QTest::addColumn<bool>("duringQuestion"); // else before the check
    QTest::addColumn<bool>("genuine"); // the server's release is the one its manifest describes
    QTest::newRow("before the check, genuine release") << false << true;
    QTest::newRow("before the check, changed release") << false << false;
    QTest::newRow("during the question, genuine release") << true << true;
    QTest::newRow("during the question, changed release") << true << false;
}

// Links planted at every path the check writes (in the data folder, and the private folder itself or what
// is in it) point at files outside the data folder: they stay byte for byte as they were.
void TestUpdateCheck::plantedLinksAreNotFollowed()
{
    QFETCH(bool, duringQuestion);
    QFETCH(bool, genuine);
    const QByteArray release = randomBytes(30 * 1024);
    serveRelease(release);
    // The manifest served before still describes the original bytes, so this changed file of equal
    // size is discovered only through its digest.
    if (!genuine) {
        QByteArray changed = release;
        changed[100] = char(changed[100] ^ 0x20);
        serve(UpdateCheck::ReleaseFile, changed);
    }

    QTemporaryDir outside;
    const QStringList names { UpdateCheck::VersionFile, UpdateCheck::DownloadedRelease,
        UpdateCheck::DownloadedSignature, UpdateCheck::InstructionsFile, UpdateCheck::ManifestFile };
    // Every outside file gets its own random content, so a file that was overwritten or swapped
    // with another cannot pass as untouched.
    QMap<QString, QByteArray> before;
    for (const QString& name : names) {
        const QByteArray content = "outside " + name.toUtf8() + ' ' + randomBytes(16).toHex();
        QVERIFY(writeFile(outside.filePath(name), content));
        before[outside.filePath(name)] = content;
    }
    const QString work = dataPath(UpdateCheck::WorkFolder);
    // Replaces whatever is at a path by a link; removing a link deletes the link and not its
    // target. During the question some files of the check are already there, and these are
    // exchanged as well.
    const auto plant = [&] {
        for (const QString& name : names) {
            QFile::remove(dataPath(name));
            QVERIFY(QFile::link(outside.filePath(name), dataPath(name)));
            // isDir() follows links, so the second test is needed: if the private folder were
            // itself a link, the planting would delete the outside files it is meant to watch.
            if (QFileInfo(work).isDir() && !QFileInfo(work).isSymLink()) {
                QFile::remove(work + u'/' + name);
                QFile::link(outside.filePath(name), work + u'/' + name);
            }
        }
    };
    if (duringQuestion) {
        // Runs from askYesNo(), after the check has prepared its private folder and read the
        // manifest but before the release arrives. The lambda uses local variables by reference,
        // so it must not outlive this test.
        m_ui.onAsk = plant;
    } else {
        plant();
        // Possible because the private folder does not exist yet in a fresh data folder. The check
        // has to put a real folder in place of this link.
        QVERIFY(QFile::link(outside.path(), work)); // the private folder itself
    }
    m_ui.answer = true;

    const UpdateCheck::Result result = runCheck();

    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(readFile(it.key()) == it.value(), qPrintable(it.key()));
    // The contents were compared above; the count shows in addition that no new file was created
    // through a link to the folder.
    QCOMPARE(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    QFileInfo folder(work);
    QVERIFY2(folder.isDir() && !folder.isSymLink(), "a real private folder");
    QCOMPARE(folder.ownerId(), uint(::geteuid()));
    if (genuine) {
        // Planted links do not prevent a genuine update: the check replaces them with files of its
        // own and carries on.
        QCOMPARE(result, UpdateCheck::Result::UpdaterStarted);
        QVERIFY(!QFileInfo(dataPath(UpdateCheck::DownloadedRelease)).isSymLink());
        QCOMPARE(readFile(dataPath(UpdateCheck::DownloadedRelease)), release);
        QVERIFY(!QFileInfo(dataPath(UpdateCheck::InstructionsFile)).isSymLink());
        QVERIFY(readFile(dataPath(UpdateCheck::InstructionsFile)).endsWith("\r\n"));
    } else {
        QCOMPARE(result, UpdateCheck::Result::NotVerified);
        QVERIFY(m_shell.commands.isEmpty());
        // The planted link itself may still be there, and isFile() looks through it at the outside
        // file. What may not exist is a real file in its place.
        QVERIFY2(!QFileInfo(dataPath(UpdateCheck::DownloadedRelease)).isFile()
                || QFileInfo(dataPath(UpdateCheck::DownloadedRelease)).isSymLink(),
            "nothing is installed");
    }
}

// The limits for bytes and time leave some room, because a server has already sent a little more
// by the time the connection closes.
void TestUpdateCheck::hostileServer_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message"); // its start
    QTest::addColumn<QString>("file"); // whose bytes sent the server counts
    QTest::addColumn<qint64>("maxSent");
    QTest::addColumn<int>("maxMs");
    const QString tooBigVersion = QStringLiteral(" 321 - Sunucudaki sürüm dosyası (Guncel_zil.ini) çok büyük: ");
    // 3221225472 is 3 * 1024 * 1024 * 1024. When the server tells this size the transfer is
    // refused before it begins, hence 0 bytes sent.
    QTest::newRow("3 GB version file, size told")
        << "huge version" << tooBigVersion + "3221225472 bayt" << UpdateCheck::VersionFile << qint64(0) << 10000;
    QTest::newRow("3 GB version file, size not told")
        << "huge version, size hidden" << tooBigVersion + "en çok 4096 bayt olabilir; aktarım durduruldu."
        << UpdateCheck::VersionFile << qint64(8 * 1024) << 10000;
    // At 2 bytes a second about 6 bytes go out in the 3 seconds allowed, so 16 is a generous
    // bound.
    QTest::newRow("version file at 2 bytes a second")
        << "slow version"
        << " 28 - Sunucu çok yavaş: Guncel_zil.ini 3 saniyede indirilemedi; aktarım durduruldu."
        << UpdateCheck::VersionFile << qint64(16) << 8000;
    QTest::newRow("3 GB manifest, size not told")
        << "huge manifest"
        << " 63 - Sunucudaki dosya (VenrokDorvanta.manifest) izin verilenden büyük (en çok 4096 bayt)"
        << UpdateCheck::ManifestFile << qint64(8 * 1024) << 10000;
    // The bound is the size in the signed manifest, 20 * 1024 = 20480 bytes, and not what the
    // server claims for the file.
    QTest::newRow("release larger than its manifest")
        << "long release"
        << " 63 - Sunucudaki dosya (VenrokDorvanta.exe) izin verilenden büyük (en çok 20480 bayt)"
        << UpdateCheck::ReleaseFile << qint64(20480) << 10000;
    QTest::newRow("release at 2 bytes a second")
        << "slow release"
        << " 28 - Sunucu çok yavaş: VenrokDorvanta.exe 3 saniyede indirilemedi; aktarım durduruldu."
        << UpdateCheck::ReleaseFile << qint64(16) << 8000;
}

// A server that sends without end, or too slowly, is stopped at the size or time limit, and the operator is
// told which; nothing of what arrived is kept.
void TestUpdateCheck::hostileServer()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, file);
    QFETCH(qint64, maxSent);
    QFETCH(int, maxMs);
    const QByteArray release = randomBytes(20 * 1024);
    serveRelease(release);
    FtpServer::Options options;
    if (kind.startsWith(QLatin1String("huge")))
        options.hugeFiles << file;
    // Without the announced size the check has to count what arrives and stop by itself. The
    // manifest row needs this too, though its name does not end in "hidden".
    options.hideSize = kind.endsWith(QLatin1String("hidden")) || kind == QLatin1String("huge manifest");
    if (kind.startsWith(QLatin1String("slow")))
        options.slowFiles << file;
    if (kind == QLatin1String("long release")) {
        options.slowFiles << QStringLiteral("none"); // the hostile server, telling the true size
        // The manifest from serveRelease() stays, so the file on the server is 1 MB longer than
        // the signed size.
        serve(UpdateCheck::ReleaseFile, release + randomBytes(1024 * 1024));
    }
    FtpServer server(m_serverRoot->path(), options);
    QVERIFY(server.start());
    useServer(server);
    InstallationSettings ini(m_data.iniFile());
    // Short limits keep the slow rows brief; by default the release would be given 120 seconds and
    // the version file 30.
    ini.setValue(QStringLiteral("Update/TimeoutSeconds"), QStringLiteral("3"));
    ini.setValue(QStringLiteral("Update/VersionTimeoutSeconds"), QStringLiteral("3"));
    m_ui.answer = true;

    QElapsedTimer clock;
    clock.start();
    const UpdateCheck::Result result = runCheck();
    const qint64 took = clock.elapsed();

    QCOMPARE(result, UpdateCheck::Result::Failed);
    // The message is the last event but one in all rows, whether or not a question came before it,
    // so it is counted from the end.
    const QString shown = m_ui.events.value(m_ui.events.size() - 2);
    QVERIFY2(shown.startsWith(QStringLiteral("message|VenrokDorvanta|") + message), qPrintable(shown));
    QCOMPARE(m_ui.events.last(), QStringLiteral("normal"));
    QVERIFY2(took < maxMs, qPrintable(QStringLiteral("%1 ms").arg(took)));
    const qint64 sent = server.sentBytes(file);
    qInfo("%s: %lld bytes sent, %lld ms", qPrintable(kind), qlonglong(sent), qlonglong(took));
    QVERIFY2(sent <= maxSent, qPrintable(QStringLiteral("%1 bytes sent").arg(sent)));
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY(QDir(dataPath(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(m_shell.commands.isEmpty());
}

// Cancelling a release download stops it within a second and leaves nothing of it.
void TestUpdateCheck::cancelDuringDownload()
{
    const QByteArray release = randomBytes(2 * 1024 * 1024);
    serveRelease(release);
    FtpServer::Options slow;
    slow.sendLimit = 64 * 1024; // half a minute for the whole release
    FtpServer server(m_serverRoot->path(), slow);
    QVERIFY(server.start());
    useServer(server);
    m_ui.answer = true;

    // Built by hand instead of through runCheck(), because the callback below needs both the
    // transfer and the check while run() is still at work.
    const InstallationSettings ini(m_data.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    check.configure(ini);
    QElapsedTimer sinceCancel;
    qint64 receivedAtCancel = 0;
    QObject::connect(&transfer, &Transfer::progress, &transfer, [&](qint64 received) {
        // Version file and manifest may not exceed 4096 bytes, so more than 128 KiB can only be
        // the release. The timer, invalid until started, doubles as the mark that cancel() has
        // been called once.
        if (received > 128 * 1024 && !sinceCancel.isValid()) {
            receivedAtCancel = received;
            sinceCancel.start();
            check.cancel();
        }
    });
    const UpdateCheck::Result result = check.run();

    QCOMPARE(result, UpdateCheck::Result::Cancelled);
    // If the download had never reached the threshold, no cancel would have happened and the time
    // measured next would mean nothing.
    QVERIFY(sinceCancel.isValid());
    const qint64 stopMs = sinceCancel.elapsed();
    qInfo("cancelled after %lld bytes, stopped in %lld ms", qlonglong(receivedAtCancel), qlonglong(stopMs));
    QVERIFY2(stopMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(stopMs)));
    QCOMPARE(m_ui.events.last(), QStringLiteral("normal"));
    QCOMPARE(m_ui.events.value(m_ui.events.size() - 2),
        QStringLiteral("message|VenrokDorvanta|") + UpdateCheck::CancelledMessage);
    QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    QVERIFY(QDir(dataPath(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    QVERIFY(m_shell.commands.isEmpty());
}

void TestUpdateCheck::fullDisk_data()
{
    QTest::addColumn<bool>("filled"); // the disk has no byte left, else some room but less than the release needs
    QTest::addColumn<QString>("message");
    QTest::newRow("no room for the release") << false << " 61 - Diskte yeterli boş yer yok: yeni sürüm için ";
    QTest::newRow("no room for the version file")
        << true << " 61 - Disk dolu: Guncel_zil.ini yazılamadı; alınanlar silindi.";
}

// A data folder on a small disk: the release is not begun without room for it, and a disk that fills during a
// transfer is named as the cause.
void TestUpdateCheck::fullDisk()
{
    QFETCH(bool, filled);
    QFETCH(QString, message);
    test::FaultMounts mounts;
    // Mounting needs rights that not every test machine grants; there the test is skipped with the
    // reason rather than failed.
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = m_base->filePath(QStringLiteral("kucuk disk"));
    QVERIFY(QDir().mkpath(root));
    QVERIFY(mounts.mountTmpfs(root, 8 * 1024));
    const DataFolder small(root);
    // Copied after the mount, because a mounted file system hides whatever was in the folder
    // before.
    QVERIFY(QFile::copy(m_data.iniFile(), small.iniFile()));
    QVERIFY(writeFile(small.path(UpdateCheck::UpdaterProgram), "updater"));
    serveRelease(randomBytes(1024 * 1024));
    FtpServer::Options options;
    options.logCommands = true;
    FtpServer server(m_serverRoot->path(), options);
    QVERIFY(server.start());
    // Written by hand, as useServer() changes the ini in m_data and the check reads the one on the
    // small disk.
    InstallationSettings(small.iniFile()).setValue(QStringLiteral("Update/Port"), QString::number(server.port()));
    InstallationSettings(small.iniFile()).setValue(QStringLiteral("Update/AllowPlain"), QStringLiteral("1"));
    InstallationSettings(small.iniFile()).setValue(QStringLiteral("Update/CaFile"), QString());
    // Comes last among the preparations: settings and updater could no longer be written once the
    // disk is full.
    if (filled)
        QVERIFY(mounts.fill(root));
    m_ui.answer = true;

    const InstallationSettings ini(small.iniFile());
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(small, transfer, m_shell, m_ui);
    check.configure(ini);
    QCOMPARE(check.run(), UpdateCheck::Result::Failed);

    const QString shown = m_ui.events.value(m_ui.events.size() - 2);
    QVERIFY2(shown.startsWith(QStringLiteral("message|VenrokDorvanta|") + message), qPrintable(shown));
    // The room is checked before the request, so the server must not have seen a RETR for the
    // release; in the filled row the check ends at the version file already.
    QVERIFY2(!retrieved(server).contains(UpdateCheck::ReleaseFile), "the release was not begun");
    QVERIFY(!QFileInfo::exists(small.path(UpdateCheck::DownloadedRelease)));
    QVERIFY(QDir(small.path(UpdateCheck::WorkFolder)).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    if (filled)
        QVERIFY(mounts.unfill(root));
}

// A missing key and an empty one are told apart here by "-" and "", yet both must lead to the
// default limits.
void TestUpdateCheck::timeLimitsFromTheInstallation_data()
{
    QTest::addColumn<QString>("written"); // both keys as the ini has them, "-" for not at all
    QTest::addColumn<int>("release");
    QTest::addColumn<int>("version");
    QTest::newRow("not set") << "-" << 120 << 30;
    QTest::newRow("empty") << "" << 120 << 30;
    QTest::newRow("zero") << "0" << 120 << 30;
    QTest::newRow("negative") << "-5" << 120 << 30;
    QTest::newRow("a word") << "uzun" << 120 << 30;
    // Blanks around a number are ignored, and the same value then applies to both limits.
    QTest::newRow("seven seconds, blanks around") << " 7 " << 7 << 7;
}

// Every transfer keeps a time limit: what the installation cannot mean as one leaves the defaults.
void TestUpdateCheck::timeLimitsFromTheInstallation()
{
    QFETCH(QString, written);
    QFETCH(int, release);
    QFETCH(int, version);
    InstallationSettings ini(m_data.iniFile());
    if (written != QLatin1String("-")) {
        ini.setValue(QStringLiteral("Update/TimeoutSeconds"), written);
        ini.setValue(QStringLiteral("Update/VersionTimeoutSeconds"), written);
    }
    FtpTransfer transfer(FtpAccount::fromInstallation(ini));
    UpdateCheck check(m_data, transfer, m_shell, m_ui);
    // Sets both limits to a value no row expects. A configure() that merely left them alone for
    // unusable settings would show 1 instead of 120 and 30.
    check.setTimeouts(1, 1);
    check.configure(ini);
    QCOMPARE(check.releaseTimeoutSeconds(), release);
    QCOMPARE(check.versionTimeoutSeconds(), version);
}

void TestUpdateCheck::againstVsftpdWithTls_data()
{
    QTest::addColumn<qint64>("number");
    QTest::newRow("a newer release") << Newer;
    QTest::newRow("an older signed release") << UpdateCheck::BuildReleaseNumber - 1;
}

// Another server than the tests' own: Debian's vsftpd, TLS required for login and data, its certificate trusted.
void TestUpdateCheck::againstVsftpdWithTls()
{
    QFETCH(qint64, number);
    // A machine without a usable vsftpd skips the test and reports why.
    if (const QString why = test::VsftpdServer::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    const QByteArray release = randomBytes(100 * 1024);
    serveRelease(release, number);
    test::VsftpdServer server(m_serverRoot->path());
    QVERIFY2(server.start(), qPrintable(server.output()));
    InstallationSettings ini(m_data.iniFile());
    ini.setValue(QStringLiteral("Update/Port"), QString::number(server.port()));
    ini.setValue(QStringLiteral("Update/User"), QStringLiteral("anonymous"));
    ini.setValue(QStringLiteral("Update/Password"), QStringLiteral("okul@example.org")); // so TLS is required
    // Written out although init() sets no value, so this test depends on TLS being compulsory
    // whatever the default is.
    ini.setValue(QStringLiteral("Update/AllowPlain"), QStringLiteral("0"));
    ini.setValue(QStringLiteral("Update/CaFile"), server.certificateFile());
    m_ui.answer = true;

    const UpdateCheck::Result result = runCheck();

    const QString log = server.log();
    QVERIFY2(log.contains(QStringLiteral("OK DOWNLOAD")), qPrintable(log.right(2000)));
    // The login only once TLS is up, and the data protected too.
    const qsizetype tlsAt = log.indexOf(QStringLiteral("234 Proceed with negotiation"));
    // The server's reply 234 to the TLS request must stand before the login. If the login were
    // missing, indexOf() would give -1 and the comparison would fail as well.
    QVERIFY2(tlsAt >= 0 && tlsAt < log.indexOf(QStringLiteral("USER anonymous")), qPrintable(log.left(1500)));
    // PROT P is the FTP command that puts the data connections under TLS too; without it only the
    // commands would be encrypted.
    QVERIFY2(log.contains(QStringLiteral("\"PROT P\"")), qPrintable(log.left(3000)));
    if (number > UpdateCheck::BuildReleaseNumber) {
        QCOMPARE(result, UpdateCheck::Result::UpdaterStarted);
        QCOMPARE(readFile(dataPath(UpdateCheck::DownloadedRelease)), release);
        // 100 * 1024 is 102400, so the server itself confirms that the release was sent in full.
        QVERIFY(log.contains(QStringLiteral("/VenrokDorvanta.exe\", 102400 bytes")));
    } else {
        QCOMPARE(result, UpdateCheck::Result::NotNewer);
        // The closing quote belongs to the search text: it matches the release as a logged file
        // name, while the manifest, which was fetched, ends differently.
        QVERIFY2(!log.contains(QStringLiteral("VenrokDorvanta.exe\"")), "the release was not asked for");
        QVERIFY(!QFileInfo::exists(dataPath(UpdateCheck::DownloadedRelease)));
    }
}

// Starts the tests with a QCoreApplication and no windows, so they run without a display;
// RecordingUi takes the place of the boxes.
QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
