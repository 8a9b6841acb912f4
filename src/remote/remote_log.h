#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vd {

// What was done or tried through the web view: Kayit/uzaktan-yyyy-MM.csv in the data folder (UTF-8, a header
// line), one line per login, logout, refusal and action: time, account, client address, action, outcome.
// No password and no session id is ever written; a text from the client cannot start a spreadsheet formula.
class RemoteLog {
public:
    explicit RemoteLog(const QString& logFolder);

    QString fileFor(const QDate& date) const;
    bool write(const QDateTime& when, const QString& account, const QString& address, const QString& action,
        const QString& outcome);
    // The lines of one day: time (HH:mm:ss), account, address, action, outcome; oldest first.
    QList<QStringList> readDay(const QDate& date) const;
    // The same as rows of the bell log's columns, so "Zil Geçmişi" shows them among the bells they caused:
    // "uzaktan" as the bell time, the time as the start, the action as the kind, who and from where as the
    // file, the outcome as the result.
    QList<QStringList> bellLogRows(const QDate& date) const;

private:
    QString m_folder;
};

} // namespace vd
