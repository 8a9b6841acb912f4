#include "core/installation_settings.h"

#include "core/write_problem.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <filesystem>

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

namespace {
// QSettings writes through a QSaveFile whose commit (Qt 6.4) does not look at the error of its last flush, so
// on a full disk it would rename a short file over the good one. The values are therefore written under a
// temporary name (created for the owner only, as the file holds the update password), read back and
// compared, and only then renamed into place.
bool writeIni(const QString& file, const QMap<QString, QString>& changes, QString* reason)
{
    QMap<QString, QVariant> values;
    if (QFileInfo::exists(file)) {
        const QSettings old(file, QSettings::IniFormat);
        for (const QString& key : old.allKeys())
            values.insert(key, old.value(key));
    }
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());

    const QString partial = file + QStringLiteral(".yaziliyor");
    auto fail = [&] {
        QFile::remove(partial);
        if (reason)
            *reason = writeFailureReason(WriteProblem::Other, file, QString());
        return false;
    };
    QFile::remove(partial);
    {
        QFile create(partial);
        if (!create.open(QIODevice::WriteOnly)
            || !create.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return fail();
    }
    {
        QSettings out(partial, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError)
            return fail();
    }
    {
        const QSettings back(partial, QSettings::IniFormat);
        if (back.status() != QSettings::NoError || back.allKeys().size() != values.size())
            return fail();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (back.value(it.key()).toString() != it.value().toString())
                return fail();
    }
    if (!QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail();
    // QSettings keeps each file's contents in a process-wide cache and reads it again only when the file's size
    // or modification time differ. Two writes within one tick of the kernel's coarse clock, of the same size
    // ("Automatic=0" then "=1"), would leave every reader in this process with the old values: the new file
    // is given a later time than the one it replaces.
    const QDateTime replaced = QFileInfo(file).lastModified();
    if (replaced.isValid() && QFileInfo(partial).lastModified() <= replaced) {
        QFile touch(partial);
        if (!touch.open(QIODevice::ReadWrite)
            || !touch.setFileTime(replaced.addMSecs(1), QFileDevice::FileModificationTime))
            return fail();
    }
    std::error_code error;
    std::filesystem::rename(
        std::filesystem::path(partial.toStdU16String()), std::filesystem::path(file.toStdU16String()), error);
    if (error)
        return fail();
    return true;
}
} // namespace

bool InstallationSettings::setValue(const QString& key, const QString& value, QString* reason)
{
    return writeIni(m_file, { { key, value } }, reason);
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
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
#endif
    return value(QStringLiteral("Serial/Com%1").arg(portNumber), fallback);
}

QString InstallationSettings::autostartFolder() const
{
    return value(QStringLiteral("System/AutostartFolder")).trimmed();
}

bool InstallationSettings::amplifierAutomatic() const
{
    return value(QStringLiteral("Amplifier/Automatic"), QStringLiteral("0")).trimmed() == QLatin1String("1");
}

void InstallationSettings::setAmplifierAutomatic(bool on)
{
    setValue(QStringLiteral("Amplifier/Automatic"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString InstallationSettings::amplifierPort() const
{
    return value(QStringLiteral("Amplifier/Port"));
}

void InstallationSettings::setAmplifierPort(const QString& choice)
{
    setValue(QStringLiteral("Amplifier/Port"), choice);
}

namespace {
int secondsAsMs(const QString& text, double fallback)
{
    bool ok = false;
    const double s = text.trimmed().toDouble(&ok);
    // A value that is no number of seconds from 0 to an hour keeps the default.
    return int((ok && s >= 0 && s <= 3600 ? s : fallback) * 1000);
}
} // namespace

int InstallationSettings::amplifierOnLeadMs() const
{
    return secondsAsMs(value(QStringLiteral("Amplifier/OnLeadSeconds")), 3);
}

int InstallationSettings::amplifierOffDelayMs() const
{
    return secondsAsMs(value(QStringLiteral("Amplifier/OffDelaySeconds")), 10);
}

qint64 InstallationSettings::alarmMaxMs() const
{
    bool ok = false;
    const double minutes = value(QStringLiteral("Alarm/MaxMinutes")).trimmed().toDouble(&ok);
    // A value that is no number of minutes above 0 and up to a day keeps the default.
    return qint64((ok && minutes > 0 && minutes <= 24 * 60 ? minutes : 10.0) * 60 * 1000);
}

int InstallationSettings::alarmVolume() const
{
    bool ok = false;
    const double volume = value(QStringLiteral("Alarm/Volume")).trimmed().toDouble(&ok);
    return ok ? qBound(0, qRound(volume), 100) : 100;
}

QString InstallationSettings::alarmMelody(AlarmKind kind) const
{
    return value(QStringLiteral("Alarm/") + alarm_kind::key(kind)).trimmed();
}

bool InstallationSettings::setAlarmMelody(AlarmKind kind, const QString& melody, QString* reason)
{
    return setValue(QStringLiteral("Alarm/") + alarm_kind::key(kind), melody.trimmed(), reason);
}

bool InstallationSettings::writeDefaults(const QString& iniFile, QString* reason)
{
    if (QFileInfo::exists(iniFile))
        return true;
    QMap<QString, QString> values;
    values.insert(QStringLiteral("System/ShutdownCommand"), QStringLiteral("systemctl poweroff"));
    // Empty: the user's own autostart folder. A shared PC may name the all-users one, /etc/xdg/autostart.
    values.insert(QStringLiteral("System/AutostartFolder"), QString());
    for (int i = 1; i <= 4; ++i)
        values.insert(QStringLiteral("Serial/Com%1").arg(i), QStringLiteral("/dev/ttyS%1").arg(i - 1));
    values.insert(QStringLiteral("Amplifier/Automatic"), QStringLiteral("0"));
    values.insert(QStringLiteral("Amplifier/OnLeadSeconds"), QStringLiteral("3"));
    values.insert(QStringLiteral("Amplifier/OffDelaySeconds"), QStringLiteral("10"));
    values.insert(QStringLiteral("Alarm/MaxMinutes"), QStringLiteral("10"));
    values.insert(QStringLiteral("Alarm/Volume"), QStringLiteral("100"));
    for (const AlarmKind kind : alarm_kind::All)
        values.insert(QStringLiteral("Alarm/") + alarm_kind::key(kind), QString());
    // The maker's update server; filled in by whoever installs the program.
    values.insert(QStringLiteral("Update/Host"), QString());
    values.insert(QStringLiteral("Update/Port"), QStringLiteral("21"));
    values.insert(QStringLiteral("Update/User"), QString());
    values.insert(QStringLiteral("Update/Password"), QString());
    // The maker's two web sites shown in the status band; a link without an address stays hidden.
    for (int i = 1; i <= 2; ++i) {
        values.insert(QStringLiteral("WebLinks/Caption%1").arg(i), QString());
        values.insert(QStringLiteral("WebLinks/Address%1").arg(i), QString());
    }
    return writeIni(iniFile, values, reason);
}

} // namespace vd
