/*
 * Builds a data folder in steps: folders, default sounds, database, settings file, start-up entry,
 * updater. Files already present are kept, so a repeated run fills in what is missing, while an
 * existing database is opened and passed through the schema steps again. The first failing step
 * sets m_error and ends the run without undoing earlier ones; only the updater may fail unnoticed.
 * Neither m_error nor m_created is cleared at the start, so each run should have its own object.
 */
#include "app/install_data.h"

#include "core/atomic_file.h"
#include "core/bell_kind.h"
#include "core/data_folder.h"
#include "core/installation_settings.h"
#include "os/autostart.h"
#include "schedule/calendar.h"
#include "store/database.h"
#include "store/fields.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vd {

QStringList InstallData::defaultSounds()
{
    // Each bell kind's default tone in its folder, then the kinds' fixed announcements.
    QStringList sounds;
    // No separator is added between folder and melody, so the strings of the kinds table have to
    // supply it.
    for (const BellKindInfo& b : bellKinds())
        sounds << b.folder + b.defaultMelody;
    for (const BellKindInfo& b : bellKinds())
        sounds << QStringLiteral("Sabitler/") + b.announcement;
    return sounds;
}

bool InstallData::copyResource(const QString& resource, const QString& target)
{
    // A sound already there counts as success and is not listed as created. QFile::copy refuses an
    // existing target, so without this test a second run would fail here.
    if (QFileInfo::exists(target))
        return true;
    if (!QFile::copy(resource, target)) {
        m_error = QStringLiteral("Dosya yazılamadı: %1").arg(target);
        return false;
    }
    // Files copied out of the program's resources come read-only.
    QFile::setPermissions(
        target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_created << target;
    return true;
}

bool InstallData::run(const QString& folder, const QString& programPath)
{
    const DataFolder data(folder);
    QDir dir;
    // mkpath creates missing parents too and succeeds on a folder that already exists, which lets
    // a repeated run pass.
    if (!dir.mkpath(data.root())) {
        m_error = QStringLiteral("Veri klasörü oluşturulamadı: %1").arg(data.root());
        return false;
    }
    for (const QString& sub : DataFolder::subFolders()) {
        if (!dir.mkpath(data.path(sub))) {
            m_error = QStringLiteral("Klasör oluşturulamadı: %1").arg(data.path(sub));
            return false;
        }
    }
    // One relative path names both the resource below :/defaults/ and the target in the data
    // folder. The subfolders have to exist by now, since QFile::copy does not create them.
    for (const QString& sound : defaultSounds())
        if (!copyResource(QStringLiteral(":/defaults/") + sound, data.path(sound)))
            return false;

    // Has to be read before the database is opened below, as the file exists afterwards and could
    // no longer be told from an old one.
    const bool newDatabase = !QFileInfo::exists(data.database());
    QString damage;
    if (!newDatabase && Database::isDamaged(data.database(), &damage)) {
        // Never built over: the school's timetable may still be recovered from it or from a backup.
        m_error = Database::damagedMessage(data.database()) + QStringLiteral(" (%1).\n").arg(damage)
            + QStringLiteral("Dosyayı başka bir yere taşıyın ya da Yedek klasöründeki bir yedeği geri yükleyin; "
                             "kurulum ondan sonra yeni bir veritabanı oluşturur.");
        return false;
    }
    {
        Database db;
        if (!db.open(data.database(), true)) {
            m_error = QStringLiteral("Veritabanı oluşturulamadı: %1 (%2)").arg(data.database(), db.lastError());
            return false;
        }
        // A fresh installation rings with the default melodies, and its display screen is readable
        // (white Verdana on black) before anyone has picked colours.
        QHash<QString, QString> defaults { { field::ZEMIN_RENK, QStringLiteral("0") },
            { field::UST_RENK, QStringLiteral("16777215") }, { field::FONT, QStringLiteral("Verdana") } };
        for (const BellKindInfo& b : bellKinds())
            defaults.insert(b.melodyField, b.defaultMelody);
        if (!db.installSchema(defaults)) {
            m_error = QStringLiteral("Veritabanı hazırlanamadı: %1 (%2)").arg(data.database(), db.lastError());
            return false;
        }
        QString calendarError;
        if (!Calendar::ensureTables(db, &calendarError)) {
            m_error = QStringLiteral("Veritabanı hazırlanamadı: %1 (%2)").arg(data.database(), calendarError);
            return false;
        }
    }
    // Listed only after both the schema and the calendar tables succeeded, so a database whose
    // preparation failed is not reported as created.
    if (newDatabase)
        m_created << data.database();

    if (!QFileInfo::exists(data.iniFile())) {
        QString reason;
        if (!InstallationSettings::writeDefaults(data.iniFile(), &reason)) {
            m_error = QStringLiteral("Ayar dosyası yazılamadı: %1\nNeden: %2").arg(data.iniFile(), reason);
            return false;
        }
        m_created << data.iniFile();
    }

    // An entry from an earlier run stays as it is, even if programPath has changed since.
    if (!QFileInfo::exists(data.autostartEntry())) {
        const QByteArray text = Autostart::entryText(programPath, data.root());
        QString reason;
        if (!writeFileAtomically(data.autostartEntry(), text, &reason)) {
            m_error = QStringLiteral("Başlangıç dosyası yazılamadı: %1\nNeden: %2").arg(data.autostartEntry(), reason);
            return false;
        }
        m_created << data.autostartEntry();
    }

    // The updater lives beside the program in a build, under lib/ in an installed package; it is delivered
    // into the data folder.
    const QString programDir = QFileInfo(programPath).absolutePath();
    QString updater = programDir + QStringLiteral("/GUNCEL.EXE");
    // For a program in /usr/bin the second place is /usr/bin/../lib/venrokdorvanta/GUNCEL.EXE,
    // which cleanPath shortens to /usr/lib/venrokdorvanta/GUNCEL.EXE.
    if (!QFileInfo::exists(updater))
        updater = QDir::cleanPath(programDir + QStringLiteral("/../lib/venrokdorvanta/GUNCEL.EXE"));
    const QString updaterTarget = data.path(QStringLiteral("GUNCEL.EXE"));
    if (QFileInfo::exists(updater) && !QFileInfo::exists(updaterTarget)) {
        // The updater is optional: if it is found in neither place or the copy fails, the run
        // still succeeds and the file is just not listed.
        if (QFile::copy(updater, updaterTarget))
            m_created << updaterTarget;
    }
    return true;
}

} // namespace vd
