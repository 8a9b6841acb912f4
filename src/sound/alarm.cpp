/*
 * Sounds an emergency or drill alarm on a player of its own until someone ends it or its maximum
 * time runs out. start() picks the chosen melody or the generated signal, starts the time limit,
 * plays and logs. From then on the player's status changes drive the loop: a finished sound is
 * played again, a failed melody gives way to the signal, and a failed signal is retried. The three
 * ways to end an alarm, and its replacement by another, all meet in finish(). A player has to be
 * set before start() can succeed.
 */
#include "sound/alarm.h"

#include "core/clock.h"
#include "sound/alarm_signal.h"
#include "sound/bell_log.h"
#include "sound/media_player.h"
#include "sound/melody_check.h"

#include <QFileInfo>

namespace vd {

Alarm::Alarm(const DataFolder& folder, BellLog* log, const Clock* clock, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_log(log)
    , m_clock(clock)
{
    m_maxTimer.setSingleShot(true);
    m_maxTimer.setTimerType(Qt::PreciseTimer); // a coarse timer may end a 10-minute alarm half a minute early
    // The limit is logged in minutes with Turkish decimals: 90000 ms gives 1.5 and is written as
    // "1,5 dk".
    connect(&m_maxTimer, &QTimer::timeout, this, [this] {
        const double minutes = m_maxMs / 60000.0;
        finish(QStringLiteral("süre doldu (%1 dk)").arg(QLocale(QLocale::Turkish).toString(minutes, 'g', 3)));
    });
    m_retry.setSingleShot(true);
    m_retry.setInterval(1000);
    // The alarm may have ended during the one-second wait, so the flag is read again before
    // playing.
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (m_active)
            play(AlarmSignal::address(m_kind));
    });
}

// The old player is disconnected first, so its late status changes can't steer an alarm on the new
// one. Null is accepted; start() then returns false.
void Alarm::setPlayer(MediaPlayer* player)
{
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (m_player)
        connect(m_player, &MediaPlayer::statusChanged, this, &Alarm::onPlayerStatus);
}

namespace {
// Only a bare name of a file in the Alarm folder is taken; a name leading to another place plays the signal.
bool isBareName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String("..") && name != QLatin1String(".");
}
} // namespace

// An empty result means either that no melody is chosen or that the chosen one can be played;
// addressFor() therefore tests for an empty name itself.
QString Alarm::chosenProblem(AlarmKind kind) const
{
    const QString melody = m_melody ? m_melody(kind).trimmed() : QString();
    if (melody.isEmpty())
        return QString();
    if (!isBareName(melody))
        return QStringLiteral("%1: Alarm klasöründe değil").arg(melody);
    const MelodyCheck::Problem problem = MelodyCheck::check(m_folder.alarmFolder() + melody);
    return problem == MelodyCheck::Problem::None ? QString()
                                                 : QStringLiteral("%1: %2").arg(melody, MelodyCheck::text(problem));
}

QString Alarm::addressFor(AlarmKind kind) const
{
    const QString melody = m_melody ? m_melody(kind).trimmed() : QString();
    if (melody.isEmpty() || !chosenProblem(kind).isEmpty())
        return AlarmSignal::address(kind);
    return m_folder.alarmFolder() + melody;
}

bool Alarm::playsGeneratedSignal() const
{
    return AlarmSignal::isAddress(m_address);
}

// Plays the all-clear signal muted, outside an alarm. It ends at the first status past loading and
// ready, a failure included, or after three seconds.
void Alarm::warmUp()
{
    if (!m_player || m_active || m_warming)
        return;
    m_warming = true;
    m_player->setMuted(true);
    m_player->setAddress(AlarmSignal::address(AlarmKind::AllClear));
    m_player->play();
    // Should it never report that it plays, it is ended all the same.
    QTimer::singleShot(3000, this, [this] {
        if (m_warming)
            endWarmUp();
    });
}

void Alarm::endWarmUp()
{
    // Cleared before stop(), so a status change from stopping isn't taken for the warm-up's own.
    // The sound is unmuted last, so nothing of it is heard.
    m_warming = false;
    m_player->stop();
    m_player->setMuted(false);
}

bool Alarm::start(AlarmKind kind, const QString& who)
{
    if (!m_player)
        return false;
    // An alarm started during the warm-up would otherwise play muted.
    if (m_warming)
        endWarmUp();
    // One alarm after another (Deprem, then Tahliye): the first one's end is logged, but what it holds (the
    // amplifier, the bells) stays held for the next.
    if (m_active)
        finish(QStringLiteral("yerine %1 alarmı başlatıldı (%2)").arg(alarm_kind::name(kind), who), true);
    m_active = true;
    m_kind = kind;
    m_startedAt = m_clock->now();
    m_startedBy = who;
    m_melodyProblem = chosenProblem(kind);
    const QString address = addressFor(kind);
    m_outputMissing = m_outputAvailable && !m_outputAvailable();
    // Capped at 24 hours, 86,400,000 ms, which still fits the timer's int.
    m_maxTimer.start(int(qMin<qint64>(m_maxMs, 24LL * 3600 * 1000)));
    play(address);
    QString reason = QStringLiteral("%1 alarmı, başlatan: %2").arg(alarm_kind::name(kind), who);
    if (!m_melodyProblem.isEmpty())
        reason += QStringLiteral("; sinyal çaldı, melodi çalmadı: ") + m_melodyProblem;
    if (m_outputMissing)
        reason += QStringLiteral("; ") + OutputMissingText;
    // Logged after play(), which sets the address the entry records.
    writeLog(true, reason);
    Q_EMIT started(kind);
    Q_EMIT changed();
    return true;
}

void Alarm::end(const QString& who)
{
    if (m_active)
        finish(QStringLiteral("bitiren: %1").arg(who));
}

void Alarm::endWithTheProgram()
{
    if (m_active)
        finish(QStringLiteral("program kapandı"));
}

// With `followed` set, ended() and changed() are not emitted, so listeners see no gap between two
// alarms. start() must call this before it stores the new kind, because the log line names the old
// one.
void Alarm::finish(const QString& reason, bool followed)
{
    // Cleared before the player stops, so neither that status change nor a replay already queued
    // starts the sound again.
    m_active = false;
    m_maxTimer.stop();
    m_retry.stop();
    if (m_player)
        m_player->stop();
    // Must come before the address is cleared: the entry stores it and uses it to tell whether the
    // signal was playing.
    writeLog(false, QStringLiteral("%1 alarmı, %2").arg(alarm_kind::name(m_kind), reason));
    m_address.clear();
    m_outputMissing = false;
    if (followed)
        return;
    Q_EMIT ended(m_kind);
    Q_EMIT changed();
}

void Alarm::play(const QString& address)
{
    m_address = address;
    m_player->setVolume(m_volume);
    m_player->setAddress(address);
    m_player->play();
}

void Alarm::onPlayerStatus()
{
    if (m_warming) {
        const QString status = m_player->statusText();
        if (status != MediaPlayer::Stopped && status != QStringLiteral("Yükleniyor")
            && status != QStringLiteral("Hazır"))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_warming)
                        endWarmUp();
                },
                Qt::QueuedConnection);
        return;
    }
    // A status that belongs to another address than the alarm's current one is ignored.
    if (!m_active || m_player->address() != m_address)
        return;
    const QString status = m_player->statusText();
    if (status == MediaPlayer::Finished) {
        // Once more from the start, at once: the alarm sounds until it is ended.
        QMetaObject::invokeMethod(
            this,
            [this, address = m_address] {
                if (m_active && m_address == address)
                    play(address);
            },
            Qt::QueuedConnection);
    } else if (status == MediaPlayer::Failed) {
        if (!AlarmSignal::isAddress(m_address)) {
            // The chosen melody cannot play: the alarm's own signal takes its place at once.
            const QString error = m_player->errorText();
            m_melodyProblem = QStringLiteral("%1: %2").arg(
                QFileInfo(m_address).fileName(), error.isEmpty() ? QStringLiteral("oynatılamadı") : error);
            const QString signal = AlarmSignal::address(m_kind);
            QMetaObject::invokeMethod(
                this,
                [this, signal] {
                    if (m_active)
                        play(signal);
                },
                Qt::QueuedConnection);
        } else {
            // The signal itself failed and nothing is left to fall back on, so it is tried again
            // each second while the alarm lasts.
            m_retry.start();
        }
    }
}

bool Alarm::outputMissing() const
{
    return m_active && m_outputMissing;
}

void Alarm::outputChanged()
{
    if (!m_active)
        return;
    // With no availability check set, the output counts as present.
    const bool missing = m_outputAvailable && !m_outputAvailable();
    if (missing == m_outputMissing)
        return;
    m_outputMissing = missing;
    Q_EMIT changed();
}

QString Alarm::bannerText() const
{
    return m_active ? alarm_kind::banner(m_kind, m_startedAt) : QString();
}

void Alarm::writeLog(bool start, const QString& reason)
{
    if (!m_log)
        return;
    BellLog::Entry e;
    e.started = m_clock->now();
    e.kind = BellLog::Kind::Alarm;
    e.file = m_address;
    e.volume = m_volume;
    e.outcome = start ? BellLog::Outcome::AlarmStarted : BellLog::Outcome::AlarmEnded;
    e.reason = reason;
    // start() puts a melody problem into its own reason. Here it is added to the end entry, which
    // also covers a melody that failed only while playing.
    if (!start && !m_melodyProblem.isEmpty() && AlarmSignal::isAddress(m_address))
        e.reason += QStringLiteral("; sinyal çaldı, melodi çalmadı: ") + m_melodyProblem;
    if (!m_log->write(e))
        Q_EMIT logFailed(m_log->lastError());
}

} // namespace vd
