#pragma once

#include "core/alarm_kind.h"

#include <QString>

namespace vd {

// Values of the installation, not of the operator: VenrokDorvanta.ini in the data folder (mode 0600).
// The FTP password is read here and handed on only to the transfer; it is never shown or logged.
class InstallationSettings {
public:
    explicit InstallationSettings(const QString& iniFile);

    QString value(const QString& key, const QString& fallback = {}) const;
    // Replaces the file as a whole (a failed write leaves it as it was); false with *reason in Turkish words.
    bool setValue(const QString& key, const QString& value, QString* reason = nullptr);

    QString shutdownCommand() const; // "systemctl poweroff" unless the ini names another
    QString serialDevice(int portNumber) const; // Com1..Com4 -> /dev/ttyS0..3 unless mapped
    QString autostartFolder() const; // empty (the user's own folder) unless the ini names another
    // "Otomatik Anfi Aç/Kapa" ([Amplifier] Automatic), and how long before a sound the amplifier goes on and
    // after one it goes off ([Amplifier] OnLeadSeconds, 3, and OffDelaySeconds, 10; fractions allowed).
    bool amplifierAutomatic() const;
    void setAmplifierAutomatic(bool on);
    // The relay's port choice ("Com1".."Com4") kept with the automatic switching ([Amplifier] Port); empty when
    // none was kept.
    QString amplifierPort() const;
    void setAmplifierPort(const QString& choice);
    int amplifierOnLeadMs() const;
    int amplifierOffDelayMs() const;

    // The alarms: how long one sounds at most ([Alarm] MaxMinutes, 10; fractions allowed), how loud ([Alarm]
    // Volume, 0..100, 100), and the melody chosen for each from the Alarm folder ([Alarm] Deprem, Yangin,
    // Tahliye, TatbikatSonu; empty for the generated signal).
    qint64 alarmMaxMs() const;
    int alarmVolume() const;
    QString alarmMelody(AlarmKind kind) const;
    bool setAlarmMelody(AlarmKind kind, const QString& melody, QString* reason = nullptr);

    QString file() const { return m_file; }

    // Writes the file with its defaults where it does not exist yet, readable by the owner only.
    static bool writeDefaults(const QString& iniFile, QString* reason = nullptr);

private:
    QString m_file;
};

} // namespace vd
