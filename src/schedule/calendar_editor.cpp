/*
 * Hands each calendar edit to the Calendar it was given and turns the returned bool and error text
 * into one Result. The methods keep nothing between calls, so every edit acts on the Calendar that
 * the window also reads.
 */
#include "schedule/calendar_editor.h"

namespace vd {

namespace {
// The flag decides, not the text: an error text left beside a successful store is dropped.
Result resultOf(bool stored, const QString& error)
{
    return stored ? Result() : Result::failure(error);
}
} // namespace

Result CalendarEditor::save(CalendarEntry& entry)
{
    QString error;
    const bool stored = m_calendar.save(m_db, entry, &error);
    return resultOf(stored, error);
}

Result CalendarEditor::remove(int id)
{
    QString error;
    const bool stored = m_calendar.remove(m_db, id, &error);
    return resultOf(stored, error);
}

Result CalendarEditor::setFixedHolidayActive(int id, bool active)
{
    QString error;
    const bool stored = m_calendar.setFixedHolidayActive(m_db, id, active, &error);
    return resultOf(stored, error);
}

Result CalendarEditor::renameSpecialDay(int n, const QString& name)
{
    QString error;
    const bool stored = m_calendar.renameSpecialDay(m_db, n, name, &error);
    return resultOf(stored, error);
}

} // namespace vd
