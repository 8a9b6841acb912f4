#pragma once

#include "remote/day_snapshot.h"
#include "session/school_day_view.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

namespace vd {

class Session;

// The one place the web view meets the session, on the session's thread: it copies the school-day view into a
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
    // `account` is who asked (an alarm is logged in its name).
    Outcome perform(RemoteAction action, const QString& argument, const QString& account = QString());

private:
    Session& m_session;
    // Today's bells with their outcomes, read from the school-day view again only when the bell log's file of
    // today has changed or the day is loaded anew (the view reads the whole file each time).
    mutable QList<SchoolDayView::DayBell> m_bells;
    mutable bool m_bellsValid = false;
    mutable QDate m_bellsDate;
    mutable QPair<qint64, QDateTime> m_logStamp;
};

} // namespace vd
