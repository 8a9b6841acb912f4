/*
 * Decides which timetable, if any, rules a date, and stores the dated entries, fixed holidays and
 * special days behind that decision. ensureTables() has to have run before load(), which queries
 * the tables it creates and copies them into memory. planFor() answers from that copy alone, while
 * the two bell look-aheads also read the chosen day table from the database. The editing methods
 * write to the database first and then reload the copy.
 */
#include "schedule/calendar.h"

#include "schedule/today_schedule.h"
#include "store/database.h"
#include "store/fields.h"
#include "store/record_source.h"
#include "store/schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vd {

namespace {
// Year first and zero-padded, so the text order of BASLANGIC in load()'s ORDER BY is also date
// order.
constexpr auto DateFormat = "yyyy-MM-dd";

struct NationalHoliday {
    int month;
    int day;
    const char* name;
};
// The national holidays of fixed date; the moving religious holidays are entered by the school.
constexpr NationalHoliday NationalHolidays[] = {
    { 1, 1, "1 Ocak Yılbaşı" },
    { 4, 23, "23 Nisan Ulusal Egemenlik ve Çocuk Bayramı" },
    { 5, 1, "1 Mayıs Emek ve Dayanışma Günü" },
    { 5, 19, "19 Mayıs Atatürk'ü Anma, Gençlik ve Spor Bayramı" },
    { 7, 15, "15 Temmuz Demokrasi ve Millî Birlik Günü" },
    { 8, 30, "30 Ağustos Zafer Bayramı" },
    { 10, 29, "29 Ekim Cumhuriyet Bayramı" },
};

QString sqlError(const QSqlQuery& q)
{
    return q.lastError().text();
}

// Runs a statement that is already prepared and bound. `error` may be null, and is written only on
// failure.
bool exec(QSqlQuery& q, QString* error)
{
    if (q.exec())
        return true;
    if (error)
        *error = sqlError(q);
    return false;
}

bool execText(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = sqlError(q);
    return false;
}

QString notStored(const QString& reason)
{
    return QStringLiteral("Takvim kaydedilemedi: %1").arg(reason);
}

// Runs a prepared statement that stores an edit; on failure *error says so in Turkish.
bool store(QSqlQuery& q, QString* error)
{
    QString sql;
    if (exec(q, &sql))
        return true;
    if (error)
        *error = notStored(sql);
    return false;
}

// The first bell of a day that starts at `from` (midnight for a day to come), walking the slots as the tick does.
std::optional<UpcomingBell> firstBellOf(const SlotArray& slots, const QDate& day, const QTime& from, bool fromMidnight)
{
    // Row order decides, not the earliest time: with 10:00 in row 1 and 09:00 in row 2, a search
    // from 08:00 returns 10:00.
    for (int i = 1; i <= schema::SlotCount; ++i) {
        const ScheduleSlot& s = slots[i];
        if (!s.active)
            continue;
        for (BellKind kind : AllBellKinds) {
            // `from < t` leaves out a bell due exactly at `from`. fromMidnight skips that test, as
            // a bell at 00:00 of a later day would otherwise be missed.
            const QTime& t = s.time(kind);
            if (t.isValid() && (fromMidnight || from < t))
                return UpcomingBell { QDateTime(day, t), kind };
        }
    }
    return std::nullopt;
}
} // namespace

QString DayPlan::silentText() const
{
    if (!silent())
        return {};
    return QStringLiteral("Bugün tatil: %1").arg(name);
}

// The name is put into SQL text, since a table name cannot be a bound value. `n` is not checked
// here; the callers in this class keep it within 1 to SpecialDayCount.
QString Calendar::specialDayTable(int n)
{
    return QStringLiteral("OZEL%1").arg(n);
}

QString Calendar::kindText(CalendarEntry::Kind kind)
{
    return kind == CalendarEntry::Kind::NoBells ? QStringLiteral("Zil Yok") : QStringLiteral("Özel Program");
}

// Creates what is absent and leaves existing rows alone, so it can run on a database already in
// use. Everything happens in one transaction: a failure halfway rolls back the tables and rows
// added so far.
bool Calendar::ensureTables(Database& db, QString* error)
{
    QSqlDatabase& c = db.connection();
    // Read once, before anything is created, so the tests below tell which tables existed
    // beforehand.
    const QStringList present = c.tables();
    if (!c.transaction()) {
        if (error)
            *error = c.lastError().text();
        return false;
    }
    // Only rolls back; the failing step has already filled *error.
    auto fail = [&] {
        c.rollback();
        return false;
    };
    if (!present.contains(QStringLiteral("TAKVIM"))
        && !execText(c,
            QStringLiteral("CREATE TABLE TAKVIM (ID INTEGER PRIMARY KEY AUTOINCREMENT, BASLANGIC TEXT NOT NULL, "
                           "BITIS TEXT NOT NULL, AD TEXT, TUR INTEGER NOT NULL DEFAULT 0, OZEL_GUN INTEGER)"),
            error))
        return fail();
    // The holidays are inserted only along with the new table. Seeding them on later runs could
    // bring back rows or flags that have since been changed.
    if (!present.contains(QStringLiteral("RESMI_TATIL"))) {
        if (!execText(c,
                QStringLiteral("CREATE TABLE RESMI_TATIL (ID INTEGER PRIMARY KEY, AY INTEGER NOT NULL, GUN INTEGER NOT "
                               "NULL, AD TEXT, AKTIF INTEGER NOT NULL DEFAULT 1)"),
                error))
            return fail();
        // Ids follow the array order, from 1 for the first holiday to 7 for the last.
        int id = 1;
        for (const NationalHoliday& h : NationalHolidays) {
            QSqlQuery ins(c);
            ins.prepare(QStringLiteral("INSERT INTO RESMI_TATIL (ID, AY, GUN, AD, AKTIF) VALUES (?, ?, ?, ?, 1)"));
            ins.addBindValue(id++);
            ins.addBindValue(h.month);
            ins.addBindValue(h.day);
            ins.addBindValue(QString::fromUtf8(h.name));
            if (!exec(ins, error))
                return fail();
        }
    }
    if (!present.contains(QStringLiteral("OZEL_GUN"))
        && !execText(c, QStringLiteral("CREATE TABLE OZEL_GUN (ID INTEGER PRIMARY KEY, AD TEXT)"), error))
        return fail();
    for (int n = 1; n <= SpecialDayCount; ++n) {
        QSqlQuery name(c);
        // OR IGNORE keeps the name of a special day that has been renamed; only an absent id gets
        // the default.
        name.prepare(QStringLiteral("INSERT OR IGNORE INTO OZEL_GUN (ID, AD) VALUES (?, ?)"));
        name.addBindValue(n);
        name.addBindValue(QStringLiteral("Özel Gün %1").arg(n));
        if (!exec(name, error))
            return fail();
        const QString table = specialDayTable(n);
        if (!present.contains(table)) {
            QStringList cols;
            // Columns come from the schema's field list, so the special-day tables match its
            // definition of a day table. The key field is written out by hand to make it the
            // primary key.
            for (const FieldDef& f : schema::dayTable(table).fields)
                cols << (f.type == FieldType::Key ? QStringLiteral("ID INTEGER PRIMARY KEY")
                                                  : f.name + u' ' + schema::sqlType(f.type));
            if (!execText(c, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(QStringLiteral(", "))), error))
                return fail();
        }
        // Runs for an existing table too and fills gaps in its rows. An added row has AKTIF 0, so
        // it rings nothing until it is switched on.
        for (int id = 1; id <= schema::SlotCount; ++id) {
            QSqlQuery row(c);
            row.prepare(QStringLiteral("INSERT OR IGNORE INTO %1 (ID, AKTIF, MUZIK) VALUES (?, 0, 0)").arg(table));
            row.addBindValue(id);
            if (!exec(row, error))
                return fail();
        }
    }
    if (!c.commit()) {
        if (error)
            *error = c.lastError().text();
        return fail();
    }
    return true;
}

// Reads all three tables into locals and assigns the members at the very end. If a query fails,
// the calendar loaded earlier stays whole instead of being half replaced.
bool Calendar::load(Database& db)
{
    QSqlDatabase& c = db.connection();
    QList<CalendarEntry> entries;
    QSqlQuery q(c);
    if (!q.exec(QStringLiteral("SELECT ID, BASLANGIC, BITIS, AD, TUR, OZEL_GUN FROM TAKVIM ORDER BY BASLANGIC, ID")))
        return false;
    while (q.next()) {
        CalendarEntry e;
        e.id = q.value(0).toInt();
        e.start = QDate::fromString(q.value(1).toString(), QLatin1String(DateFormat));
        e.end = QDate::fromString(q.value(2).toString(), QLatin1String(DateFormat));
        e.name = q.value(3).toString();
        // Any stored number but 1 reads as NoBells. save() writes int(kind), so SpecialProgram has
        // to keep the value 1 for a record to load back as it was stored.
        e.kind = q.value(4).toInt() == 1 ? CalendarEntry::Kind::SpecialProgram : CalendarEntry::Kind::NoBells;
        e.specialDay = q.value(5).toInt();
        // A row with an unreadable date is left out of memory but stays in the table.
        if (e.start.isValid() && e.end.isValid())
            entries << e;
    }
    QList<FixedHoliday> fixed;
    if (!q.exec(QStringLiteral("SELECT ID, AY, GUN, AD, AKTIF FROM RESMI_TATIL ORDER BY AY, GUN, ID")))
        return false;
    while (q.next())
        fixed << FixedHoliday { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
            q.value(4).toInt() != 0 };
    QStringList names;
    // Defaults go in first, so the list has SpecialDayCount names even if rows are absent or
    // blank. Id n belongs at index n - 1.
    for (int n = 1; n <= SpecialDayCount; ++n)
        names << QStringLiteral("Özel Gün %1").arg(n);
    if (!q.exec(QStringLiteral("SELECT ID, AD FROM OZEL_GUN")))
        return false;
    while (q.next()) {
        const int n = q.value(0).toInt();
        if (n >= 1 && n <= SpecialDayCount && !q.value(1).toString().trimmed().isEmpty())
            names[n - 1] = q.value(1).toString();
    }
    m_entries = entries;
    m_fixed = fixed;
    m_specialNames = names;
    return true;
}

// The first match decides, so the order of the loops is the order of precedence: dated entry,
// active fixed holiday, then the ordinary table for the date.
DayPlan Calendar::planFor(const QDate& date) const
{
    DayPlan plan;
    // A dated entry, made for this year, wins over a holiday of fixed date.
    for (const CalendarEntry& e : m_entries) {
        if (!e.covers(date))
            continue;
        plan.name = e.name;
        // A special program whose day number is out of range names no table, so it falls to the
        // other branch and the day is treated as a holiday.
        if (e.kind == CalendarEntry::Kind::SpecialProgram && e.specialDay >= 1 && e.specialDay <= SpecialDayCount) {
            plan.kind = DayPlan::Kind::Special;
            plan.table = specialDayTable(e.specialDay);
        } else {
            // The table name stays empty, which is how nextBellAfter() knows to skip the day.
            plan.kind = DayPlan::Kind::Holiday;
        }
        return plan;
    }
    for (const FixedHoliday& h : m_fixed) {
        // Year is not compared, so the holiday returns every year.
        if (h.active && h.month == date.month() && h.day == date.day()) {
            plan.kind = DayPlan::Kind::Holiday;
            plan.name = h.name;
            return plan;
        }
    }
    plan.table = TodaySchedule::dayTableFor(date);
    return plan;
}

QList<CalendarEntry> Calendar::upcoming(const QDate& from) const
{
    QList<CalendarEntry> out;
    // Compares the end date, so an entry already under way on `from` is included. The order by
    // start date from load() is kept.
    for (const CalendarEntry& e : m_entries)
        if (e.end >= from)
            out << e;
    return out;
}

// Returns the reason an entry cannot be stored, or an empty text if it can. Overlaps are sought
// among the entries in memory, so those must be loaded.
QString Calendar::check(const CalendarEntry& e) const
{
    if (!e.start.isValid() || !e.end.isValid())
        return QStringLiteral("Başlangıç ve bitiş tarihi geçerli bir tarih olmalı.");
    if (e.end < e.start)
        return QStringLiteral("Bitiş tarihi başlangıç tarihinden önce olamaz.");
    if (e.name.trimmed().isEmpty())
        return QStringLiteral("Bir ad yazın (örneğin \"Kurban Bayramı\").");
    if (e.kind == CalendarEntry::Kind::SpecialProgram && (e.specialDay < 1 || e.specialDay > SpecialDayCount))
        return QStringLiteral("Özel Program için bir özel gün seçin.");
    for (const CalendarEntry& other : m_entries) {
        // An entry being edited must not clash with its own stored dates. A new one has id 0 and
        // is compared with all.
        if (other.id == e.id && e.id != 0)
            continue;
        // Both end dates belong to the range: 10-12 and 12-15 of one month clash, because 10 <= 15
        // and 12 <= 12. 10-12 and 13-15 do not, as 13 <= 12 fails.
        if (e.start <= other.end && other.start <= e.end)
            return QStringLiteral("Bu tarihler \"%1\" kaydıyla çakışıyor (%2 - %3).")
                .arg(other.name, other.start.toString(QStringLiteral("dd.MM.yyyy")),
                    other.end.toString(QStringLiteral("dd.MM.yyyy")));
    }
    return {};
}

// Id 0 means a new entry and is inserted; any other id updates its row. check() comes first, so a
// refused entry never reaches the database.
bool Calendar::save(Database& db, CalendarEntry& e, QString* error)
{
    const QString problem = check(e);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    QSqlQuery q(db.connection());
    if (e.id == 0)
        q.prepare(QStringLiteral("INSERT INTO TAKVIM (BASLANGIC, BITIS, AD, TUR, OZEL_GUN) VALUES (?, ?, ?, ?, ?)"));
    else
        q.prepare(
            QStringLiteral("UPDATE TAKVIM SET BASLANGIC = ?, BITIS = ?, AD = ?, TUR = ?, OZEL_GUN = ? WHERE ID = ?"));
    // Values are bound by position, in the column order both statements share. The id comes last
    // because only the UPDATE has a WHERE.
    q.addBindValue(e.start.toString(QLatin1String(DateFormat)));
    q.addBindValue(e.end.toString(QLatin1String(DateFormat)));
    q.addBindValue(e.name.trimmed());
    q.addBindValue(int(e.kind));
    // A day number left over from an earlier choice is stored as NULL when the entry has no
    // special program.
    q.addBindValue(e.kind == CalendarEntry::Kind::SpecialProgram ? QVariant(e.specialDay) : QVariant());
    if (e.id != 0)
        q.addBindValue(e.id);
    if (!store(q, error))
        return false;
    // The caller's entry takes the new row's id, so saving it again updates that row instead of
    // adding a second.
    if (e.id == 0)
        e.id = q.lastInsertId().toInt();
    load(db);
    return true;
}

// An id without a row also returns true, since a DELETE that matches nothing is no SQL error.
bool Calendar::remove(Database& db, int id, QString* error)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM TAKVIM WHERE ID = ?"));
    q.addBindValue(id);
    if (!store(q, error))
        return false;
    load(db);
    return true;
}

bool Calendar::setFixedHolidayActive(Database& db, int id, bool active, QString* error)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE RESMI_TATIL SET AKTIF = ? WHERE ID = ?"));
    q.addBindValue(active ? 1 : 0);
    q.addBindValue(id);
    if (!store(q, error))
        return false;
    load(db);
    return true;
}

bool Calendar::renameSpecialDay(Database& db, int n, const QString& name, QString* error)
{
    if (n < 1 || n > SpecialDayCount || name.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Özel günün adı boş olamaz.");
        return false;
    }
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE OZEL_GUN SET AD = ? WHERE ID = ?"));
    q.addBindValue(name.trimmed());
    q.addBindValue(n);
    if (!store(q, error))
        return false;
    load(db);
    return true;
}

// `days` counts the days after today, so 7 looks at eight dates. Today is searched from the
// current time, later days from midnight.
std::optional<UpcomingBell> Calendar::nextBellAfter(Database& db, const QDateTime& now, int days) const
{
    for (int d = 0; d <= days; ++d) {
        const QDate day = now.date().addDays(d);
        const DayPlan plan = planFor(day);
        if (plan.table.isEmpty())
            continue;
        // Fresh for each day, so no row read for an earlier date can carry over.
        SlotArray slots {};
        // Gives up instead of going on: a later day's bell could be reported as next although the
        // unreadable day has an earlier one.
        if (!readDaySlots(db, plan.table, slots))
            return std::nullopt;
        if (auto bell = firstBellOf(slots, day, now.time(), d > 0))
            return bell;
    }
    return std::nullopt;
}

// Looks at today and tomorrow, and returns the first special day found with no bell, or an empty
// text.
QString Calendar::emptySpecialDayWarning(Database& db, const QDate& today) const
{
    for (int d = 0; d <= 1; ++d) {
        const DayPlan plan = planFor(today.addDays(d));
        if (plan.kind != DayPlan::Kind::Special)
            continue;
        SlotArray slots {};
        if (!readDaySlots(db, plan.table, slots))
            continue;
        // Searches the whole day from midnight, even for today. A special day whose bells have all
        // rung already is therefore not called empty.
        if (firstBellOf(slots, today.addDays(d), QTime(0, 0), true))
            continue;
        return QStringLiteral("%1 özel gün (%2): çizelgesi boş, zil çalmayacak")
            .arg(d == 0 ? QStringLiteral("Bugün") : QStringLiteral("Yarın"), plan.name);
    }
    return {};
}

bool readDaySlots(Database& db, const QString& table, SlotArray& slots)
{
    return TodaySchedule::readSlots(db, table, slots);
}

} // namespace vd
