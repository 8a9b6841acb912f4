#include "schedule/week_watch.h"

#include "core/clock.h"
#include "core/warning_list.h"
#include "schedule/day_loader.h"
#include "schedule/today_schedule.h"
#include "store/database.h"
#include "store/settings_model.h"

#include <QSqlQuery>

namespace vd {

WeekWatch::WeekWatch(const QString& databaseFile, const Calendar& calendar, const TodaySchedule* today,
    SettingsModel* settings, const Clock* clock, WarningList* warnings, QObject* parent)
    : QObject(parent)
    , m_file(databaseFile)
    , m_calendar(calendar)
    , m_today(today)
    , m_settings(settings)
    , m_clock(clock)
    , m_warnings(warnings)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(SoonMs);
    connect(&m_soon, &QTimer::timeout, this, &WeekWatch::refreshNow);
    m_period.setInterval(PeriodMs);
    connect(&m_period, &QTimer::timeout, this, &WeekWatch::refreshNow);
    m_period.start();
    // Opened with the session, as its own connection is: a file held open is the one the program started on.
    ensureOpen();
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& field) {
        for (const BellKindInfo& kind : bellKinds())
            if (field == kind.volumeField)
                refreshSoon();
    });
}

WeekWatch::~WeekWatch() = default;

bool WeekWatch::ensureOpen()
{
    if (m_db && m_db->isOpen())
        return true;
    m_db = std::make_unique<Database>();
    if (!m_db->open(m_file)) {
        m_db.reset();
        return false;
    }
    // A busy file is waited on as briefly as the day loader waits: this runs between the window's events.
    QSqlQuery(m_db->connection()).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(DayLoader::BusyWaitMs));
    return true;
}

void WeekWatch::refreshSoon()
{
    if (!m_soon.isActive())
        m_soon.start();
}

void WeekWatch::refreshNow()
{
    m_soon.stop();
    const QDateTime now = m_clock->now();
    QList<WeekDay> days;
    const bool read = ensureOpen() && week_ahead::readWeek(*m_db, m_calendar, now.date(), week_ahead::ReadDays, days);
    if (!read && !m_days.isEmpty()) {
        // The file is busy (a backup, another program): the days read before stand until the next read, rather
        // than a week without bells, which would clear the warnings and say no bell comes.
        follow();
        return;
    }
    // Today rings what was loaded for it: the same slots the tick walks, also while the file is busy.
    if (m_today && m_today->loadedFor() == now.date() && !days.isEmpty()) {
        days.first().plan = m_today->plan();
        days.first().slots = m_today->slots();
    }
    m_days = days;
    m_later.reset();
    if (!week_ahead::nextBell(m_days, now) && m_db)
        m_later = m_calendar.nextBellAfter(*m_db, now.date().addDays(week_ahead::ReadDays).startOfDay());

    week_ahead::CheckInput in;
    in.now = now;
    in.days = m_days;
    for (const BellKindInfo& kind : bellKinds())
        in.volumeText[int(kind.kind)] = m_settings->text(kind.volumeField);
    const QHash<QString, QString> found = week_ahead::check(in);
    for (auto it = found.begin(); it != found.end(); ++it)
        m_warnings->set(it.key(), it.value());
    follow();
}

void WeekWatch::follow()
{
    const QDateTime now = m_clock->now();
    // Past the days read (midnight came before the next read): read them again.
    if (!m_days.isEmpty() && now.date() != m_days.first().date && !m_soon.isActive())
        refreshSoon();
    m_next = week_ahead::nextBell(m_days, now);
    if (m_todayNext) {
        const std::optional<UpcomingBell> tick = m_todayNext();
        if (tick && tick->at.date() == now.date() && tick->at > now)
            m_next = tick;
    }
    if (!m_next && m_later && m_later->at > now)
        m_next = m_later;
    const QString line = week_ahead::nextBellLine(m_next, now, m_running ? m_running() : true);
    if (line == m_line)
        return;
    m_line = line;
    Q_EMIT lineChanged(m_line);
}

} // namespace vd
