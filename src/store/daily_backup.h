#pragma once

#include "core/data_folder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd {

// Daily copies of Settings.mdb in Yedek/Settings-<yyyy-MM-dd>.mdb. A copy is made by SQLite itself (VACUUM
// INTO), so it is a consistent database even while the program writes; the newest `Kept` copies stay.
class Database;

class DailyBackup {
public:
    // A daily copy as the restore list shows it.
    struct Copy {
        QString file;
        QDate date; // of its name
        QDateTime made; // when it was written
        qint64 size = 0;
        bool sound = false; // passes SQLite's integrity check and has every table and field
        QString problem; // why it is not sound, in Turkish
    };

    static constexpr int Kept = 14;

    explicit DailyBackup(const DataFolder& folder);

    QString fileFor(const QDate& date) const;
    // Makes the copy of `date` unless it is there already, then removes the oldest beyond `Kept`. False with
    // lastError() set (in Turkish) when the copy could not be made.
    bool ensure(const QDate& date);
    QStringList backups() const; // full paths, newest first
    // The newest copy that is a sound database with every table and field; empty when there is none.
    QString newestGood() const;
    static QDate dateOf(const QString& backupFile); // invalid for a name that is not a daily copy

    // Keeps the damaged database as Settings.mdb.bozuk-<date> (with its journal, if any) and puts a copy of
    // `backup` in its place. Nothing is deleted. *keptAs receives the name the damaged file now has.
    bool restore(const QString& backup, const QDate& date, QString* keptAs = nullptr);

    // Every copy, newest first, each checked.
    QList<Copy> copies() const;
    static Copy check(const QString& backupFile);
    // While the program runs on `live`: keeps a copy of the current database beside it
    // (Settings.mdb.eski-<yyyy-MM-dd-HHmmss>, made by SQLite, so it is whole), then puts the backup's records in
    // place of the current ones in one transaction, table by table, so the open connection and everything bound
    // to it read the backup's data at once. A table the backup does not have is left as it is. Nothing is
    // changed when the backup is not sound or anything fails; lastError() says why.
    bool restoreInto(Database& live, const QString& backup, const QDateTime& now, QString* keptAs = nullptr);

    QString lastError() const { return m_error; }

private:
    DataFolder m_folder;
    QString m_error;
};

} // namespace vd
