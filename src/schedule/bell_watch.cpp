/*
 * Gathers the input for checkBells() and copies the result into the warning list. Folder changes
 * and edits of a melody or volume setting go through checkSoon(), which starts a short one-shot
 * timer; that timer and the periodic one both end in checkNow(), which reads the clock, timetable
 * and settings afresh.
 */
#include "schedule/bell_watch.h"

#include "core/clock.h"
#include "core/warning_list.h"
#include "schedule/bell_check.h"
#include "schedule/today_schedule.h"
#include "store/settings_model.h"

#include <QDir>

namespace vd {

BellWatch::BellWatch(const DataFolder& folder, SettingsModel* settings, const TodaySchedule* today, const Clock* clock,
    WarningList* warnings, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_settings(settings)
    , m_today(today)
    , m_clock(clock)
    , m_warnings(warnings)
{
    m_soon.setSingleShot(true);
    m_soon.setInterval(SoonMs);
    connect(&m_soon, &QTimer::timeout, this, &BellWatch::checkNow);
    m_period.setInterval(PeriodMs);
    connect(&m_period, &QTimer::timeout, this, &BellWatch::checkNow);
    m_period.start();
    // The bell folders themselves: a melody deleted, renamed or copied in from outside the program too.
    for (const BellKindInfo& b : bellKinds())
        if (QDir(folder.path(b.folder)).exists())
            m_watcher.addPath(folder.path(b.folder));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BellWatch::checkSoon);
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& field) {
        for (const BellKindInfo& b : bellKinds())
            if (field == b.melodyField || field == b.volumeField)
                checkSoon();
    });
}

void BellWatch::checkSoon()
{
    // A running timer is not restarted, so a steady stream of changes cannot push the check back:
    // it comes SoonMs after the first of them.
    if (!m_soon.isActive())
        m_soon.start();
}

void BellWatch::checkNow()
{
    // This check covers whatever was queued, so a direct call drops the pending one.
    m_soon.stop();
    BellCheckInput in;
    in.now = m_clock->now();
    in.slots = &m_today->slots();
    in.unreadable = m_today->unreadableTimes();
    // Without a callback the scheduler counts as running.
    in.schedulerRunning = m_running ? m_running() : true;
    for (const BellKindInfo& b : bellKinds()) {
        const QString melody = m_settings->text(b.melodyField);
        const std::size_t k = std::size_t(b.kind);
        if (m_melodyCheck)
            in.melodyProblem[k]
                = m_melodyCheck(melody.trimmed().isEmpty() ? QString() : m_folder.path(b.folder) + melody);
        in.volume[k] = m_settings->number(b.volumeField);
    }
    const QHash<QString, QString> found = checkBells(in);
    // Empty texts are passed on too; skipping them would leave a warning standing after its cause
    // is gone.
    for (auto it = found.begin(); it != found.end(); ++it)
        m_warnings->set(it.key(), it.value());
}

} // namespace vd
