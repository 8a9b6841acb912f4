#include "schedule/today_schedule.h"

#include "store/database.h"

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
    QTime t = QTime::fromString(s, QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("H:mm"));
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        return {};
    return QTime(t.hour(), t.minute(), t.second());
}

bool TodaySchedule::load(Database& db, const QDate& date, const Calendar* calendar)
{
    if (calendar) {
        m_plan = calendar->planFor(date);
    } else {
        m_plan = DayPlan {};
        m_plan.table = dayTableFor(date);
    }
    m_date = date;
    m_slots = SlotArray {};
    m_upcoming.reset();
    if (m_plan.silent()) {
        m_table.clear();
        m_upcoming = calendar->nextBellAfter(db, date.startOfDay());
        return true;
    }
    if (!m_plan.table.isEmpty())
        m_table = m_plan.table;
    if (m_table.isEmpty())
        return true;
    return readDaySlots(db, m_table, m_slots);
}

} // namespace vd
