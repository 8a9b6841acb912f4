#pragma once

#include "schedule/today_schedule.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace vd {

class Clock;
class Database;
class Calendar;

// Loads today's timetable so that a day always has one. It reads on a connection of its own that waits
// only briefly on a busy database; a failed read keeps the slots the day had and is tried again every
// second, half a second away from the tick, until it succeeds. The next day's table is read in the
// last minute of a day, so the tick that crosses midnight takes it over from memory. The tick itself
// never reads the database.
class DayLoader : public QObject {
    Q_OBJECT
public:
    DayLoader(const QString& databaseFile, TodaySchedule* today, const Clock* clock, const Calendar* calendar = nullptr,
        QObject* parent = nullptr);
    ~DayLoader() override;

    // Reads `date`'s table now (one short attempt). False when it failed; it is then retried.
    bool load(const QDate& date);
    // For the tick at a new date: takes over the table read ahead for it, from memory. When there is none,
    // the day keeps its slots and a load is started beside the tick.
    void adopt(const QDate& date);

    // The slots of `date` when they were read ahead (in the day's last minute); false otherwise. From memory:
    // the tick's look ahead across midnight asks this and never waits on the database.
    bool readAhead(const QDate& date, SlotArray& slots) const;

    bool isFailing() const { return m_failing; }
    QString lastError() const { return m_error; }

    static constexpr int BusyWaitMs = 100; // how long one attempt waits on a locked database
    static constexpr int RetryPhaseMs = 500; // where in the second the retries come
    static inline const QString FailingText = QStringLiteral("Bugünün zil saatleri okunamadı: yeniden deneniyor");

Q_SIGNALS:
    void loaded(const QDate& date);
    void failingChanged(bool failing);

private:
    bool ensureOpen();
    void onTimer();
    void armTimer();
    void setFailing(bool failing, const QString& error);

    QString m_file;
    TodaySchedule* m_today;
    const Clock* m_clock;
    const Calendar* m_calendar;
    std::unique_ptr<Database> m_db;
    std::optional<QDate> m_wanted; // a date whose load failed or was asked for
    std::optional<TodaySchedule> m_next; // the coming day, read ahead
    QTimer m_timer;
    bool m_failing = false;
    QString m_error;
};

} // namespace vd
