#include "sound/sound_log.h"

#include "core/clock.h"
#include "sound/media_player.h"

namespace vd {

SoundLog::SoundLog(MediaPlayer* player, BellLog* log, const Clock* clock, QObject* parent)
    : QObject(parent)
    , m_player(player)
    , m_log(log)
    , m_clock(clock)
{
    m_confirm.setSingleShot(true);
    m_confirm.setInterval(ConfirmMs);
    connect(&m_confirm, &QTimer::timeout, this, [this] {
        if (m_current && !m_failed && m_player->address() == m_current->file
            && m_player->statusText() != MediaPlayer::Failed)
            writeCurrent();
    });
    connect(m_player, &MediaPlayer::statusChanged, this, &SoundLog::onStatusChanged);
}

void SoundLog::started(BellLog::Entry entry)
{
    if (m_current)
        writeCurrent(); // cut off by this one
    entry.started = m_clock->now();
    m_current = entry;
    m_failed = false;
    ++m_generation;
    m_confirm.start();
}

void SoundLog::replaced(const QString& address, BellLog::Outcome outcome, const QString& reason)
{
    if (!m_current)
        return;
    m_current->file = address;
    m_current->outcome = outcome;
    if (!reason.isEmpty())
        m_current->reason = m_current->reason.isEmpty() ? reason : m_current->reason + QStringLiteral(" / ") + reason;
    m_current->started = m_clock->now();
    m_failed = false;
    ++m_generation;
    m_confirm.start();
}

void SoundLog::onStatusChanged()
{
    if (!m_current)
        return;
    const QString status = m_player->statusText();
    if (m_player->address() != m_current->file) {
        writeCurrent(); // another sound took the player without being logged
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
    const bool stored = m_log && m_log->write(entry);
    Q_EMIT written(entry, stored);
}

} // namespace vd
