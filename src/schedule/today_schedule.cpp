#include "schedule/today_schedule.h"

#include "store/database.h"
#include "store/record_source.h"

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

bool TodaySchedule::load(Database& db, const QDate& date)
{
    const QString table = dayTableFor(date);
    m_date = date;
    if (!table.isEmpty())
        m_table = table;
    m_slots = SlotArray {};
    if (m_table.isEmpty())
        return true;
    RecordSource source(db);
    if (!source.setTable(m_table) || !source.refresh())
        return false;
    int n = 1;
    for (; !source.eof() && n <= 20; source.moveNext(), ++n) {
        ScheduleSlot& slot = m_slots[n];
        slot.active = source.flag(QStringLiteral("AKTIF"));
        slot.student = parseTime(source.value(QStringLiteral("OGRENCI")));
        slot.teacher = parseTime(source.value(QStringLiteral("OGRETMEN")));
        slot.exit = parseTime(source.value(QStringLiteral("CIKIS")));
        slot.breakMusic = source.flag(QStringLiteral("MUZIK"));
    }
    return true;
}

} // namespace vd
