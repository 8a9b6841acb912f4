#pragma once

#include "core/bell_kind.h"
#include "core/status_texts.h"
#include "schedule/scheduler_tick.h"
#include "sound/bell_log.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace vd {

class Scheduler;
class TodaySchedule;
class WarningList;

// The school day as the windows show it, read only: the next bell, today's bells with what became of them,
// why the day is silent, the warnings, what plays, and whether the bells run. The status page, the display
// screen and the board read this instead of the whole session; the session feeds it from each tick.
//
// changed() comes whenever any of it may have changed (several times a second at most, one tick's texts
// included); a reader takes what it shows from the getters then. A source left empty reads as nothing.
class SchoolDayView : public QObject {
    Q_OBJECT
public:
    // What the view reads; the session owns all of it and outlives the view's readers.
    struct Sources {
        const StatusTexts* texts = nullptr;
        const TodaySchedule* today = nullptr;
        const WarningList* warnings = nullptr;
        const BellLog* bellLog = nullptr;
        const Scheduler* scheduler = nullptr;
    };
    explicit SchoolDayView(const Sources& sources, QObject* parent = nullptr);

    // The next bell as of the last tick (it stays as it was while the bells are stopped); none after the
    // day's last bell and before the first tick.
    const std::optional<NextBell>& nextBell() const { return m_next; }
    // The period as of the last tick: "3.Ders", "3.Tenefüs", "Serbest Zaman" or the silent day's text.
    QString period() const;
    // Why today has no bells (the holiday's name), empty on a day with bells.
    QString silentDayReason() const;
    // The warnings of the status band, the most urgent first.
    QStringList warnings() const;
    // The now-playing line ("Öğrenci Zili: zil1.mp3 ..."), empty while nothing plays.
    QString nowPlaying() const;
    // True while the scheduler runs ("Başlat"), false after "Durdur".
    bool isRunning() const;

    // One bell of today's timetable and, once it has rung, what the bell log says of it.
    struct DayBell {
        int slot = 0; // 1..20
        BellKind kind = BellKind::Student;
        QTime time;
        std::optional<BellLog::Outcome> outcome; // none while it is to come (or was never logged)
        QString reason; // why it did not ring as chosen
    };
    // Today's bells in timetable order (rows, then student, teacher, exit), with their outcomes as of the
    // bell log's file of today (also lines of an earlier start today).
    QList<DayBell> todaysBells() const;

    // The label texts as the tick and the sound logic wrote them (the status page's, the display
    // screen's), formatted in one place from the values above.
    QString text(StatusTexts::Field field) const;

    // The session's: the values of the tick just computed (before its texts are written), and a change of a
    // source that has no signal of its own (a new bell log line, today's timetable loaded).
    void applyTick(const TickResult& result);
    void refresh();

Q_SIGNALS:
    void changed();

private:
    Sources m_sources;
    std::optional<NextBell> m_next;
    QString m_period;
};

} // namespace vd
