#pragma once

#include "core/data_folder.h"

#include <QByteArray>
#include <QString>

namespace vd {

class Transfer;
class OsShell;
class UpdateUi;
class InstallationSettings;

// "Yeni Sürüm varmı?": asks the update server for its version file and, when the operator agrees, downloads
// the release with its detached Ed25519 signature, verifies it against the maker's public key, writes C.INI
// and hands over to the updater GUNCEL.EXE, which puts the release in place after the program has ended.
class UpdateCheck {
public:
    enum class Result {
        AlreadyCurrent,
        Declined,
        Failed, // a message with the failure's number was shown
        NotVerified, // the download was missing or not genuine and was deleted
        UpdaterStarted, // the program was told to end
        Busy, // a check was already running
        SystemManaged, // this user cannot replace the program file: the version was told, nothing downloaded
    };

    static inline const QString ProgramTitle = QStringLiteral("VenrokDorvanta");
    static inline const QString DefaultRemoteFolder = QStringLiteral("/public_html/upload/dosyalar");
    static inline const QString VersionFile = QStringLiteral("Guncel_zil.ini");
    static inline const QString ReleaseFile = QStringLiteral("VenrokDorvanta.exe");
    static inline const QString SignatureFile = QStringLiteral("VenrokDorvanta.exe.sig");
    static inline const QString DownloadedRelease = QStringLiteral("Y_VenrokDorvanta.exe");
    static inline const QString DownloadedSignature = QStringLiteral("Y_VenrokDorvanta.exe.sig");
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
    static inline const QString NoSignatureReason
        = QStringLiteral("Sürümün imza dosyası (VenrokDorvanta.exe.sig) indirilemedi veya bozuk.");
    static inline const QString WrongKeyReason = QStringLiteral(
        "Sürüm, bu kurulumun güvendiği anahtarla imzalanmamış (başka bir anahtarla imzalanmış veya değiştirilmiş).");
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

    UpdateCheck(const DataFolder& folder, Transfer& transfer, OsShell& shell, UpdateUi& ui,
        const QString& versionText = QStringLiteral(VD_VERSION_TEXT));

    void setRemoteFolder(const QString& folder) { m_remoteFolder = folder; }
    // The program file the release replaces; the running program's own file unless set.
    void setProgramFile(const QString& path) { m_program = path; }
    void setPublicKey(const QByteArray& key) { m_publicKey = key; } // 32 bytes; anything else verifies nothing
    // The folder and the key from [Update] Folder / PublicKey (hex) of the installation, else the built-in ones.
    void configure(const InstallationSettings& settings);

    Result run();

    // The maker's public key built into this program.
    static QByteArray builtInPublicKey();
    // A public key written as exactly 64 hex digits (blanks around allowed); empty for anything else.
    static QByteArray parsePublicKey(const QString& text);

    enum class Verification { Genuine, NoRelease, NoSignature, WrongKey, NoKey };
    static Verification verification(const QString& file, const QString& signatureFile, const QByteArray& publicKey);
    static bool verify(const QString& file, const QString& signatureFile, const QByteArray& publicKey)
    {
        return verification(file, signatureFile, publicKey) == Verification::Genuine;
    }
    // Why a version file's content is not shown, or empty when it is a version file: at most
    // MaxVersionFileBytes of Windows-1254 text (no control characters but tab and line ends) whose first
    // line is not blank and at most MaxVersionLineChars long.
    static QString versionFileFault(const QByteArray& content);
    // C.INI: the download in this data folder, then the program file it replaces; two CRLF lines in
    // Windows-1254, empty when a path cannot be written in it.
    static QByteArray instructions(const DataFolder& folder, const QString& programFile);
    // Whether this process may put a new file in place of `programFile`: the file and its folder are writable
    // by it, and the file is not one that the system's package manager installed.
    static bool canReplace(const QString& programFile);
    // Whether the package manager's record of this program's package lists `file`.
    static bool installedByPackage(const QString& file, const QString& packageRecord = PackageRecord);
    static inline const QString PackageRecord = QStringLiteral("/var/lib/dpkg/info/venrokdorvanta.list");
    // The first line of a version file, decoded from Windows-1254.
    static QString firstLine(const QByteArray& content);
    static QString failureText(int number, const QString& description);

private:
    bool request(const QString& command);
    Result fail(int number, const QString& description);
    bool removeLeftover(const QString& path);
    QString local(const QString& name) const { return m_folder.path(name); }

    DataFolder m_folder;
    Transfer& m_transfer;
    OsShell& m_shell;
    UpdateUi& m_ui;
    QString m_version;
    QString m_program;
    QString m_remoteFolder = DefaultRemoteFolder;
    QByteArray m_publicKey;
    bool m_running = false;
};

} // namespace vd
