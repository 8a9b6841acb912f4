/*
 * Decides whether the program may start on a data folder and repairs a damaged database from a
 * backup if the operator agrees. The lock comes first, then the damage check, the required
 * database parts, the alarm folder and the day's backup. A check that stops the start has already
 * told the operator through m_ui and set the exit code: 2 for no folder, 3 for an unusable
 * database, 4 for a second instance. The lock lives in m_instance, so this object has to outlive
 * the session that uses the folder.
 */
#include "app/start_checks.h"

#include "os/instance_channel.h"
#include "store/daily_backup.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>

namespace vd {

StartChecks::StartChecks(const DataFolder& folder, Ui ui)
    : m_folder(folder)
    , m_ui(std::move(ui))
{
}

StartChecks::~StartChecks() = default;

QString StartChecks::installHint(const DataFolder& folder)
{
    return QStringLiteral("\n\nKurmak için: VenrokDorvanta --install-data \"%1\"")
        .arg(QDir(folder.root()).absolutePath());
}

QString StartChecks::restoreQuestion(const QString& damagedText, const QString& backup, const QString& keptAs)
{
    // All four values go in through a single arg call, so a "%1" that happens to be part of a path
    // is not taken for a placeholder.
    return QStringLiteral("%1\n\nEn yeni sağlam yedek: %2 (%3)\n\n"
                          "Bozuk dosya %4 adıyla saklansın ve bu yedek geri yüklensin mi?")
        .arg(damagedText, QDir::toNativeSeparators(backup),
            DailyBackup::dateOf(backup).toString(QStringLiteral("dd.MM.yyyy")), QFileInfo(keptAs).fileName());
}

bool StartChecks::run(const QDate& today)
{
    if (!QFileInfo(m_folder.root()).isDir()) {
        m_ui.fail(QStringLiteral("Veri klasörü bulunamadı: %1%2").arg(m_folder.root(), installHint(m_folder)));
        m_exitCode = 2;
        return false;
    }

    // One instance per data folder, before anything touches the database.
    m_instance = std::make_unique<SingleInstance>(m_folder.root(), m_folder.lockFile());
    switch (m_instance->acquire()) {
    case SingleInstance::Result::Acquired:
        break;
    case SingleInstance::Result::AlreadyRunning:
        // The running program's window comes up, then this start says so and ends.
        InstanceChannel::askToShow(m_folder.root());
        m_ui.inform(SingleInstance::AlreadyRunningMessage);
        m_exitCode = 4;
        return false;
    // The start goes on in this case; the callers pass the problem to the session and show or log
    // the warning.
    case SingleInstance::Result::AcquiredElsewhere:
        m_startProblem = m_instance->problem();
        m_startWarning = m_instance->cannotLockMessage();
        break;
    }

    // Comes before the missing-parts check because a restore may replace the very file that is
    // opened there.
    if (!checkDamage(today))
        return false;

    {
        Database db(m_folder.database());
        const QStringList missing = db.missingParts();
        if (!missing.isEmpty()) {
            m_ui.fail(QStringLiteral("Ayar veritabanı kullanılamıyor: %1\n%2%3")
                          .arg(m_folder.database(), missing.join(u'\n'), installHint(m_folder)));
            m_exitCode = 3;
            return false;
        }
    }

    // A folder installed before the alarms gets their melody folder; one that cannot be made leaves the alarms their
    // generated signals.
    QDir().mkpath(m_folder.alarmFolder());

    // The first start of a day makes that day's copy; a folder that cannot take it does not stop the bells.
    DailyBackup backups(m_folder);
    // A failed copy is only remembered in m_backupError, and run still returns true.
    if (!backups.ensure(today))
        m_backupError = backups.lastError();
    return true;
}

// True means the database was sound or has just been restored. Before each false the operator has
// been told and the exit code set to 3, so run simply returns.
bool StartChecks::checkDamage(const QDate& today)
{
    QString detail;
    if (!Database::isDamaged(m_folder.database(), &detail))
        return true;
    const QString damaged = Database::damagedMessage(m_folder.database()) + QStringLiteral(" (%1).").arg(detail);
    DailyBackup backups(m_folder);
    const QString good = backups.newestGood();
    if (good.isEmpty()) {
        m_ui.fail(damaged
            + QStringLiteral("\nSağlam bir yedek bulunamadı (%1).\n"
                             "Bozuk dosyayı başka bir yere taşıyın; kurulum yeni bir veritabanı oluşturur.%2")
                  .arg(QDir::toNativeSeparators(m_folder.backupFolder()), installHint(m_folder)));
        m_exitCode = 3;
        return false;
    }
    // On 5 March 2024 this is the database path followed by ".bozuk-2024-03-05". It serves the
    // question only; the name reported after the restore is the one restore hands back in kept.
    const QString keptAs = m_folder.database() + QStringLiteral(".bozuk-") + today.toString(Qt::ISODate);
    // Nothing has been changed up to this point, so a No leaves the damaged file where it is. With
    // --service the answer is always No, and such a start ends here.
    if (!m_ui.ask(restoreQuestion(damaged, good, keptAs))) {
        m_ui.fail(damaged
            + QStringLiteral("\nYedek geri yüklenmedi; program kapanıyor. Yedekler: %1")
                  .arg(QDir::toNativeSeparators(m_folder.backupFolder())));
        m_exitCode = 3;
        return false;
    }
    QString kept;
    if (!backups.restore(good, today, &kept)) {
        m_ui.fail(backups.lastError());
        m_exitCode = 3;
        return false;
    }
    m_ui.inform(QStringLiteral("Yedek geri yüklendi: %1\nBozuk dosya saklandı: %2")
                    .arg(QDir::toNativeSeparators(good), QDir::toNativeSeparators(kept)));
    return true;
}

} // namespace vd
