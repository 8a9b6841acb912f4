/*
 * Keeps the TodaySchedule it is given filled for the current date, driven by a one-shot timer that
 * arms itself again after each pass. load() reads the database at once, while adopt() only moves
 * an already read day into place or notes the date in m_wanted for the timer to fetch. The timer
 * pass retries what is missing and, from 23:59, fills m_next for the coming day. Both load() and
 * adopt() emit loaded() once the day's slots are in place.
 */
#include "schedule/day_loader.h"

#include "core/logging.h"

#include "core/clock.h"
#include "store/database.h"

#include <QSqlQuery>

namespace vd {

DayLoader::DayLoader(
    const QString& databaseFile, TodaySchedule* today, const Clock* clock, const Calendar* calendar, QObject* parent)
    : QObject(parent)
    , m_file(databaseFile)
    , m_today(today)
    , m_clock(clock)
    , m_calendar(calendar)
{
    m_timer.setSingleShot(true);
    // Qt's default coarse timer may be off by about 5 percent, some 50 ms in a second, which would
    // blur the distance kept from the tick.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &DayLoader::onTimer);
    armTimer();
}

// Defaulted here because unique_ptr needs the complete Database type to delete it, and the header
// only declares that class.
DayLoader::~DayLoader() = default;

bool DayLoader::ensureOpen()
{
    if (m_db && m_db->isOpen())
        return true;
    m_db = std::make_unique<Database>();
    if (!m_db->open(m_file)) {
        m_error = m_db->lastError();
        m_db.reset();
        return false;
    }
    // A busy file (a backup holding its lock) is waited on only this long: the next try comes a second later.
    QSqlQuery(m_db->connection()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyWaitMs));
    return true;
}

// The text is refreshed on every call, but the log line and the signal come only when the state
// changes, so a failure retried each second is reported once.
void DayLoader::setFailing(bool failing, const QString& error)
{
    m_error = error;
    if (failing == m_failing)
        return;
    m_failing = failing;
    if (failing)
        qCInfo(lcSchedule) << "today's timetable could not be read:" << error;
    else
        qCInfo(lcSchedule) << "today's timetable can be read again";
    Q_EMIT failingChanged(failing);
}

bool DayLoader::load(const QDate& date)
{
    m_next.reset(); // read again when next needed: the timetable may have changed
    if (!ensureOpen()) {
        m_wanted = date;
        setFailing(true, m_error);
        return false;
    }
    if (!m_today->load(*m_db, date, m_calendar)) {
        m_wanted = date;
        setFailing(true, m_today->lastError());
        return false;
    }
    m_wanted.reset();
    setFailing(false, QString());
    qCInfo(lcSchedule) << "loaded" << date.toString(Qt::ISODate) << "from" << m_today->table();
    Q_EMIT loaded(date);
    return true;
}

void DayLoader::adopt(const QDate& date)
{
    if (m_today->loadedFor() == date)
        return;
    if (m_next && m_next->loadedFor() == date) {
        *m_today = *m_next;
        m_next.reset();
        m_wanted.reset();
        Q_EMIT loaded(date);
        return;
    }
    // Nothing read ahead: the day keeps its slots until the load beside the tick succeeds.
    if (!m_wanted || *m_wanted != date)
        m_wanted = date;
}

bool DayLoader::readAhead(const QDate& date, SlotArray& slots) const
{
    if (!m_next || m_next->loadedFor() != date)
        return false;
    slots = m_next->slots();
    return true;
}

// Aims at the next RetryPhaseMs point of the second: at .200 it waits 300 ms, at .900 the sum is
// -400, so 600 ms. At .480 only 20 ms would be left, so it waits 1020 and a timer that fired
// slightly early does not run twice for one point.
void DayLoader::armTimer()
{
    const int msec = m_clock->now().time().msec();
    int wait = RetryPhaseMs - msec;
    if (wait <= 50)
        wait += 1000;
    m_timer.start(wait);
}

void DayLoader::onTimer()
{
    const QDateTime now = m_clock->now();
    const QDate today = now.date();
    if (m_today->loadedFor() != today || m_wanted) {
        // A failed or missed load: today's table, whatever was asked before.
        load(today);
    } else if (now.time() >= QTime(23, 59) && (!m_next || m_next->loadedFor() != today.addDays(1))) {
        // Read into a copy, so a failed attempt leaves both today's slots and m_next as they were;
        // the next pass tries again.
        TodaySchedule next = *m_today;
        if (ensureOpen() && next.load(*m_db, today.addDays(1), m_calendar))
            m_next = next;
    }
    armTimer();
}

} // namespace vd
