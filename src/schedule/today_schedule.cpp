/*
 * Works out which day table applies to a date and reads its rows into numbered slots. load() takes
 * the plan from the calendar, or from the weekday name when there is none, then either empties the
 * slots for a silent day or fills them through readSlots(). Results are gathered in locals and
 * reach the members only after the read succeeds, so a failed load changes nothing but the error
 * text.
 */
#include "schedule/today_schedule.h"

#include "store/database.h"
#include "store/fields.h"
#include "store/record_source.h"
#include "store/schema.h"

#include <QLocale>

namespace vd {

QString TodaySchedule::dayTableFor(const QDate& date)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString name = turkish.toString(date, QStringLiteral("dddd"));
    static const QList<QPair<QString, QString>> table {
        { QStringLiteral("Pazartesi"), QStringLiteral("PAZARTESI") },
        { QStringLiteral("Salı"), QStringLiteral("SALI") },
        { QStringLiteral("Çarşamba"), QStringLiteral("CARSAMBA") },
        { QStringLiteral("Perşembe"), QStringLiteral("PERSEMBE") },
        { QStringLiteral("Cuma"), QStringLiteral("CUMA") },
        { QStringLiteral("Cumartesi"), QStringLiteral("CUMARTESI") },
        { QStringLiteral("Pazar"), QStringLiteral("PAZAR") },
    };
    // Whole names are compared, so "Cumartesi" does not match "Cuma". An invalid date formats to
    // an empty string and finds no table.
    for (const auto& [day, tableName] : table)
        if (day == name)
            return tableName;
    return {};
}

QTime TodaySchedule::parseTime(const QVariant& stored)
{
    if (stored.isNull())
        return {};
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return {};
    // The formats are tried in turn: "09:05" fits the first, "9:05" the second and "09:05:30" the
    // third, which keeps its seconds.
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("H:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        return {};
    return QTime(t.hour(), t.minute(), t.second());
}

bool TodaySchedule::readSlots(
    Database& db, const QString& table, SlotArray& slots, QList<UnreadableTime>* unreadable, QString* error)
{
    RecordSource source(db);
    if (!source.setTable(table) || !source.refresh()) {
        if (error)
            *error = source.lastError();
        return false;
    }
    // Filled from index 1, so element 0 keeps its default value.
    SlotArray read {};
    QList<UnreadableTime> bad;
    int n = 1;
    for (; !source.eof() && n <= schema::SlotCount; source.moveNext(), ++n) {
        ScheduleSlot& slot = read[n];
        slot.active = source.flag(field::AKTIF);
        for (const BellKindInfo& b : bellKinds())
            slot.time(b.kind) = parseTime(source.value(b.timeField));
        slot.breakMusic = source.flag(field::MUZIK);
        if (!slot.active)
            continue;
        // Only active rows get here. A blank time is not reported, while "25:99" has text but does
        // not parse, so it is listed with its row number.
        for (const BellKindInfo& b : bellKinds()) {
            const QVariant stored = source.value(b.timeField);
            const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
            if (!text.isEmpty() && !parseTime(stored).isValid())
                bad.append({ n, b.timeField, text });
        }
    }
    slots = read;
    if (unreadable)
        *unreadable = bad;
    return true;
}

bool TodaySchedule::load(Database& db, const QDate& date, const Calendar* calendar)
{
    DayPlan plan;
    if (calendar) {
        plan = calendar->planFor(date);
    } else {
        plan.table = dayTableFor(date);
    }
    if (plan.silent()) {
        m_upcoming = calendar->nextBellAfter(db, date.startOfDay());
        m_plan = plan;
        m_date = date;
        m_slots = SlotArray {};
        m_table.clear();
        m_unreadable.clear();
        m_error.clear();
        return true;
    }
    // Without a table name in the plan, the table loaded before is read again. If that is empty
    // too, nothing is read and the load succeeds with default slots.
    const QString table = plan.table.isEmpty() ? m_table : plan.table;
    SlotArray slots {};
    QList<UnreadableTime> unreadable;
    // Read first: a failed read leaves the day as it was, its slots included.
    if (!table.isEmpty() && !readSlots(db, table, slots, &unreadable, &m_error))
        return false;
    m_plan = plan;
    m_date = date;
    m_table = table;
    m_slots = slots;
    m_unreadable = unreadable;
    // The upcoming bell is kept only for a silent day, so one left from an earlier load is
    // dropped.
    m_upcoming.reset();
    m_error.clear();
    return true;
}

} // namespace vd
