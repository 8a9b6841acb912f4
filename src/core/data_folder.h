#pragma once

#include <QString>

namespace vd {

// The program's data folder and the fixed names below it. Everything the program stores lies here.
class DataFolder {
public:
    explicit DataFolder(const QString& root = {});

    // --data-dir, else $VENROK_DORVANTA_DIR, else the platform default.
    static QString resolve(const QString& commandLineDir);
    static QString platformDefault();

    QString root() const { return m_root; } // always ends with '/'
    bool isValid() const { return !m_root.isEmpty(); }

    // A path below the root; sub-folder names end with '/' ("Ogrenci/").
    QString path(const QString& relative) const { return m_root + relative; }

    QString database() const { return path(QStringLiteral("Settings.mdb")); }
    QString iniFile() const { return path(QStringLiteral("VenrokDorvanta.ini")); }
    QString lockFile() const { return path(QStringLiteral("VenrokDorvanta.lock")); }
    QString studentFolder() const { return path(QStringLiteral("Ogrenci/")); }
    QString teacherFolder() const { return path(QStringLiteral("Ogretmen/")); }
    QString exitFolder() const { return path(QStringLiteral("Cikis/")); }
    QString ceremonyFolder() const { return path(QStringLiteral("Toren/")); }
    QString announcementFolder() const { return path(QStringLiteral("Anonslar/")); }
    QString musicFolder() const { return path(QStringLiteral("Muzik/")); }
    QString fixedFolder() const { return path(QStringLiteral("Sabitler/")); }
    QString alarmFolder() const { return path(QStringLiteral("Alarm/")); } // the alarms' own melodies
    QString copyFile() const { return path(QStringLiteral("CPY.VS")); }
    QString workbookFile() const { return path(QStringLiteral("Excel.XLS")); }
    QString autostartEntry() const { return path(QStringLiteral("VenrokDorvanta.desktop")); }
    QString backupFolder() const { return path(QStringLiteral("Yedek/")); } // daily copies of the database

    static QStringList subFolders(); // "Ogrenci", "Ogretmen", ...

private:
    QString m_root;
};

} // namespace vd
