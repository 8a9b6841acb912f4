#pragma once

#include <QDateTime>
#include <QString>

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

private:
    QString m_folder;
};

} // namespace vd
