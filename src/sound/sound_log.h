#pragma once

#include "sound/bell_log.h"

#include <QObject>
#include <QTimer>
#include <functional>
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

    // A logged sound has just been given to the player; entry.file is its address. A bell given ahead of its
    // second (prerolled) is heard on that second: its line's start is the second. A sound that follows a bell
    // by itself (the bell's announcement) is logged as following that bell. A sound given while the one
    // before has not yet been heard cuts that one: its line says it did not ring and what cut it.
    void started(BellLog::Entry entry);
    // The sound being followed was stopped before it was heard (`reason`: what stopped it): its line says
    // it did not ring. False when it had already been heard (or nothing was followed).
    bool cancelled(const QString& reason);
    // True while the followed sound's first sample is still ahead.
    bool notYetHeard() const;
    // The sound being followed could not play and `address` plays in its place (a bell's fallback);
    // `reason` is added to the line's reason.
    void replaced(const QString& address, BellLog::Outcome outcome, const QString& reason);
    bool isFollowing(const QString& address) const { return m_current && m_current->file == address; }
    // A bell that could not ring at all (its second was passed over): its line is written at once, beside
    // whatever sound is being followed.
    void missed(BellLog::Entry entry);
    // A timetable bell started this much or more after its second is logged late, with by how much.
    static constexpr int LateMs = 500;
    static QString lateText(qint64 ms); // "2,4 sn geç"

    // How long a sound plays without an error before it counts as heard.
    void setConfirmDelay(int ms) { m_confirmMs = ms; }
    static constexpr int ConfirmMs = 600;

    BellLog* log() const { return m_log; }

    // Whether a sound output is there to hear a sound. Without one the player still plays, silently, to the
    // end; such a sound is logged as not rung ("Ses çıkışı yok").
    void setOutputCheck(std::function<bool()> available) { m_outputAvailable = std::move(available); }
    static inline const QString NoOutputReason = QStringLiteral("Ses çıkışı yok");
    static inline const QString SilentReason = QStringLiteral("ses 0");

Q_SIGNALS:
    void written(const vd::BellLog::Entry& entry, bool stored);

private:
    void onStatusChanged();
    void writeCurrent();

    MediaPlayer* m_player;
    BellLog* m_log;
    const Clock* m_clock;
    std::optional<BellLog::Entry> m_current;
    QString m_reasonBeforeLate; // the followed sound's reason before its lateness was added
    std::optional<BellLog::Entry> m_lastBell; // the bell written last, while nothing else has started since
    int m_confirmMs = ConfirmMs;
    bool m_failed = false;
    quint64 m_generation = 0;
    QTimer m_confirm;
    std::function<bool()> m_outputAvailable;
};

} // namespace vd
