#pragma once

#include "core/bell_kind.h"
#include "schedule/schedule_slot.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vd {

class Database;

// The school's calendar beside the weekly timetable: dated entries (a day or a range of days with no bells,
// or with the timetable of a named special day), and the national holidays of fixed date, each of which
// can be switched off. It lives in tables of its own; the weekday tables are never touched.
struct CalendarEntry {
    enum class Kind { NoBells = 0, SpecialProgram = 1 };
    int id = 0; // 0 for an entry not stored yet
    QDate start;
    QDate end; // the same as start for a single day
    QString name;
    Kind kind = Kind::NoBells;
    int specialDay = 0; // 1..SpecialDayCount with SpecialProgram

    bool covers(const QDate& d) const { return d >= start && d <= end; }
};

struct FixedHoliday {
    int id = 0;
    int month = 1;
    int day = 1;
    QString name; // "29 Ekim Cumhuriyet Bayramı"
    bool active = true;
};

// What a date rings.
struct DayPlan {
    enum class Kind { Weekday, Holiday, Special };
    Kind kind = Kind::Weekday;
    QString table; // the day table to ring; empty on a holiday
    QString name; // the holiday's or special day entry's name
    bool silent() const { return kind == Kind::Holiday; }
    // The status text of a day without bells ("Bugün tatil: 29 Ekim Cumhuriyet Bayramı"); empty otherwise.
    QString silentText() const;
};

// The first bell still to come after a moment, across days the calendar silences.
struct UpcomingBell {
    QDateTime at;
    BellKind kind = BellKind::Student;
};

class Calendar {
public:
    static constexpr int SpecialDayCount = 4;
    static QString specialDayTable(int n); // "OZEL1" .. "OZEL4"
    static QString kindText(CalendarEntry::Kind kind); // "Zil Yok", "Özel Program"

    // Creates the calendar's tables where they are missing (an older database gets them at its first start),
    // with the national holidays ticked and the special days' 20 empty rows. Never changes what exists.
    static bool ensureTables(Database& db, QString* error = nullptr);

    // Reads the entries, the fixed holidays and the special days' names. False when they cannot be read
    // (what was loaded before is kept).
    bool load(Database& db);

    DayPlan planFor(const QDate& date) const;

    const QList<CalendarEntry>& entries() const { return m_entries; } // by start date
    QList<CalendarEntry> upcoming(const QDate& from) const; // entries that end on or after `from`
    const QList<FixedHoliday>& fixedHolidays() const { return m_fixed; }
    QStringList specialDayNames() const { return m_specialNames; } // index 0 is special day 1

    // The Turkish reason an entry cannot be stored, or empty when it can (end before start, no name,
    // a special program without its day, overlapping another entry).
    QString check(const CalendarEntry& entry) const;

    // Each stores at once and reloads; false with a Turkish reason in *error.
    bool save(Database& db, CalendarEntry& entry, QString* error);
    bool remove(Database& db, int id, QString* error);
    bool setFixedHolidayActive(Database& db, int id, bool active, QString* error);
    bool renameSpecialDay(Database& db, int n, const QString& name, QString* error);

    // The first bell after `now`, looking ahead up to `days` days through the calendar: what the status page
    // shows on a day without bells. Reads the day tables, so it is computed when the day is loaded, never per tick.
    std::optional<UpcomingBell> nextBellAfter(Database& db, const QDateTime& now, int days = 370) const;

    // A special day today or tomorrow whose table rings no bell at all (its rows left empty): the warning
    // for the status band ("Yarın özel gün (Sınav Günü): çizelgesi boş, zil çalmayacak"), empty when there is none.
    QString emptySpecialDayWarning(Database& db, const QDate& today) const;

private:
    QList<CalendarEntry> m_entries;
    QList<FixedHoliday> m_fixed;
    QStringList m_specialNames;
};

// The slots of a day table, as the scheduler reads them (first 20 records; missing ones inactive).
bool readDaySlots(Database& db, const QString& table, SlotArray& slots);

} // namespace vd
