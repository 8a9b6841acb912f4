#pragma once

#include "core/data_folder.h"

#include <QDate>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>

namespace vd {

class SettingsModel;
class TodaySchedule;
class WarningList;
class Clock;

// Runs the look ahead at today's remaining bells and keeps its warnings in the list: at start, at
// midnight, after an edit of the timetable, a melody folder or a bell setting, when the scheduler stops
// or starts, and once a minute besides. A check is queued and runs between ticks, never inside one.
class BellWatch : public QObject {
    Q_OBJECT
public:
    BellWatch(const DataFolder& folder, SettingsModel* settings, const TodaySchedule* today, const Clock* clock,
        WarningList* warnings, QObject* parent = nullptr);

    void setSchedulerRunning(std::function<bool()> running) { m_running = std::move(running); }
    // Why the melody file at `path` would not play ("melodi bulunamadı", ...; empty when it can). `path` is
    // empty for a bell without a melody chosen. Without it no melody is warned of.
    void setMelodyCheck(std::function<QString(const QString& path)> check) { m_melodyCheck = std::move(check); }

    void checkSoon(); // coalesces a burst of changes into one check
    void checkNow();

    static constexpr int SoonMs = 150;
    static constexpr int PeriodMs = 60000;

private:
    DataFolder m_folder;
    SettingsModel* m_settings;
    const TodaySchedule* m_today;
    const Clock* m_clock;
    WarningList* m_warnings;
    std::function<bool()> m_running;
    std::function<QString(const QString&)> m_melodyCheck;
    QFileSystemWatcher m_watcher;
    QTimer m_soon;
    QTimer m_period;
};

} // namespace vd
