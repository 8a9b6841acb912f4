#pragma once

#include "fakes.h"
#include "test_data.h"

#include "schedule/scheduler.h"
#include "session/session.h"

#include <QStringList>
#include <QTest>
#include <memory>

namespace vd::test {

// The running program without its windows: a session on a data folder of its own, with a clock, a shell and
// players that only note what they are asked, opened as the program opens it and ticked by hand.
struct HeadlessSession {
    TestDataFolder data;
    FakeClock clock;
    FakeShell shell;
    OsShell* realShell = nullptr; // instead of the recording one
    FakePlayer player;
    FakePlayer alarmPlayer;
    std::unique_ptr<Session> session;
    const QDate day;

    explicit HeadlessSession(const QDateTime& start)
        : clock(start)
        , day(start.date())
    {
    }
    // Runs `sql` on the data folder's database, then starts the session on it.
    void open(const QStringList& sql = {})
    {
        for (const QString& s : sql)
            QVERIFY(data.exec(s));
        SessionOptions o;
        o.folder = data.folder();
        o.clock = &clock;
        o.shell = realShell ? realShell : static_cast<OsShell*>(&shell);
        o.player = &player;
        o.alarmPlayer = &alarmPlayer;
        session = std::make_unique<Session>(o);
        // What the control window does at start-up, without it.
        session->loadSettings();
        session->reloadToday();
    }
    // One tick of the scheduler at `t` of the day it started on.
    void tickAt(const QTime& t)
    {
        clock.set(QDateTime(day, t));
        Q_EMIT session->scheduler()->tick();
    }
};

} // namespace vd::test
