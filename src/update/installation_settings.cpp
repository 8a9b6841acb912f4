/*
 * Reads and writes installation values in one INI file through QSettings. The object keeps the
 * file's path and opens the settings anew for each call; the specific getters go through value()
 * and add their own fallbacks. writeDefaults() fills a file that does not exist yet.
 */
#include "update/installation_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace vd {

InstallationSettings::InstallationSettings(const QString& iniFile)
    : m_file(iniFile)
{
}

QString InstallationSettings::value(const QString& key, const QString& fallback) const
{
    QSettings s(m_file, QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

void InstallationSettings::setValue(const QString& key, const QString& value)
{
    {
        QSettings s(m_file, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    // Comes after the block, when the file has been written. It can hold the update password, so
    // access is for the owner alone.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString InstallationSettings::shutdownCommand() const
{
    return value(QStringLiteral("System/ShutdownCommand"), QStringLiteral("systemctl poweroff"));
}

QString InstallationSettings::serialDevice(int portNumber) const
{
#ifdef Q_OS_WIN
    const QString fallback = QStringLiteral("COM%1").arg(portNumber);
#else
    // Port numbers count from 1 but the ttyS devices from 0, so port 1 falls back to /dev/ttyS0.
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
    return value(QStringLiteral("Serial/Com%1").arg(portNumber), fallback);
}

QString InstallationSettings::autostartFolder() const
{
    return value(QStringLiteral("System/AutostartFolder")).trimmed();
}

bool InstallationSettings::writeDefaults(const QString& iniFile)
{
    // An existing file counts as success and is left as it is, its permissions included.
    if (QFileInfo::exists(iniFile))
        return true;
    {
        QSettings s(iniFile, QSettings::IniFormat);
        s.setValue(QStringLiteral("System/ShutdownCommand"), QStringLiteral("systemctl poweroff"));
        // Empty: the user's own autostart folder. A shared PC may name the all-users one, /etc/xdg/autostart.
        s.setValue(QStringLiteral("System/AutostartFolder"), QString());
        for (int i = 1; i <= 4; ++i)
            s.setValue(QStringLiteral("Serial/Com%1").arg(i), QStringLiteral("/dev/ttyS%1").arg(i - 1));
        // The maker's update server; filled in by whoever installs the program.
        s.setValue(QStringLiteral("Update/Host"), QString());
        s.setValue(QStringLiteral("Update/Port"), QStringLiteral("21"));
        s.setValue(QStringLiteral("Update/User"), QString());
        s.setValue(QStringLiteral("Update/Password"), QString());
        // The maker's two web sites shown in the status band; a link without an address stays hidden.
        for (int i = 1; i <= 2; ++i) {
            s.setValue(QStringLiteral("WebLinks/Caption%1").arg(i), QString());
            s.setValue(QStringLiteral("WebLinks/Address%1").arg(i), QString());
        }
        // Writes the values now, so that status() can tell whether the file could be written.
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    return QFile::setPermissions(iniFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vd
