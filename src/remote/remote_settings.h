#pragma once

#include <QByteArray>
#include <QString>

namespace vd {

class InstallationSettings;

// The web view's values of the installation, in the [Remote] group of VenrokDorvanta.ini (mode 0600):
// Enabled, Port (8443), CertFile and KeyFile (the school's own certificate; empty for the one the program
// makes), AdminHash and ViewerHash (libsodium password strings; a password is never stored in the clear).
class RemoteSettings {
public:
    static constexpr int DefaultPort = 8443;
    static constexpr int MinimumPasswordLength = 8;
    static inline const QString AdminAccount = QStringLiteral("yonetici");
    static inline const QString ViewerAccount = QStringLiteral("izleyici");

    explicit RemoteSettings(InstallationSettings& installation);

    bool enabled() const;
    bool setEnabled(bool on, QString* reason = nullptr);
    int port() const; // 1..65535, else the default
    bool setPort(int port, QString* reason = nullptr);
    QString certFile() const;
    QString keyFile() const;

    QByteArray adminHash() const;
    QByteArray viewerHash() const; // empty: no view-only account
    // The Turkish reason a new password is refused (too short, the two entries differ); empty when it is fine.
    static QString checkNewPassword(const QString& password, const QString& again);
    // Stores the password's hash for "yonetici" or "izleyici"; an empty password for "izleyici" removes
    // that account. False with a Turkish reason.
    bool setPassword(const QString& account, const QString& password, QString* reason = nullptr);

private:
    InstallationSettings& m_installation;
};

} // namespace vd
