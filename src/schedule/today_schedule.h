#pragma once

#include "schedule/calendar.h"
#include "schedule/schedule_slot.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vd {

class Database;

// Today's timetable: which day table today is, and its 20 slots.
class TodaySchedule {
public:
    // The day table for a date, by the Turkish weekday name ("Çarşamba" -> "CARSAMBA"),
    // the same whatever the system's locale.
    static QString dayTableFor(const QDate& date);

    // (Re)loads the slots of the date's day table. Records beyond the 20th are ignored,
    // missing ones leave their slots inactive. False when the table could not be read (busy, locked,
    // damaged): then everything stays as it was, the slots it had included, and lastError() says why.
    // With a calendar the date's plan decides: a holiday loads no bells, a special day its own table.
    bool load(Database& db, const QDate& date, const Calendar* calendar = nullptr);
    QString lastError() const { return m_error; }

    // An active row whose stored time is no time of day ("25:99", "ab:cd"): it is skipped by the tick.
    struct UnreadableTime {
        int slot; // 1..20
        QString field; // OGRENCI, OGRETMEN or CIKIS
        QString stored;
    };
    QList<UnreadableTime> unreadableTimes() const { return m_unreadable; }

    // Reads a day table's slots (first 20 records; missing ones inactive). False, with the store's reason
    // in *error, when it could not be read; `slots` is then untouched.
    static bool readSlots(Database& db, const QString& table, SlotArray& slots,
        QList<UnreadableTime>* unreadable = nullptr, QString* error = nullptr);
    const DayPlan& plan() const { return m_plan; } // what the last load was told of the date
    // On a day without bells, the first bell after it (read from the days to come at the load).
    const std::optional<UpcomingBell>& upcoming() const { return m_upcoming; }

    const SlotArray& slots() const { return m_slots; }
    SlotArray& slots() { return m_slots; }
    QString table() const { return m_table; } // TodayTable: empty until the first load
    QDate loadedFor() const { return m_date; }

    static QTime parseTime(const QVariant& stored); // "hh:mm" (or "hh:mm:ss"); anything else is empty

private:
    SlotArray m_slots {};
    QString m_table;
    QDate m_date;
    DayPlan m_plan;
    std::optional<UpcomingBell> m_upcoming;
    QString m_error;
    QList<UnreadableTime> m_unreadable;
};

} // namespace vd
