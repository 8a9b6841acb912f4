#pragma once

#include "core/result.h"
#include "schedule/calendar.h"

namespace vd {

class Database;

// The calendar window's edits, without the window: each checks what it is given, stores it (one statement,
// so it is whole or not there) and reads the calendar anew; the Result says in the operator's words why
// nothing was stored. The window reads the calendar through calendar().
class CalendarEditor {
public:
    CalendarEditor(Database& db, Calendar& calendar)
        : m_db(db)
        , m_calendar(calendar)
    {
    }

    const Calendar& calendar() const { return m_calendar; }

    // A new entry (id 0, which then gets its id) or a change of a stored one.
    Result save(CalendarEntry& entry);
    Result remove(int id);
    Result setFixedHolidayActive(int id, bool active);
    Result renameSpecialDay(int n, const QString& name);

private:
    Database& m_db;
    Calendar& m_calendar;
};

} // namespace vd
