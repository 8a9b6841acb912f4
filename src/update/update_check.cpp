#include "update/update_check.h"

#include "core/atomic_file.h"
#include "core/installation_settings.h"
#include "core/windows1254.h"
#include "os/os_shell.h"
#include "update/private_folder.h"
#include "update/release_manifest.h"
#include "update/transfer.h"
#include "update/update_ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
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
constexpr int DiskFull = 61;
// Room left on the disk beyond the release itself.
constexpr qint64 DiskMargin = 16 * 1024 * 1024;

constexpr int NotAVersionFile = 321;

} // namespace

// Restores the normal pointer however the check ends.
class UpdateCheck::BusyPointer {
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

UpdateCheck::UpdateCheck(const DataFolder& folder, Transfer& transfer, OsShell& shell, UpdateUi& ui,
    const QString& versionText, qint64 releaseNumber)
    : m_folder(folder)
    , m_transfer(transfer)
    , m_shell(shell)
    , m_ui(ui)
    , m_version(versionText)
    , m_program(QCoreApplication::applicationFilePath())
    , m_publicKey(builtInPublicKey())
    , m_release(releaseNumber)
{
}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::setTimeouts(int releaseSeconds, int versionSeconds)
{
    m_releaseTimeout = releaseSeconds > 0 ? releaseSeconds : DefaultReleaseTimeoutSeconds;
    m_versionTimeout = versionSeconds > 0 ? versionSeconds : DefaultVersionTimeoutSeconds;
}

void UpdateCheck::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_transfer.cancel();
}

void UpdateCheck::configure(const InstallationSettings& settings)
{
    const QString folder = settings.value(QStringLiteral("Update/Folder")).trimmed();
    m_remoteFolder = folder.isEmpty() ? DefaultRemoteFolder : folder;
    const QString key = settings.value(QStringLiteral("Update/PublicKey")).trimmed();
    // A key that is set but unreadable verifies nothing rather than falling back.
    m_publicKey = key.isEmpty() ? builtInPublicKey() : parsePublicKey(key);
    setTimeouts(settings.value(QStringLiteral("Update/TimeoutSeconds")).trimmed().toInt(),
        settings.value(QStringLiteral("Update/VersionTimeoutSeconds")).trimmed().toInt());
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

UpdateCheck::Replaceable UpdateCheck::replaceability(const QString& programFile, const QString& packageRecord)
{
    const QFileInfo file(programFile);
    const QString folder = file.absolutePath();
    // A file of an installed package is the package manager's, whoever could write it.
    if (installedByPackage(file.absoluteFilePath(), packageRecord))
        return Replaceable::PackageOwned;
    if (!file.isFile())
        return Replaceable::FileNotWritable;
#ifdef Q_OS_UNIX
    // The rights of the effective user, the one the updater runs as; root passes these checks.
    const auto allowed = [](const QString& path, int mode) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
    };
    if (!allowed(folder, W_OK | X_OK))
        return Replaceable::FolderNotWritable;
    if (!allowed(file.absoluteFilePath(), W_OK))
        return Replaceable::FileNotWritable;
    // In a folder with the sticky bit only the file's owner (or root) may rename over it.
    struct stat folderStat { };
    struct stat fileStat { };
    if (::stat(QFile::encodeName(folder).constData(), &folderStat) != 0
        || ::stat(QFile::encodeName(file.absoluteFilePath()).constData(), &fileStat) != 0)
        return Replaceable::FileNotWritable;
    if ((folderStat.st_mode & S_ISVTX) && ::geteuid() != 0 && fileStat.st_uid != ::geteuid())
        return Replaceable::FileNotWritable;
#else
    if (!QFileInfo(folder).isWritable())
        return Replaceable::FolderNotWritable;
    if (!file.isWritable())
        return Replaceable::FileNotWritable;
#endif
    return Replaceable::Yes;
}

namespace {
// `size` < 0: the server did not tell it; the transfer stopped at the limit.
QString tooLarge(qint64 size)
{
    if (size < 0)
        return QStringLiteral("Sunucudaki sürüm dosyası (%1) çok büyük: en çok %2 bayt olabilir; aktarım durduruldu.")
            .arg(UpdateCheck::VersionFile)
            .arg(UpdateCheck::MaxVersionFileBytes);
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
    return m_transfer.isReady() && !m_cancelled;
}

UpdateCheck::Result UpdateCheck::stopped()
{
    if (!m_cancelled)
        return Result::Failed;
    m_ui.showMessage(CancelledMessage, ProgramTitle);
    return Result::Cancelled;
}

UpdateCheck::Result UpdateCheck::notVerified(const QString& reason)
{
    if (m_pointer)
        m_pointer->release();
    m_ui.showMessage(NotVerifiedMessage + u'\r' + reason, ProgramTitle);
    return Result::NotVerified;
}

std::optional<UpdateCheck::Result> UpdateCheck::causeOfFailure()
{
    const Transfer::Outcome outcome = m_transfer.lastOutcome();
    switch (outcome.cause) {
    case Transfer::Cause::None:
        return std::nullopt;
    case Transfer::Cause::Cancelled:
        m_cancelled = true;
        return stopped();
    case Transfer::Cause::TooBig:
    case Transfer::Cause::TooSlow:
    case Transfer::Cause::DiskFull:
        break;
    }
    return fail(outcome.error, outcome.description);
}

// The pointer goes back to normal after the message, when the check's BusyPointer ends.
UpdateCheck::Result UpdateCheck::fail(int number, const QString& description)
{
    m_ui.showMessage(failureText(number, description), ProgramTitle);
    return Result::Failed;
}

bool UpdateCheck::removeLeftover(const QString& path)
{
    // A link is removed itself (a dangling one too), never what it points to.
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || QFile::remove(path);
}

UpdateCheck::Result UpdateCheck::run()
{
    if (m_running)
        return Result::Busy;
    m_running = true;
    m_cancelled = false;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset { m_running };
    PrivateFolder work(local(WorkFolder));
    const Result result = runSteps(work);
    // Nothing of this check stays in the private folder: what was verified has been moved out of it.
    work.clear();
    m_transfer.setLimits({});
    return result;
}

UpdateCheck::Result UpdateCheck::runSteps(PrivateFolder& work)
{
    // Before anything is fetched: where this user cannot replace the program file, only the version is told.
    const Replaceable replaceable = replaceability(m_program, m_packageRecord);

    // What an earlier check left behind (a link is removed as a link). A file that is not there is no failure.
    for (const QString& name : { VersionFile, DownloadedRelease, DownloadedSignature }) {
        if (!removeLeftover(local(name)))
            return fail(
                FileAccessError, QStringLiteral("Dosya silinemedi: %1").arg(QDir::toNativeSeparators(local(name))));
    }
    QString reason;
    if (!work.prepare(&reason) || !work.clear())
        return fail(FileAccessError,
            reason.isEmpty() ? QStringLiteral("Güncelleme klasörü temizlenemedi: %1").arg(work.path()) : reason);

    // 2.
    BusyPointer pointer(m_ui);
    m_pointer = &pointer;
    struct Forget {
        BusyPointer*& pointer;
        ~Forget() { pointer = nullptr; }
    } forget { m_pointer };

    // The first request opens the connection; its failure is the one the operator is told about.
    m_transfer.setLimits({ 0, m_versionTimeout });
    if (!request(u' ' + QStringLiteral("CD ") + m_remoteFolder))
        return stopped();
    if (!m_transfer.lastOutcome().ok()) {
        if (auto r = causeOfFailure())
            return *r;
        return fail(m_transfer.lastOutcome().error, m_transfer.lastOutcome().description);
    }

    // Into the private folder, bounded. A failure with a cause of its own is told; any other leaves no
    // file, which the next step notices.
    m_transfer.setLimits({ MaxVersionFileBytes, m_versionTimeout });
    if (!request(QStringLiteral("GET ") + VersionFile + u' ' + work.filePath(VersionFile)))
        return stopped();
    if (const Transfer::Outcome got = m_transfer.lastOutcome(); got.cause == Transfer::Cause::TooBig)
        return fail(NotAVersionFile, tooLarge(got.remoteSize > MaxVersionFileBytes ? got.remoteSize : -1));
    if (auto r = causeOfFailure())
        return *r;

    // 5.
    QByteArray content;
    if (!work.read(VersionFile, MaxVersionFileBytes, content))
        return fail(BadFile, QStringLiteral("Sürüm dosyası okunamadı: %1").arg(VersionFile));
    // Only its first line counts, but the whole of it must look like a version file before anything of
    // it is shown; what does not is not kept either.
    if (content.size() > MaxVersionFileBytes)
        return fail(NotAVersionFile, tooLarge(content.size()));
    if (content.isEmpty())
        return fail(PastEndOfFile, QStringLiteral("Sürüm dosyası boş: %1").arg(VersionFile));
    if (const QString fault = versionFileFault(content); !fault.isEmpty())
        return fail(NotAVersionFile, fault);
    // The checked copy stays in the data folder until the next check, as it always has.
    if (!work.moveTo(VersionFile, local(VersionFile), &reason))
        return fail(FileAccessError, reason);
    const QString offered = firstLine(content);

    // Exactly the same text, letter case and blanks included.
    const QString rightsMessage = replaceable == Replaceable::PackageOwned ? SystemManagedMessage
        : replaceable == Replaceable::FolderNotWritable
        ? FolderRightsMessage.arg(QDir::toNativeSeparators(QFileInfo(m_program).absolutePath()))
        : FileRightsMessage.arg(QDir::toNativeSeparators(QFileInfo(m_program).absoluteFilePath()));
    const Result notReplaceable
        = replaceable == Replaceable::PackageOwned ? Result::SystemManaged : Result::NotPermitted;
    if (offered == m_version) {
        m_ui.showMessage(CurrentMessage, ProgramTitle);
        if (replaceable == Replaceable::Yes)
            return Result::AlreadyCurrent;
        m_ui.showMessage(rightsMessage, ProgramTitle);
        return notReplaceable;
    }
    if (replaceable != Replaceable::Yes) {
        m_ui.showMessage(
            QStringLiteral("Mevcut ") + m_version + u'\r' + QStringLiteral("Yeni Sürüm ") + offered, ProgramTitle);
        m_ui.showMessage(rightsMessage, ProgramTitle);
        return notReplaceable;
    }

    // The signed manifest decides: the maker's, about the release file, and newer than this build. An older
    // or equal release goes no further than here, whatever the version file says.
    if (m_publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return notVerified(NoKeyReason);
    m_transfer.setLimits({ ReleaseManifest::MaxBytes, m_versionTimeout });
    if (!request(QStringLiteral("GET ") + ManifestFile + u' ' + work.filePath(ManifestFile)))
        return stopped();
    if (auto r = causeOfFailure())
        return *r;
    QByteArray manifestText;
    if (!work.read(ManifestFile, ReleaseManifest::MaxBytes, manifestText))
        return notVerified(NoManifestReason);
    work.remove(ManifestFile);
    ReleaseManifest manifest;
    switch (ReleaseManifest::read(manifestText, m_publicKey, manifest)) {
    case ReleaseManifest::Check::Good:
        break;
    case ReleaseManifest::Check::NoKey:
        return notVerified(NoKeyReason);
    case ReleaseManifest::Check::BadSignature:
        return notVerified(WrongKeyReason);
    case ReleaseManifest::Check::Malformed:
        return notVerified(BadManifestReason);
    }
    if (manifest.fileName != ReleaseFile)
        return notVerified(BadManifestReason);
    if (manifest.releaseNumber <= m_release) {
        pointer.release();
        m_ui.showMessage(NotNewerMessage, ProgramTitle);
        return Result::NotNewer;
    }

    // The version file's text is what the operator is asked about.
    const QString question = QStringLiteral("Mevcut ") + m_version + u'\r' + QStringLiteral("İndirilecek ") + offered
        + u'\r' + QStringLiteral("Eminmisiniz ..");
    if (!m_ui.askYesNo(question, ProgramTitle))
        return Result::Declined;

    // Room for it first; then no more bytes than the manifest names, in no more than the time allowed.
    // The leftovers are removed again: a link planted while the question was open goes as a link.
    for (const QString& name : { DownloadedRelease }) {
        if (!removeLeftover(local(name)))
            return fail(
                FileAccessError, QStringLiteral("Dosya silinemedi: %1").arg(QDir::toNativeSeparators(local(name))));
    }
    if (!work.prepare(&reason))
        return fail(FileAccessError, reason);
    const QStorageInfo disk(work.path());
    if (disk.isValid() && disk.bytesAvailable() >= 0 && disk.bytesAvailable() < manifest.size + DiskMargin)
        return fail(DiskFull,
            QStringLiteral("Diskte yeterli boş yer yok: yeni sürüm için %1 MB gerekiyor, %2 klasöründe %3 MB boş.")
                .arg((manifest.size + DiskMargin + 1024 * 1024 - 1) / (1024 * 1024))
                .arg(QDir::toNativeSeparators(m_folder.root()))
                .arg(disk.bytesAvailable() / (1024 * 1024)));
    m_transfer.setLimits({ manifest.size, m_releaseTimeout });
    if (!request(QStringLiteral("GET ") + ReleaseFile + u' ' + work.filePath(DownloadedRelease)))
        return stopped();
    if (auto r = causeOfFailure())
        return *r;

    // Only the release the manifest describes is handed to the updater.
    if (!work.unchanged())
        return notVerified(NoReleaseReason);
    switch (manifest.checkFile(work.filePath(DownloadedRelease))) {
    case ReleaseManifest::FileCheck::Matches:
        break;
    case ReleaseManifest::FileCheck::Missing:
        return notVerified(NoReleaseReason);
    case ReleaseManifest::FileCheck::WrongSize:
    case ReleaseManifest::FileCheck::WrongDigest:
        return notVerified(MismatchReason);
    }
    if (!work.moveTo(DownloadedRelease, local(DownloadedRelease), &reason))
        return fail(FileAccessError, reason);

    // 10., 11.
    pointer.release();
    m_ui.showMessage(DownloadedMessage, DownloadedTitle);

    // C.INI anew, made in the private folder and renamed into place in one step, so the updater never
    // reads half of it and no link in the data folder is written through.
    const QByteArray ini = instructions(m_folder, m_program);
    if (ini.isEmpty() || !work.writeNew(InstructionsFile, ini, &reason)
        || !work.moveTo(InstructionsFile, local(InstructionsFile), &reason))
        return fail(FileAccessError,
            QStringLiteral("Dosya yazılamadı: %1").arg(QDir::toNativeSeparators(local(InstructionsFile)))
                + (reason.isEmpty() ? QString() : QStringLiteral("\nNeden: %1").arg(reason)));

    // The updater waits for this process to end before it touches the program file.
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
