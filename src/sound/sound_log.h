#pragma once

#include "sound/bell_log.h"

#include <QObject>
#include <QTimer>
#include <optional>

namespace vd {

class MediaPlayer;
class Clock;

// Follows the sound the main player was last given for the bell log: its line is written once its
// outcome is known - it played to its end, it has played a moment without an error, another sound cut it
// off, or it failed (and nothing took its place). A bell's fallback replaces the sound within one line.
class SoundLog : public QObject {
    Q_OBJECT
public:
    SoundLog(MediaPlayer* player, BellLog* log, const Clock* clock, QObject* parent = nullptr);

    // A logged sound has just been given to the player; entry.file is its address.
    void started(BellLog::Entry entry);
    // The sound being followed could not play and `address` plays in its place (a bell's fallback);
    // `reason` is added to the line's reason.
    void replaced(const QString& address, BellLog::Outcome outcome, const QString& reason);
    bool isFollowing(const QString& address) const { return m_current && m_current->file == address; }

    // How long a sound plays without an error before it counts as heard.
    void setConfirmDelay(int ms) { m_confirm.setInterval(ms); }
    static constexpr int ConfirmMs = 600;

    BellLog* log() const { return m_log; }

Q_SIGNALS:
    void written(const vd::BellLog::Entry& entry, bool stored);

private:
    void onStatusChanged();
    void writeCurrent();

    MediaPlayer* m_player;
    BellLog* m_log;
    const Clock* m_clock;
    std::optional<BellLog::Entry> m_current;
    bool m_failed = false;
    quint64 m_generation = 0;
    QTimer m_confirm;
};

} // namespace vd
