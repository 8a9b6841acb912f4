#include "schedule/bell_watch.h"

#include "core/clock.h"
#include "core/warning_list.h"
#include "schedule/bell_check.h"
#include "schedule/today_schedule.h"
#include "sound/bell_player.h"
#include "sound/melody_check.h"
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
    for (const QString& dir : { folder.studentFolder(), folder.teacherFolder(), folder.exitFolder() })
        if (QDir(dir).exists())
            m_watcher.addPath(dir);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BellWatch::checkSoon);
    connect(m_settings, &SettingsModel::changed, this, [this](const QString& field) {
        for (BellKind kind : { BellKind::Student, BellKind::Teacher, BellKind::Exit }) {
            const BellPlayer::Bell b = BellPlayer::bell(kind);
            if (field == b.melodyField || field == b.volumeField)
                checkSoon();
        }
    });
}

void BellWatch::checkSoon()
{
    if (!m_soon.isActive())
        m_soon.start();
}

void BellWatch::checkNow()
{
    m_soon.stop();
    BellCheckInput in;
    in.now = m_clock->now();
    in.slots = &m_today->slots();
    in.unreadable = m_today->unreadableTimes();
    in.schedulerRunning = m_running ? m_running() : true;
    for (BellKind kind : { BellKind::Student, BellKind::Teacher, BellKind::Exit }) {
        const BellPlayer::Bell b = BellPlayer::bell(kind);
        const QString melody = m_settings->text(b.melodyField);
        QString folder;
        switch (kind) {
        case BellKind::Student:
            folder = m_folder.studentFolder();
            break;
        case BellKind::Teacher:
            folder = m_folder.teacherFolder();
            break;
        case BellKind::Exit:
            folder = m_folder.exitFolder();
            break;
        }
        in.melodyProblem[int(kind)] = melody.trimmed().isEmpty()
            ? MelodyCheck::text(MelodyCheck::Problem::NotChosen)
            : MelodyCheck::text(MelodyCheck::checkIn(folder, melody));
        in.volume[int(kind)] = m_settings->number(b.volumeField);
    }
    const QHash<QString, QString> found = checkBells(in);
    for (auto it = found.begin(); it != found.end(); ++it)
        m_warnings->set(it.key(), it.value());
}

} // namespace vd
