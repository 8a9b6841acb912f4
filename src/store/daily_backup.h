#pragma once

#include "core/data_folder.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vd {

// Daily copies of Settings.mdb in Yedek/Settings-<yyyy-MM-dd>.mdb. A copy is made by SQLite itself (VACUUM
// INTO), so it is a consistent database even while the program writes; the newest `Kept` copies stay.
class DailyBackup {
public:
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

    QString lastError() const { return m_error; }

private:
    DataFolder m_folder;
    QString m_error;
};

} // namespace vd
