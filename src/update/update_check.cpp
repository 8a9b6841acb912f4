#include "update/update_check.h"

#include "core/atomic_file.h"
#include "core/windows1254.h"
#include "os/os_shell.h"
#include "update/installation_settings.h"
#include "update/transfer.h"
#include "update/update_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifndef VD_UPDATE_PUBLIC_KEY
#error "VD_UPDATE_PUBLIC_KEY (the maker's Ed25519 public key in hex) must be defined"
#endif

namespace vd {

namespace {
// Error numbers of local failures, in the style of the transfer's own.
constexpr int FileAccessError = 75;
constexpr int BadFile = 52;
constexpr int PastEndOfFile = 62;
constexpr int CannotStart = 53;

constexpr int NotAVersionFile = 321;

// Restores the normal pointer however the check ends.
class BusyPointer {
public:
    explicit BusyPointer(UpdateUi& ui)
        : m_ui(ui)
    {
        m_ui.setBusyPointer(true);
    }
    ~BusyPointer() { release(); }
    void release()
    {
        if (m_on)
            m_ui.setBusyPointer(false);
        m_on = false;
    }

private:
    UpdateUi& m_ui;
    bool m_on = true;
};
} // namespace

UpdateCheck::UpdateCheck(
    const DataFolder& folder, Transfer& transfer, OsShell& shell, UpdateUi& ui, const QString& versionText)
    : m_folder(folder)
    , m_transfer(transfer)
    , m_shell(shell)
    , m_ui(ui)
    , m_version(versionText)
    , m_program(QCoreApplication::applicationFilePath())
    , m_publicKey(builtInPublicKey())
{
}

void UpdateCheck::configure(const InstallationSettings& settings)
{
    const QString folder = settings.value(QStringLiteral("Update/Folder")).trimmed();
    m_remoteFolder = folder.isEmpty() ? DefaultRemoteFolder : folder;
    const QString key = settings.value(QStringLiteral("Update/PublicKey")).trimmed();
    // A key that is set but unreadable verifies nothing rather than falling back.
    m_publicKey = key.isEmpty() ? builtInPublicKey() : parsePublicKey(key);
}

QByteArray UpdateCheck::parsePublicKey(const QString& text)
{
    // Every character must be a hex digit: QByteArray::fromHex() skips anything else, and a key with a
    // stray character would otherwise read as some other key.
    const QString hex = text.trimmed();
    if (hex.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return {};
    for (QChar c : hex) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return {};
    }
    return QByteArray::fromHex(hex.toLatin1());
}

QByteArray UpdateCheck::builtInPublicKey()
{
    return parsePublicKey(QStringLiteral(VD_UPDATE_PUBLIC_KEY));
}

QString UpdateCheck::failureText(int number, const QString& description)
{
    QString text = u' ' + QString::number(number) + QStringLiteral(" - ") + description;
    if (number == Transfer::CannotConnect)
        text += u'\r' + ConnectionHint;
    return text;
}

QString UpdateCheck::firstLine(const QByteArray& content)
{
    qsizetype end = content.size();
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == '\r' || content[i] == '\n') {
            end = i;
            break;
        }
    }
    return Windows1254::decode(content.left(end));
}

QByteArray UpdateCheck::instructions(const DataFolder& folder, const QString& programFile)
{
    const QString text = QDir::toNativeSeparators(folder.path(DownloadedRelease)) + QStringLiteral("\r\n")
        + QDir::toNativeSeparators(QFileInfo(programFile).absoluteFilePath()) + QStringLiteral("\r\n");
    bool ok = false;
    const QByteArray bytes = Windows1254::encode(text, &ok);
    return ok ? bytes : QByteArray();
}

bool UpdateCheck::installedByPackage(const QString& file, const QString& packageRecord)
{
    QFile record(packageRecord);
    if (!record.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    while (!record.atEnd()) {
        const QString line = QString::fromUtf8(record.readLine()).trimmed();
        if (line == path || (!canonical.isEmpty() && line == canonical))
            return true;
    }
    return false;
}

bool UpdateCheck::canReplace(const QString& programFile)
{
    const QFileInfo file(programFile);
    if (!file.isFile())
        return false;
#ifdef Q_OS_UNIX
    // The rights of the effective user, the one the updater runs as; root passes these checks.
    const auto allowed = [](const QString& path, int mode) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
    };
    const QString folder = file.absolutePath();
    if (!allowed(file.absoluteFilePath(), W_OK) || !allowed(folder, W_OK | X_OK))
        return false;
    // In a folder with the sticky bit only the file's owner (or root) may rename over it.
    struct stat folderStat { };
    struct stat fileStat { };
    if (::stat(QFile::encodeName(folder).constData(), &folderStat) != 0
        || ::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &fileStat) != 0)
        return false;
    if ((folderStat.st_mode & S_ISVTX) && ::geteuid() != 0 && fileStat.st_uid != ::geteuid())
        return false;
#else
    if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
        return false;
#endif
    // A file of an installed package is the package manager's, whoever could write it.
    return !installedByPackage(file.absoluteFilePath());
}

UpdateCheck::Verification UpdateCheck::verification(
    const QString& file, const QString& signatureFile, const QByteArray& publicKey)
{
    if (sodium_init() < 0 || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return Verification::NoKey;
    QFile release(file);
    if (!release.open(QIODevice::ReadOnly) || release.size() <= 0)
        return Verification::NoRelease;
    QFile sig(signatureFile);
    if (!sig.open(QIODevice::ReadOnly))
        return Verification::NoSignature;
    const QByteArray signature = sig.read(crypto_sign_BYTES + 1);
    if (signature.size() != crypto_sign_BYTES)
        return Verification::NoSignature;
    const qint64 size = release.size();
    const uchar* data = release.map(0, size);
    QByteArray content;
    if (!data) {
        content = release.readAll();
        if (content.size() != size)
            return Verification::NoRelease;
        data = reinterpret_cast<const uchar*>(content.constData());
    }
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), data,
               static_cast<unsigned long long>(size), reinterpret_cast<const unsigned char*>(publicKey.constData()))
            == 0
        ? Verification::Genuine
        : Verification::WrongKey;
}

namespace {
QString tooLarge(qint64 size)
{
    return QStringLiteral("Sunucudaki sürüm dosyası (%1) çok büyük: %2 bayt, en çok %3 bayt olabilir.")
        .arg(UpdateCheck::VersionFile)
        .arg(size)
        .arg(UpdateCheck::MaxVersionFileBytes);
}
} // namespace

QString UpdateCheck::versionFileFault(const QByteArray& content)
{
    if (content.size() > MaxVersionFileBytes)
        return tooLarge(content.size());
    const QString text = Windows1254::decode(content);
    for (QChar c : text) {
        const bool lineBreakOrTab = c == u'\r' || c == u'\n' || c == u'\t';
        if ((c.category() == QChar::Other_Control && !lineBreakOrTab) || c == QChar::ReplacementCharacter)
            return QStringLiteral("Sunucudaki sürüm dosyası (%1) metin değil.").arg(VersionFile);
    }
    const QString line = firstLine(content);
    if (line.trimmed().isEmpty())
        return QStringLiteral("Sunucudaki sürüm dosyasının (%1) ilk satırı boş.").arg(VersionFile);
    if (line.size() > MaxVersionLineChars)
        return QStringLiteral("Sunucudaki sürüm dosyasının (%1) ilk satırı çok uzun.").arg(VersionFile);
    return {};
}

bool UpdateCheck::request(const QString& command)
{
    // The window's events (the scheduler's tick among them) run while the request does; nothing spins.
    QEventLoop loop;
    QObject::connect(&m_transfer, &Transfer::finished, &loop, &QEventLoop::quit);
    m_transfer.execute(command);
    if (!m_transfer.isReady())
        loop.exec();
    // Not ready here only when the application is quitting under us.
    return m_transfer.isReady();
}

// The pointer goes back to normal after the message, when the check's BusyPointer ends.
UpdateCheck::Result UpdateCheck::fail(int number, const QString& description)
{
    m_ui.showMessage(failureText(number, description), ProgramTitle);
    return Result::Failed;
}

bool UpdateCheck::removeLeftover(const QString& path)
{
    QFile f(path);
    return !f.exists() || f.remove();
}

UpdateCheck::Result UpdateCheck::run()
{
    if (m_running)
        return Result::Busy;
    m_running = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { m_running };

    // Before anything is fetched: where this user cannot replace the program file, only the version is told.
    const bool replaceable = canReplace(m_program);

    // 1. What an earlier check left behind. A file that is not there is no failure.
    for (const QString& name : { VersionFile, DownloadedRelease, DownloadedSignature }) {
        if (!removeLeftover(local(name)))
            return fail(
                FileAccessError, QStringLiteral("Dosya silinemedi: %1").arg(QDir::toNativeSeparators(local(name))));
    }

    // 2.
    BusyPointer pointer(m_ui);

    // 3. The first request opens the connection; its failure is the one the operator is told about.
    if (!request(u' ' + QStringLiteral("CD ") + m_remoteFolder))
        return Result::Failed;
    if (!m_transfer.lastOutcome().ok()) {
        return fail(m_transfer.lastOutcome().error, m_transfer.lastOutcome().description);
    }

    // 4. The outcome of a download is not examined: a failed one leaves no file, which the next step notices.
    if (!request(QStringLiteral("GET ") + VersionFile + u' ' + local(VersionFile)))
        return Result::Failed;

    // 5.
    QFile versionFile(local(VersionFile));
    if (!versionFile.open(QIODevice::ReadOnly)) {
        return fail(BadFile, QStringLiteral("Sürüm dosyası okunamadı: %1").arg(VersionFile));
    }
    // Only its first line counts, but the whole of it must look like a version file before anything of
    // it is shown; what does not is not kept either.
    const qint64 size = versionFile.size();
    const QByteArray content = versionFile.read(MaxVersionFileBytes + 1);
    versionFile.close();
    if (size > MaxVersionFileBytes) {
        QFile::remove(local(VersionFile));
        return fail(NotAVersionFile, tooLarge(size));
    }
    if (content.isEmpty()) {
        QFile::remove(local(VersionFile));
        return fail(PastEndOfFile, QStringLiteral("Sürüm dosyası boş: %1").arg(VersionFile));
    }
    if (const QString fault = versionFileFault(content); !fault.isEmpty()) {
        QFile::remove(local(VersionFile));
        return fail(NotAVersionFile, fault);
    }
    const QString offered = firstLine(content);

    // 6. Exactly the same text, letter case and blanks included.
    if (offered == m_version) {
        m_ui.showMessage(CurrentMessage, ProgramTitle);
        if (replaceable)
            return Result::AlreadyCurrent;
        m_ui.showMessage(SystemManagedMessage, ProgramTitle);
        return Result::SystemManaged;
    }
    if (!replaceable) {
        m_ui.showMessage(
            QStringLiteral("Mevcut ") + m_version + u'\r' + QStringLiteral("Yeni Sürüm ") + offered, ProgramTitle);
        m_ui.showMessage(SystemManagedMessage, ProgramTitle);
        return Result::SystemManaged;
    }

    // 7. Any difference counts, newer or older.
    const QString question = QStringLiteral("Mevcut ") + m_version + u'\r' + QStringLiteral("İndirilecek ") + offered
        + u'\r' + QStringLiteral("Eminmisiniz ..");
    if (!m_ui.askYesNo(question, ProgramTitle))
        return Result::Declined;

    // 8. The release and its detached signature, from the same server folder.
    if (!request(QStringLiteral("GET ") + ReleaseFile + u' ' + local(DownloadedRelease)))
        return Result::Failed;
    if (!request(QStringLiteral("GET ") + SignatureFile + u' ' + local(DownloadedSignature)))
        return Result::Failed;

    // 9. Only a release signed by the maker is handed to the updater.
    const Verification verified = verification(local(DownloadedRelease), local(DownloadedSignature), m_publicKey);
    QFile::remove(local(DownloadedSignature));
    if (verified != Verification::Genuine) {
        QFile::remove(local(DownloadedRelease));
        pointer.release();
        const QString reason = verified == Verification::NoKey ? NoKeyReason
            : verified == Verification::NoRelease              ? NoReleaseReason
            : verified == Verification::NoSignature            ? NoSignatureReason
                                                               : WrongKeyReason;
        m_ui.showMessage(NotVerifiedMessage + u'\r' + reason, ProgramTitle);
        return Result::NotVerified;
    }

    // 10., 11.
    pointer.release();
    m_ui.showMessage(DownloadedMessage, DownloadedTitle);

    // 12. C.INI anew, replaced in one step so the updater never reads half of it.
    const QByteArray ini = instructions(m_folder, m_program);
    QString reason;
    if (ini.isEmpty() || !writeFileAtomically(local(InstructionsFile), ini, &reason))
        return fail(FileAccessError,
            QStringLiteral("Dosya yazılamadı: %1").arg(QDir::toNativeSeparators(local(InstructionsFile)))
                + (reason.isEmpty() ? QString() : QStringLiteral("\nNeden: %1").arg(reason)));

    // 13. The updater waits for this process to end before it touches the program file.
    const QString updater = local(UpdaterProgram);
    const QStringList arguments { QStringLiteral("--pid"), QString::number(QCoreApplication::applicationPid()),
        QDir::toNativeSeparators(local(InstructionsFile)) };
    if (!QFileInfo(updater).isFile() || !m_shell.runDetached(updater, arguments))
        return fail(CannotStart,
            QStringLiteral("Güncelleme programı başlatılamadı: %1").arg(QDir::toNativeSeparators(updater)));

    // 14.
    m_ui.endProgram();
    return Result::UpdaterStarted;
}

} // namespace vd
