#pragma once

#include "core/bell_kind.h"
#include "schedule/calendar.h"
#include "schedule/schedule_slot.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vd {

// A second of the wall clock as one number (days and seconds of local date and time), so the tick
// counts seconds without time-zone look-ups. A clock change (also a summer-time change) is a jump.
qint64 wallSecond(const QDateTime& t);
QDateTime fromWallSecond(qint64 second);

// Which seconds have had their bells handled. The tick may ring the bells of a second a little
// before it begins (so the sound is heard on the second); `ahead` says the last one was rung early.
struct BellLedger {
    qint64 through = -1; // a wallSecond(); -1 before the first tick
    bool ahead = false;
    bool isValid() const { return through >= 0; }
};

// The seconds whose bells are due now, and the ledger after them. A gap of up to MaxCatchUpSeconds
// is caught up second by second; a longer jump forward (clock set forward) rings only the second
// reached, and a clock set back rings that second again. A second is never handled twice in a row.
struct DueSeconds {
    QList<qint64> seconds; // wallSecond()s
    BellLedger ledger;
};
DueSeconds dueSeconds(const BellLedger& ledger, qint64 upTo, bool ringingAhead = false);
inline constexpr int MaxCatchUpSeconds = 5;

// The bells whose time is `second`, walking the slots as the tick does: slot by slot, up to and
// including the first active slot with a bell still ahead.
QList<BellKind> bellsAt(const SlotArray& slots, const QTime& second);

// A bell that is due, with the row it comes from and its second, for the bell log.
struct DueBell {
    BellKind kind;
    int slot; // 1..20
    QDateTime second;
};
QList<DueBell> dueBellsAt(const SlotArray& slots, const QDateTime& second);

// The settings the tick reads.
struct TickSettings {
    bool instantInfo = true; // "Anlık Bilgi " (Check14)
    QString message; // MESAJ_METNI
    QString shutdownTime; // BILGISAYAR_KAPAT
};

struct TickInput {
    QDateTime now; // milliseconds are ignored
    const SlotArray* slots = nullptr;
    TickSettings settings;
    BellLedger ledger; // bells handled so far
    QDateTime previousTick; // the second of the previous tick; invalid for the first
    // A day the calendar keeps without bells: its status text ("Bugün tatil: ...") stands for the period, and
    // the first bell after it is shown as the next one. Empty on a school day.
    QString silentDay;
    std::optional<UpcomingBell> upcoming;
};

// The next bell as the tick sees it: the values every view formats in its own way.
struct NextBell {
    BellKind kind = BellKind::Student;
    QDateTime at; // its second
    qint64 secondsLeft = 0;
    int slot = 0; // its timetable row 1..20; 0 for a bell of a later day
    QString period; // the period until it rings: "3.Ders", "3.Tenefüs", or the silent day's text
};

// What one tick found, first as values, then as the label texts formatted from them (tick_text::format).
struct TickResult {
    std::optional<NextBell> nextBell; // none after the day's last bell
    QString period; // Label32: the next bell's period, "Serbest Zaman", or the silent day's text
    QString clock; // Label13
    QString date; // Label12
    QString nextBellTime; // Label25
    QString nextBellKind; // Label41
    QString timeLeft; // Label26
    QString displayHeading; // Label1 of the display screen
    QString displayTime; // Label2
    QString displayInfo; // Label3
    std::optional<bool> breakMusic; // set only when an exit bell is next
    QList<BellKind> bells; // to ring now, in order
    QList<DueBell> dueBells; // the same bells with their rows and seconds
    BellLedger ledger;
    bool shutdown = false;
};

// One tick of the scheduler: a pure function of its input.
TickResult computeTick(const TickInput& input);

// The shutdown time of the box as a time of day: its first five characters after trimming, read as
// hh:mm. Invalid when shorter or no valid time (25:70), so it never matches.
QTime shutdownTimeOf(const QString& text);

// True when the shutdown time's second lies in (previous, now]: the tick of that second, or a late
// tick a few seconds after it. Never twice for one second.
bool shutdownDue(const QString& shutdownText, const QDateTime& previous, const QDateTime& now);

// The input rule of the shutdown-time box: at most five characters, ':' in the third place, a digit or
// '0' elsewhere.
QString shutdownTimeInput(const QString& text);

// The texts of the tick, for the status page and the display screen.
namespace tick_text {
inline const QString FreeTime = QStringLiteral("Serbest Zaman");
QString timeText(const QTime& t); // hh:mm:ss, the clock's format
QString dateText(const QDate& d); // "31 Aralık 2026 Perşembe"
QString kindText(BellKind kind); // the kind's name: "Öğrenci Zili", ...
// The display screen's heading before a bell ("Derse Giriş Ziline\rKalan Süre:"); without one, empty.
QString displayHeading(const std::optional<BellKind>& kind);
// The time left until a bell on another day: "hh:mm:ss" with as many hours as it takes ("93:41:18"),
// from 100 hours on the whole days ("14 gün").
QString timeLeftText(qint64 seconds);
// Fills the label texts of `r` from its values (next bell, period) and the tick's settings: the one place
// where the tick's values become texts.
void format(TickResult& r, const QTime& now, const TickSettings& settings);
} // namespace tick_text

} // namespace vd
