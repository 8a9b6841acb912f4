/*
 * Turns the remote view's settings into typed values and back, with InstallationSettings as the
 * only store: nothing is cached here, so each getter asks it again. The setters check their input
 * first and then pass on the store's own result and reason.
 */
#include "remote/remote_settings.h"

#include "core/installation_settings.h"
#include "remote/password_hash.h"

namespace vd {

namespace {
const QString EnabledKey = QStringLiteral("Remote/Enabled");
const QString PortKey = QStringLiteral("Remote/Port");
const QString CertKey = QStringLiteral("Remote/CertFile");
const QString KeyKey = QStringLiteral("Remote/KeyFile");
const QString AdminKey = QStringLiteral("Remote/AdminHash");
const QString ViewerKey = QStringLiteral("Remote/ViewerHash");
} // namespace

RemoteSettings::RemoteSettings(InstallationSettings& installation)
    : m_installation(installation)
{
}

bool RemoteSettings::enabled() const
{
    // Exactly "1" means on; every other text counts as off.
    return m_installation.value(EnabledKey) == QLatin1String("1");
}

bool RemoteSettings::setEnabled(bool on, QString* reason)
{
    return m_installation.setValue(EnabledKey, on ? QStringLiteral("1") : QStringLiteral("0"), reason);
}

int RemoteSettings::port() const
{
    bool ok = false;
    const int p = m_installation.value(PortKey).toInt(&ok);
    // Text that is no number clears ok, and "70000" parses but is out of range; both give
    // DefaultPort.
    return ok && p > 0 && p < 65536 ? p : DefaultPort;
}

bool RemoteSettings::setPort(int port, QString* reason)
{
    if (port <= 0 || port > 65535) {
        if (reason)
            *reason = QStringLiteral("Port 1 ile 65535 arasında olmalı.");
        return false;
    }
    return m_installation.setValue(PortKey, QString::number(port), reason);
}

QString RemoteSettings::certFile() const
{
    return m_installation.value(CertKey);
}

QString RemoteSettings::keyFile() const
{
    return m_installation.value(KeyKey);
}

QByteArray RemoteSettings::adminHash() const
{
    return m_installation.value(AdminKey).toLatin1();
}

QByteArray RemoteSettings::viewerHash() const
{
    return m_installation.value(ViewerKey).toLatin1();
}

// The length is checked first, so a short pair that also differs is reported as too short.
// setPassword repeats the length check but cannot know about the second entry.
QString RemoteSettings::checkNewPassword(const QString& password, const QString& again)
{
    if (password.size() < MinimumPasswordLength)
        return QStringLiteral("Parola en az %1 karakter olmalı.").arg(MinimumPasswordLength);
    if (password != again)
        return QStringLiteral("İki parola aynı değil.");
    return {};
}

bool RemoteSettings::setPassword(const QString& account, const QString& password, QString* reason)
{
    // An account name other than these two leaves the key empty, which is refused below.
    const QString key = account == AdminAccount ? AdminKey : account == ViewerAccount ? ViewerKey : QString();
    if (key.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("Bilinmeyen hesap.");
        return false;
    }
    // Must come before the length check, which would refuse the empty password that removes this
    // account. An empty password for the other account falls through and is refused as too short.
    if (password.isEmpty() && account == ViewerAccount)
        return m_installation.setValue(key, QString(), reason);
    if (password.size() < MinimumPasswordLength) {
        if (reason)
            *reason = QStringLiteral("Parola en az %1 karakter olmalı.").arg(MinimumPasswordLength);
        return false;
    }
    const QByteArray hash = password_hash::make(password);
    // An empty hash is not stored, since it would read back as an account without a password.
    if (hash.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("Parola saklanamadı (bellek yetersiz).");
        return false;
    }
    return m_installation.setValue(key, QString::fromLatin1(hash), reason);
}

} // namespace vd
