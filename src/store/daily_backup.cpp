/*
 * Makes one dated copy of the settings database per day, judges how usable the copies are, and
 * puts one back in either of two ways. The date in a copy's name is what orders, filters and
 * prunes the copies, so naming, listing and deleting hang together through fileFor(), dateOf() and
 * backups(). restore() swaps files on disk and suits a database that cannot be opened, while
 * restoreInto() replaces records through a connection that stays open. Both set the current data
 * aside before changing it. ensure(), restore() and restoreInto() clear m_error at the start and
 * fill it on failure, so lastError() speaks of the latest of these calls.
 */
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
// dateOf() spells out the same name shape again in its pattern. A change to the prefix, suffix or
// date format has to be made there too, or backups() will find no copies and nothing will be
// pruned.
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

// The folder text is joined straight to the name, so it has to end with a separator.
QString DailyBackup::fileFor(const QDate& date) const
{
    return m_folder.backupFolder() + Prefix + date.toString(DateFormat) + Suffix;
}

// Looks only at the file name, so a full path and a bare name give the same result. The pattern
// checks digits, not the calendar: Settings-2023-02-30.mdb matches, but fromString() then returns
// an invalid date.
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
    // The wildcard also lets through names such as Settings-old.mdb; the date test drops them, so
    // pruning in ensure() never deletes a file that merely resembles a copy.
    for (const QString& n : names)
        if (dateOf(n).isValid())
            files << dir.filePath(n);
    return files;
}

bool DailyBackup::ensure(const QDate& date)
{
    m_error.clear();
    const QString target = fileFor(date);
    // A copy already there ends the call with success. It is neither renewed nor checked, and no
    // pruning is done.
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
    // VACUUM INTO refuses a target that already has content, so a leftover of an interrupted run
    // would block this one.
    QFile::remove(partial);
    {
        // The block closes the connection before the copy is flushed and renamed.
        Database db;
        if (!db.open(m_folder.database())) {
            m_error = QStringLiteral("Yedek alınamadı: %1\nNeden: %2").arg(m_folder.database(), db.lastError());
            return false;
        }
        // Declared after db and so destroyed before it, on the early returns too:
        // Database::close() removes the connection, which Qt wants free of queries by then.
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
    // QFile::rename() does not overwrite. If a file has taken the target name since the test
    // above, that file stays and this copy is dropped.
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        m_error = QStringLiteral("Yedek alınamadı: %1\nNeden: %2")
                      .arg(target, writeFailureReason(WriteProblem::Other, target, QString()));
        return false;
    }
    // backups() lists the newest first, so everything from index Kept on is the oldest: with 15
    // copies only index 14 is removed.
    const QStringList all = backups();
    for (qsizetype i = Kept; i < all.size(); ++i)
        QFile::remove(all[i]);
    return true;
}

QString DailyBackup::newestGood() const
{
    for (const QString& file : backups()) {
        // isDamaged() also answers false for a file it could not read or open, so open() and
        // missingParts() still have to pass before the file is returned.
        if (Database::isDamaged(file))
            continue;
        Database db;
        if (db.open(file) && db.missingParts().isEmpty())
            return file;
    }
    return {};
}

// The backup is taken as given, without a soundness check, so the caller chooses it, for instance
// with newestGood(). Connections that are open meanwhile are not redirected to the new file;
// restoreInto() serves that case.
bool DailyBackup::restore(const QString& backup, const QDate& date, QString* keptAs)
{
    m_error.clear();
    QFile in(backup);
    if (!in.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Yedek okunamadı: %1\n%2").arg(backup, in.errorString());
        return false;
    }
    // The whole backup is in memory before the current database is touched, so a backup that
    // cannot be opened leaves everything in place.
    const QByteArray bytes = in.readAll();
    in.close();

    const QString database = m_folder.database();
    // Settings.mdb.bozuk-<date>, or -2, -3 ... when that name is taken: an earlier damaged file is kept too.
    const QString base = database + QStringLiteral(".bozuk-") + date.toString(DateFormat);
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = base + QStringLiteral("-%1").arg(n);
    // Without a current database there is nothing to move and the restore goes on; *keptAs then
    // still receives the name that was picked.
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

QList<DailyBackup::Copy> DailyBackup::copies() const
{
    QList<Copy> out;
    for (const QString& file : backups())
        out << check(file);
    return out;
}

// The descriptive members are filled first, so an unusable copy can still be listed with its date
// and size. The tests then run from the coarsest to the finest, and the first that fails sets the
// problem and returns; sound turns true only after the last.
DailyBackup::Copy DailyBackup::check(const QString& backupFile)
{
    Copy c;
    const QFileInfo info(backupFile);
    c.file = backupFile;
    c.date = dateOf(backupFile);
    c.made = info.lastModified();
    c.size = info.size();
    QString detail;
    if (Database::isDamaged(backupFile, &detail)) {
        c.problem = detail.isEmpty() ? QStringLiteral("bozuk") : QStringLiteral("bozuk: %1").arg(detail);
        return c;
    }
    Database db;
    if (!db.open(backupFile)) {
        c.problem = QStringLiteral("açılamadı: %1").arg(db.lastError());
        return c;
    }
    const QStringList missing = db.missingParts();
    if (!missing.isEmpty()) {
        c.problem = QStringLiteral("eksik: %1").arg(missing.join(QStringLiteral(", ")));
        return c;
    }
    c.sound = true;
    return c;
}

namespace {
// Table and field names cannot be bound as parameters, so they go into the SQL text quoted, with
// inner quotes doubled: a"b becomes "a""b".
QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The schema name goes in unquoted, which suits the two fixed names passed here, main and yedek.
// SQLite's internal tables are left out, since they cannot be emptied and refilled like ordinary
// ones.
QStringList tablesOf(QSqlDatabase& c, const QString& schemaName)
{
    QStringList out;
    QSqlQuery q(c);
    if (q.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                              "ORDER BY name")
                   .arg(schemaName)))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

QStringList columnsOf(QSqlDatabase& c, const QString& schemaName, const QString& table)
{
    QStringList out;
    QSqlQuery q(c);
    // table_info gives one row per field, with the field's name in column 1.
    if (q.exec(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schemaName, quoted(table))))
        while (q.next())
            out << q.value(1).toString();
    return out;
}
} // namespace

// The kept copy is taken from the folder's database while the records go into `live`, so both must
// be the same file for that copy to hold what gets replaced. `live` must not be inside a
// transaction, as BEGIN fails there.
bool DailyBackup::restoreInto(Database& live, const QString& backup, const QDateTime& now, QString* keptAs)
{
    m_error.clear();
    const Copy copy = check(backup);
    if (!copy.sound) {
        m_error
            = QStringLiteral("Yedek kullanılamıyor: %1\nNeden: %2").arg(QDir::toNativeSeparators(backup), copy.problem);
        return false;
    }
    QSqlDatabase& c = live.connection();
    // The current file first, whole, beside it: Settings.mdb.eski-<date-time>, -2 ... when that name is taken.
    const QString database = m_folder.database();
    const QString base = database + QStringLiteral(".eski-") + now.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString kept = base;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = base + QStringLiteral("-%1").arg(n);
    {
        // On a connection of its own: the live one may have a reading statement open (a grid's), which VACUUM
        // refuses to run beside.
        Database own;
        if (!own.open(database)) {
            m_error = QStringLiteral("Şimdiki ayarlar saklanamadı: %1\nNeden: %2").arg(database, own.lastError());
            return false;
        }
        QSqlQuery q(own.connection());
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(kept);
        if (!q.exec()) {
            QFile::remove(kept);
            m_error = StoreError::fromSql(q.lastError(), kept).message(QStringLiteral("Şimdiki ayarlar saklanamadı"));
            return false;
        }
    }
    QSqlQuery attach(c);
    attach.prepare(QStringLiteral("ATTACH DATABASE ? AS yedek"));
    // Bound as a value, so quotes in the path need no escaping.
    attach.addBindValue(backup);
    if (!attach.exec()) {
        m_error = QStringLiteral("Yedek açılamadı: %1\nNeden: %2").arg(backup, attach.lastError().text());
        return false;
    }
    const QStringList inBackup = tablesOf(c, QStringLiteral("yedek"));
    QString failure;
    QSqlQuery q(c);
    // IMMEDIATE takes the write lock up front: if another connection is writing, this fails after
    // the busy timeout, before a table has been emptied.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        failure = q.lastError().text();
    } else {
        // Walks the current database's tables, so a table found only in the backup is ignored.
        for (const QString& table : tablesOf(c, QStringLiteral("main"))) {
            if (!inBackup.contains(table))
                continue;
            // The fields both have: an older copy without a newer field leaves that field empty.
            const QStringList theirs = columnsOf(c, QStringLiteral("yedek"), table);
            // With fields A, B, C here and A, C in the backup, the statement becomes INSERT (A, C)
            // SELECT A, C. One list serves both sides, so values cannot slip into a neighbouring
            // field when the field order differs.
            QStringList common;
            for (const QString& col : columnsOf(c, QStringLiteral("main"), table))
                if (theirs.contains(col))
                    common << quoted(col);
            const QString cols = common.join(QStringLiteral(", "));
            if (!q.exec(QStringLiteral("DELETE FROM main.%1").arg(quoted(table)))
                || (!common.isEmpty()
                    && !q.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM yedek.%1 ORDER BY rowid")
                                   .arg(quoted(table), cols)))) {
                failure = QStringLiteral("%1: %2").arg(table, q.lastError().text());
                break;
            }
        }
        if (failure.isEmpty() && !q.exec(QStringLiteral("COMMIT")))
            failure = q.lastError().text();
        // Undoes the tables already refilled before the failing one, and covers a failed COMMIT as
        // well.
        if (!failure.isEmpty())
            QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
    }
    // Only after the transaction has ended, since SQLite does not detach a database that is in use
    // by one. It runs on success and failure alike; otherwise the name yedek would stay taken and
    // the next ATTACH would fail.
    QSqlQuery(c).exec(QStringLiteral("DETACH DATABASE yedek"));
    if (!failure.isEmpty()) {
        m_error = QStringLiteral("Yedek geri yüklenemedi: %1\nNeden: %2\nŞimdiki ayarlar değişmedi.")
                      .arg(QDir::toNativeSeparators(backup), failure);
        return false;
    }
    if (keptAs)
        *keptAs = kept;
    return true;
}

} // namespace vd
