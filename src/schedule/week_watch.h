#pragma once

#include "schedule/week_ahead.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace vd {

class Calendar;
class Clock;
class Database;
class SettingsModel;
class TodaySchedule;
class WarningList;

// Keeps the coming week read (through the calendar) and what follows from it: the band's next-bell line and
// the warnings ahead. The days are read again when anything they depend on changes and once a minute; the line
// follows the clock from what was read, so the once-a-second tick reads no file.
class WeekWatch : public QObject {
    Q_OBJECT
public:
    // Reads `databaseFile` on a connection of its own that waits only briefly on a busy file.
    WeekWatch(const QString& databaseFile, const Calendar& calendar, const TodaySchedule* today,
        SettingsModel* settings, const Clock* clock, WarningList* warnings, QObject* parent = nullptr);
    ~WeekWatch() override;

    void setSchedulerRunning(std::function<bool()> running) { m_running = std::move(running); }
    // Today's next bell as the last tick found it: where it is today and still ahead, the line names that one,
    // so the band and the status page never disagree.
    using TodayNext = std::function<std::optional<UpcomingBell>()>;
    void setTodayNext(TodayNext next) { m_todayNext = std::move(next); }

    void refreshSoon(); // coalesces a burst of changes into one read
    void refreshNow();
    // The clock moved on (a tick) or the scheduler started or stopped: the line is chosen again.
    void follow();

    QString line() const { return m_line; }
    std::optional<UpcomingBell> next() const { return m_next; }
    const QList<WeekDay>& days() const { return m_days; }

    static constexpr int SoonMs = 150;
    static constexpr int PeriodMs = 60000;

Q_SIGNALS:
    void lineChanged(const QString& line);

private:
    bool ensureOpen();

    QString m_file;
    std::unique_ptr<Database> m_db;
    const Calendar& m_calendar;
    const TodaySchedule* m_today;
    SettingsModel* m_settings;
    const Clock* m_clock;
    WarningList* m_warnings;
    std::function<bool()> m_running;
    TodayNext m_todayNext;
    QList<WeekDay> m_days;
    std::optional<UpcomingBell> m_later; // the first bell after the days read, for a long holiday
    std::optional<UpcomingBell> m_next;
    QString m_line;
    QTimer m_soon;
    QTimer m_period;
};

} // namespace vd
