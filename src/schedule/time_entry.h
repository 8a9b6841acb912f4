#pragma once

#include <QString>

namespace vd {

// A time of day as the operator types it into the timetable ("hh:mm" through the "##:##" mask).
struct TimeEntry {
    enum Kind {
        Time, // a valid time of day; `stored` holds it as "hh:mm"
        Empty, // nothing typed: the field is cleared (NULL, a time that equals nothing)
        Invalid, // no time of day (24:00, 12:60, 9:5): refused, the stored value stays
    };
    Kind kind = Empty;
    QString stored;

    // Mask blanks ('_') and spaces are ignored; the hour may have one digit, the minutes need two.
    static TimeEntry parse(const QString& typed);

    static QString refusedMessage(const QString& typed);
};

} // namespace vd
