#pragma once

#include "remote/day_snapshot.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

namespace vd {

class Session;

// The one place the web view meets the session, on the session's thread: it copies the school day into a
// DaySnapshot and carries out a RemoteAction through the session's own rules (ring now, Başlat/Durdur, the
// ceremony rows, the player's stop, a calendar entry), never the database directly.
class SessionBridge : public QObject {
    Q_OBJECT
public:
    explicit SessionBridge(Session& session, QObject* parent = nullptr);

    DaySnapshot snapshot() const;

    struct Outcome {
        bool done = false;
        QString text; // Turkish: what happened, or why nothing did
    };
    Outcome perform(RemoteAction action, const QString& argument);

private:
    void readLog();
    Session& m_session;
    QList<QStringList> m_logLines; // today's bell log, read again after each line written
    QDate m_logDate;
};

} // namespace vd
