#include "sound/sound_log.h"

#include "core/clock.h"
#include "sound/media_player.h"

#include <QLocale>

namespace vd {

namespace {
bool isBell(BellLog::Kind kind)
{
    return kind == BellLog::Kind::StudentBell || kind == BellLog::Kind::TeacherBell || kind == BellLog::Kind::ExitBell;
}

QString joined(const QString& reason, const QString& more)
{
    if (more.isEmpty())
        return reason;
    return reason.isEmpty() ? more : reason + QStringLiteral(" / ") + more;
}
} // namespace

SoundLog::SoundLog(MediaPlayer* player, BellLog* log, const Clock* clock, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_log(log)
    , m_clock(clock)
{
    m_confirm.setSingleShot(true);
    connect(&m_confirm, &QTimer::timeout, this, [this] {
        if (m_current && !m_failed && m_player->address() == m_current->file
            && m_player->statusText() != MediaPlayer::Failed)
            writeCurrent();
    });
    connect(m_player, &MediaPlayer::statusChanged, this, &SoundLog::onStatusChanged);
    // A bell placed on its second that could only be placed later starts when it was heard.
    connect(m_player, &MediaPlayer::heardLate, this, [this](double lateMs) {
        if (m_current && m_current->scheduled.isValid() && m_current->started == m_current->scheduled && lateMs >= 1)
            m_current->started = m_current->scheduled.addMSecs(qint64(lateMs + 0.5));
    });
    // A bell the bell thread rang by itself while this thread was busy starts when it was heard, not when it
    // was taken over here; its lateness is counted from that start.
    connect(m_player, &MediaPlayer::heardSince, this, [this](qint64 msSinceEpoch) {
        if (!m_current)
            return;
        const QDateTime heard = m_clock->now().addMSecs(msSinceEpoch - QDateTime::currentMSecsSinceEpoch());
        if (heard >= m_current->started)
            return;
        m_current->started = heard;
        m_current->reason = m_reasonBeforeLate;
        if (m_current->scheduled.isValid()) {
            const qint64 late = m_current->scheduled.msecsTo(heard);
            if (late >= LateMs)
                m_current->reason = joined(m_current->reason, lateText(late));
        }
    });
}

bool SoundLog::notYetHeard() const
{
    return m_current && m_current->started.isValid() && m_clock->now() < m_current->started;
}

void SoundLog::started(BellLog::Entry entry)
{
    if (m_current) {
        // Cut off by this one; before its first sample it never rang.
        if (notYetHeard()) {
            m_failed = true;
            m_current->reason
                = joined(m_current->reason, QStringLiteral("%1 başladı").arg(BellLog::kindText(entry.kind)));
        }
        writeCurrent();
    }
    const QDateTime now = m_clock->now();
    entry.started = entry.scheduled.isValid() && entry.scheduled > now ? entry.scheduled : now;
    m_reasonBeforeLate = entry.reason;
    if (entry.scheduled.isValid()) {
        // Rung late (the program was busy, paused or the clock stepped): the log says by how much.
        const qint64 late = entry.scheduled.msecsTo(entry.started);
        if (late >= LateMs)
            entry.reason = joined(entry.reason, lateText(late));
    }
    if (entry.kind == BellLog::Kind::BellAnnouncement && m_lastBell) {
        entry.scheduled = m_lastBell->scheduled;
        entry.lesson = m_lastBell->lesson;
        entry.reason = joined(QStringLiteral("%1 ardından").arg(BellLog::kindText(m_lastBell->kind)), entry.reason);
    }
    m_lastBell.reset();
    m_current = entry;
    m_failed = false;
    ++m_generation;
    // Heard for a moment without an error, counted from its first sample.
    m_confirm.start(int(qMax<qint64>(0, now.msecsTo(entry.started))) + m_confirmMs);
}

bool SoundLog::cancelled(const QString& reason)
{
    if (!notYetHeard())
        return false;
    m_failed = true;
    m_current->reason = joined(m_current->reason, reason);
    writeCurrent();
    return true;
}

void SoundLog::missed(BellLog::Entry entry)
{
    entry.outcome = BellLog::Outcome::Failed;
    const bool stored = m_log && m_log->write(entry);
    Q_EMIT written(entry, stored);
}

QString SoundLog::lateText(qint64 ms)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return QStringLiteral("%1 sn geç").arg(turkish.toString(double(ms) / 1000.0, 'f', 1));
}

void SoundLog::replaced(const QString& address, BellLog::Outcome outcome, const QString& reason)
{
    if (!m_current)
        return;
    m_current->file = address;
    m_current->outcome = outcome;
    if (!reason.isEmpty())
        m_current->reason = m_current->reason.isEmpty() ? reason : m_current->reason + QStringLiteral(" / ") + reason;
    // A fallback made ready ahead of the bell's second is heard on that second as well.
    const QDateTime now = m_clock->now();
    m_current->started = m_current->scheduled.isValid() && m_current->scheduled > now ? m_current->scheduled : now;
    m_failed = false;
    ++m_generation;
    m_confirm.start(int(qMax<qint64>(0, now.msecsTo(m_current->started))) + m_confirmMs);
}

void SoundLog::onStatusChanged()
{
    if (!m_current)
        return;
    const QString status = m_player->statusText();
    if (m_player->address() != m_current->file) {
        // Another sound took the player without being logged; before its first sample this one never rang.
        if (notYetHeard()) {
            m_failed = true;
            m_current->reason = joined(m_current->reason, QStringLiteral("başka bir ses başladı"));
        }
        writeCurrent();
        return;
    }
    if (status == MediaPlayer::Finished) {
        writeCurrent();
    } else if (status == MediaPlayer::Failed && !m_failed) {
        m_failed = true;
        const QString error = m_player->errorText();
        if (!error.isEmpty())
            m_current->reason = m_current->reason.isEmpty() ? error : m_current->reason + QStringLiteral(" / ") + error;
        // Written once the failure has been handled: a fallback started meanwhile replaces this sound.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (m_current && m_failed && generation == m_generation)
                    writeCurrent();
            },
            Qt::QueuedConnection);
    }
}

void SoundLog::writeCurrent()
{
    if (!m_current)
        return;
    BellLog::Entry entry = *m_current;
    if (m_failed)
        entry.outcome = BellLog::Outcome::Failed;
    // A bell played at volume 0 was not heard: it did not ring, whatever the player says.
    const bool bell = entry.kind == BellLog::Kind::StudentBell || entry.kind == BellLog::Kind::TeacherBell
        || entry.kind == BellLog::Kind::ExitBell;
    if (bell && entry.volume <= 0 && entry.outcome != BellLog::Outcome::Failed) {
        entry.outcome = BellLog::Outcome::Failed;
        entry.reason = entry.reason.isEmpty() ? SilentReason : entry.reason + QStringLiteral("; ") + SilentReason;
    }
    if (entry.outcome != BellLog::Outcome::Failed && m_outputAvailable && !m_outputAvailable()) {
        entry.outcome = BellLog::Outcome::Failed;
        entry.reason = entry.reason.isEmpty() ? NoOutputReason : entry.reason + QStringLiteral("; ") + NoOutputReason;
    }
    m_current.reset();
    m_failed = false;
    ++m_generation;
    m_confirm.stop();
    if (isBell(entry.kind))
        m_lastBell = entry;
    const bool stored = m_log && m_log->write(entry);
    Q_EMIT written(entry, stored);
}

} // namespace vd
