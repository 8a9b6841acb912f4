#pragma once

#include "core/data_folder.h"

#include <QByteArray>
#include <QString>
#include <optional>

#ifndef VD_RELEASE_NUMBER
#error "VD_RELEASE_NUMBER (this build's release number) must be defined"
#endif

namespace vd {

class Transfer;
class OsShell;
class UpdateUi;
class InstallationSettings;
class PrivateFolder;
struct ReleaseManifest;

// "Yeni Sürüm varmı?": asks the update server for its version file and the release's signed manifest; when the
// manifest is the maker's and names a higher release number than this build's and the operator agrees, downloads
// the release, checks it against the manifest, writes C.INI and hands over to the updater GUNCEL.EXE, which puts
// the release in place after the program has ended. Every transfer is bounded in size and time and can be
// cancelled; every file is made new in the update's private folder and renamed into place once verified.
class UpdateCheck {
public:
    enum class Result {
        AlreadyCurrent,
        Declined,
        Failed, // a message with the failure's number was shown
        NotVerified, // the download was missing or not genuine and was deleted
        UpdaterStarted, // the program was told to end
        Busy, // a check was already running
        SystemManaged, // the package manager owns the program file: the version was told, nothing downloaded
        NotPermitted, // this user may not replace the program file: the version was told, nothing downloaded
        NotNewer, // the signed manifest names this release or an older one: refused, nothing more downloaded
        Cancelled, // the operator cancelled; what had arrived was deleted
    };

    // Whether this process may put a new file in place of the program file, and if not, why.
    enum class Replaceable { Yes, PackageOwned, FolderNotWritable, FileNotWritable };

    static inline const QString ProgramTitle = QStringLiteral("VenrokDorvanta");
    static inline const QString DefaultRemoteFolder = QStringLiteral("/public_html/upload/dosyalar");
    static inline const QString VersionFile = QStringLiteral("Guncel_zil.ini");
    static inline const QString ReleaseFile = QStringLiteral("VenrokDorvanta.exe");
    static inline const QString ManifestFile = QStringLiteral("VenrokDorvanta.manifest");
    static inline const QString DownloadedRelease = QStringLiteral("Y_VenrokDorvanta.exe");
    // Left by releases that fetched a detached signature; removed with the other leftovers.
    static inline const QString DownloadedSignature = QStringLiteral("Y_VenrokDorvanta.exe.sig");
    // The update's own folder in the data folder (mode 0700), where every download is made.
    static inline const QString WorkFolder = QStringLiteral("Guncelleme");
    // This build's release number: a manifest must name a higher one.
    static constexpr qint64 BuildReleaseNumber = VD_RELEASE_NUMBER;
    static constexpr int DefaultReleaseTimeoutSeconds = 120;
    static constexpr int DefaultVersionTimeoutSeconds = 30;
    static inline const QString InstructionsFile = QStringLiteral("C.INI");
    static inline const QString UpdaterProgram = QStringLiteral("GUNCEL.EXE");

    static inline const QString CurrentMessage = QStringLiteral("Kullanmakta Olduğunuz Sürüm Zaten Güncel.");
    static inline const QString DownloadedMessage
        = QStringLiteral("Yeni Sürüm İndirildi.. Proğramı Yeniden Açınca Aktif Olacaktır .!");
    static inline const QString DownloadedTitle = QStringLiteral("İndirme Başaralı");
    static inline const QString NotVerifiedMessage
        = QStringLiteral("İndirilen dosya doğrulanamadı. Güncelleme yapılmadı.");
    // The second line of that message: why the release was refused.
    static inline const QString NoReleaseReason = QStringLiteral("Yeni sürüm sunucudan indirilemedi.");
    static inline const QString NoManifestReason
        = QStringLiteral("Sürüm bildirimi (VenrokDorvanta.manifest) sunucudan indirilemedi.");
    static inline const QString BadManifestReason = QStringLiteral(
        "Sürüm bildirimi (VenrokDorvanta.manifest) bozuk ya da VenrokDorvanta.exe dosyasını anlatmıyor.");
    static inline const QString WrongKeyReason = QStringLiteral(
        "Sürüm, bu kurulumun güvendiği anahtarla imzalanmamış (başka bir anahtarla imzalanmış veya değiştirilmiş).");
    static inline const QString MismatchReason = QStringLiteral(
        "İndirilen sürüm dosyası imzalı sürüm bildirimiyle uyuşmuyor (boyutu veya SHA-256 özeti farklı).");
    static inline const QString NotNewerMessage
        = QStringLiteral("Sunucudaki sürüm bu sürümden eski ya da aynı; güncelleme yapılmadı.");
    static inline const QString CancelledMessage
        = QStringLiteral("Güncelleme iptal edildi; indirilen dosyalar silindi.");
    static inline const QString NoKeyReason
        = QStringLiteral("Güncelleme anahtarı okunamadı (VenrokDorvanta.ini, [Update] PublicKey).");

    // The version file is a short text: larger files, or bytes that are no text, are not shown.
    static constexpr qint64 MaxVersionFileBytes = 4096;
    static constexpr int MaxVersionLineChars = 200;
    static inline const QString ConnectionHint
        = QStringLiteral("İnternet Bağlantısında ve Sunucuya Erişimde Sorun Oldu.");
    static inline const QString SystemManagedMessage
        = QStringLiteral("Bu program sistem tarafından kurulmuştur; yeni sürümleri sistemin yazılım güncellemeleri "
                         "getirir. Hiçbir dosya indirilmedi.");
    // %1: the folder or the program file this user may not write.
    static inline const QString FolderRightsMessage
        = QStringLiteral("Bu kullanıcının %1 klasörüne yazma hakkı yok; program dosyası değiştirilemez. Güncellemeyi "
                         "bu klasöre yazabilen bir kullanıcı yapmalı. Hiçbir dosya indirilmedi.");
    static inline const QString FileRightsMessage
        = QStringLiteral("Bu kullanıcının %1 dosyasına yazma hakkı yok; program dosyası değiştirilemez. Güncellemeyi "
                         "bu dosyaya yazabilen bir kullanıcı yapmalı. Hiçbir dosya indirilmedi.");

    UpdateCheck(const DataFolder& folder, Transfer& transfer, OsShell& shell, UpdateUi& ui,
        const QString& versionText = QStringLiteral(VD_VERSION_TEXT), qint64 releaseNumber = BuildReleaseNumber);
    ~UpdateCheck();

    void setRemoteFolder(const QString& folder) { m_remoteFolder = folder; }
    // The program file the release replaces; the running program's own file unless set.
    void setProgramFile(const QString& path) { m_program = path; }
    void setPublicKey(const QByteArray& key) { m_publicKey = key; } // 32 bytes; anything else verifies nothing
    void setPackageRecord(const QString& file) { m_packageRecord = file; }
    // The folder and the key from [Update] Folder / PublicKey (hex) of the installation, else the built-in ones;
    // the time limits from [Update] TimeoutSeconds (the release) and VersionTimeoutSeconds (the version file and
    // the manifest).
    void configure(const InstallationSettings& settings);
    void setTimeouts(int releaseSeconds, int versionSeconds);
    int releaseTimeoutSeconds() const { return m_releaseTimeout; }
    int versionTimeoutSeconds() const { return m_versionTimeout; }

    Result run();
    bool isRunning() const { return m_running; }
    // Stops the running transfer at once; run() deletes what it received and returns Cancelled.
    void cancel();

    // The maker's public key built into this program.
    static QByteArray builtInPublicKey();
    // A public key written as exactly 64 hex digits (blanks around allowed); empty for anything else.
    static QByteArray parsePublicKey(const QString& text);

    // Why a version file's content is not shown, or empty when it is a version file: at most
    // MaxVersionFileBytes of Windows-1254 text (no control characters but tab and line ends) whose first
    // line is not blank and at most MaxVersionLineChars long.
    static QString versionFileFault(const QByteArray& content);
    // C.INI: the download in this data folder, then the program file it replaces; two CRLF lines in
    // Windows-1254, empty when a path cannot be written in it.
    static QByteArray instructions(const DataFolder& folder, const QString& programFile);
    // Whether this process may put a new file in place of `programFile`: the file and its folder are writable
    // by it, and the file is not one that the system's package manager installed.
    static Replaceable replaceability(const QString& programFile, const QString& packageRecord = PackageRecord);
    static bool canReplace(const QString& programFile) { return replaceability(programFile) == Replaceable::Yes; }
    // Whether the package manager's record of this program's package lists `file`.
    static bool installedByPackage(const QString& file, const QString& packageRecord = PackageRecord);
    static inline const QString PackageRecord = QStringLiteral("/var/lib/dpkg/info/venrokdorvanta.list");
    // The first line of a version file, decoded from Windows-1254.
    static QString firstLine(const QByteArray& content);
    static QString failureText(int number, const QString& description);

private:
    bool request(const QString& command);
    Result fail(int number, const QString& description);
    Result stopped(); // after a request that did not finish: cancelled, or the program is quitting
    Result notVerified(const QString& reason);
    // A failure of a download that has a cause of its own (too big, too slow, disk full, cancelled); Failed
    // with its message, Cancelled, or nothing for a failure that is left to the next step.
    std::optional<Result> causeOfFailure();
    Result runSteps(PrivateFolder& work);
    bool removeLeftover(const QString& path);
    QString local(const QString& name) const { return m_folder.path(name); }

    DataFolder m_folder;
    Transfer& m_transfer;
    OsShell& m_shell;
    UpdateUi& m_ui;
    QString m_version;
    QString m_program;
    QString m_remoteFolder = DefaultRemoteFolder;
    QString m_packageRecord = PackageRecord;
    QByteArray m_publicKey;
    qint64 m_release;
    int m_releaseTimeout = DefaultReleaseTimeoutSeconds;
    int m_versionTimeout = DefaultVersionTimeoutSeconds;
    bool m_running = false;
    bool m_cancelled = false;
    class BusyPointer;
    BusyPointer* m_pointer = nullptr; // the hourglass of the running check
};

} // namespace vd
