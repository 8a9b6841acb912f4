#include "store/daily_backup.h"

#include "core/atomic_file.h"
#include "core/write_problem.h"
#include "store/database.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vd {

namespace {
const QString Prefix = QStringLiteral("Settings-");
const QString Suffix = QStringLiteral(".mdb");
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
// What SQLite keeps beside a database: moved with it, so a journal never rolls back into another file.
const QStringList CompanionSuffixes = { QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") };
} // namespace

DailyBackup::DailyBackup(const DataFolder& folder)
    : m_folder(folder)
{
}

QString DailyBackup::fileFor(const QDate& date) const
{
    return m_folder.backupFolder() + Prefix + date.toString(DateFormat) + Suffix;
}

QDate DailyBackup::dateOf(const QString& backupFile)
{
    static const QRegularExpression name(QStringLiteral("^Settings-(\\d{4}-\\d{2}-\\d{2})\\.mdb$"));
    const QRegularExpressionMatch m = name.match(QFileInfo(backupFile).fileName());
    return m.hasMatch() ? QDate::fromString(m.captured(1), DateFormat) : QDate();
}

QStringList DailyBackup::backups() const
{
    QStringList files;
    const QDir dir(m_folder.backupFolder());
    // ISO dates: the name order is the date order.
    const QStringList names
        = dir.entryList({ Prefix + QStringLiteral("*") + Suffix }, QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& n : names)
        if (dateOf(n).isValid())
            files << dir.filePath(n);
    return files;
}

bool DailyBackup::ensure(const QDate& date)
{
    m_error.clear();
    const QString target = fileFor(date);
    if (QFileInfo::exists(target))
        return true;
    if (!QDir().mkpath(m_folder.backupFolder())) {
        m_error
            = QStringLiteral("Yedek klasörü oluşturulamadı: %1\nNeden: %2")
                  .arg(m_folder.backupFolder(), writeFailureReason(WriteProblem::Other, m_folder.root(), QString()));
        return false;
    }
    // Written under a temporary name and renamed: a copy cut short by a full disk never looks like a backup.
    const QString partial = target + QStringLiteral(".yaziliyor");
    QFile::remove(partial);
    {
        Database db;
        if (!db.open(m_folder.database())) {
            m_error = QStringLiteral("Yedek alınamadı: %1\nNeden: %2").arg(m_folder.database(), db.lastError());
            return false;
        }
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(partial);
        if (!q.exec()) {
            const StoreError e = StoreError::fromSql(q.lastError(), partial);
            QFile::remove(partial);
            m_error = e.message(QStringLiteral("Yedek alınamadı"));
            return false;
        }
    }
#ifdef Q_OS_UNIX
    // On the disk before it takes the backup's name: a power loss leaves no backup rather than a short one.
    {
        QFile copy(partial);
        if (copy.open(QIODevice::ReadWrite))
            ::fsync(copy.handle());
    }
#endif
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        m_error = QStringLiteral("Yedek alınamadı: %1\nNeden: %2")
                      .arg(target, writeFailureReason(WriteProblem::Other, target, QString()));
        return false;
    }
    const QStringList all = backups();
    for (qsizetype i = Kept; i < all.size(); ++i)
        QFile::remove(all[i]);
    return true;
}

QString DailyBackup::newestGood() const
{
    for (const QString& file : backups()) {
        if (Database::isDamaged(file))
            continue;
        Database db;
        if (db.open(file) && db.missingParts().isEmpty())
            return file;
    }
    return {};
}

bool DailyBackup::restore(const QString& backup, const QDate& date, QString* keptAs)
{
    m_error.clear();
    QFile in(backup);
    if (!in.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Yedek okunamadı: %1\n%2").arg(backup, in.errorString());
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();

    const QString database = m_folder.database();
    // Settings.mdb.bozuk-<date>, or -2, -3 ... when that name is taken: an earlier damaged file is kept too.
    const QString base = database + QStringLiteral(".bozuk-") + date.toString(DateFormat);
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = base + QStringLiteral("-%1").arg(n);
    if (QFileInfo::exists(database) && !QFile::rename(database, kept)) {
        m_error = QStringLiteral("Bozuk dosya taşınamadı: %1\nNeden: %2")
                      .arg(database, writeFailureReason(WriteProblem::Other, database, QString()));
        return false;
    }
    for (const QString& suffix : CompanionSuffixes)
        if (QFileInfo::exists(database + suffix))
            QFile::rename(database + suffix, kept + suffix);
    QString reason;
    if (!writeFileAtomically(database, bytes, &reason)) {
        // Back as it was: the damaged file under its name, rather than no database at all.
        QFile::rename(kept, database);
        for (const QString& suffix : CompanionSuffixes)
            if (QFileInfo::exists(kept + suffix))
                QFile::rename(kept + suffix, database + suffix);
        m_error = QStringLiteral("Yedek geri yüklenemedi: %1\nNeden: %2").arg(database, reason);
        return false;
    }
    if (keptAs)
        *keptAs = kept;
    return true;
}

} // namespace vd
