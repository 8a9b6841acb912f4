#pragma once

#include "schedule/schedule_slot.h"

#include <QDate>
#include <QString>

namespace vd {

class Database;

// Today's timetable: which day table today is, and its 20 slots.
class TodaySchedule {
public:
    // The day table for a date, by the Turkish weekday name ("Çarşamba" -> "CARSAMBA"),
    // the same whatever the system's locale.
    static QString dayTableFor(const QDate& date);

    // Yukle: (re)loads the slots of the date's day table. Records beyond the 20th are ignored,
    // missing ones leave their slots inactive. False when the table could not be read (slots then inactive).
    bool load(Database& db, const QDate& date);

    const SlotArray& slots() const { return m_slots; }
    SlotArray& slots() { return m_slots; }
    QString table() const { return m_table; } // TodayTable: empty until the first load
    QDate loadedFor() const { return m_date; }

    static QTime parseTime(const QVariant& stored); // "hh:mm" (or "hh:mm:ss"); anything else is empty

private:
    SlotArray m_slots {};
    QString m_table;
    QDate m_date;
};

} // namespace vd
