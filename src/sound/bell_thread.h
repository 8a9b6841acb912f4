#pragma once

#include "sound/bell_output.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QThread>

#include <functional>

namespace vd {

class Clock;

// The bell channel on a thread of its own, with its own event loop, so that nothing the windows do (a layout,
// a modal box, the board opening) delays or silences a bell: the sound output pulls the stream from that
// thread, and that thread's timer starts the armed bell at its lead when the main thread is busy then.
//
// To the main thread it is a bell channel like the other: it calls this object there, and the calls are
// handed to the thread in order (play() waits for the thread's answer). What the thread reports comes back
// as queued calls: stateChanged(), finished() and failed() follow the play() they belong to, and the
// reports of a bell given up since are dropped. Readings (isReady(), startLeadMs(), positionMs()) are taken
// from what the thread last wrote, under a lock.
class BellThread : public BellOutput {
    Q_OBJECT
public:
    // `clock` gives the bells' seconds (the system clock when null). Its now() is read on the bell thread
    // too, so it must be safe to call from any thread.
    explicit BellThread(const Clock* clock = nullptr, QObject* parent = nullptr);
    ~BellThread() override;

    // Ends the thread with what plays on it; from then on nothing plays (play() is false). Also done by the
    // destructor.
    void shutDown();
    bool isRunning() const { return m_running; }
    // While held back (an alarm sounds) the thread starts no bell by itself, and one it started and not yet
    // heard goes without a sample.
    void setHeldBack(bool held);
    // A bell the thread is to start by itself: its melody, its second (ms since the epoch, the program's
    // clock), its volume and whether the player is muted.
    struct Planned {
        QString path;
        qint64 secondMs = 0;
        int volume = 100;
        bool muted = false;
        bool operator==(const Planned&) const = default;
    };
    // The bells of today after the one armed (arm()), renewed by the session at every tick: while the main
    // thread is held for longer, each of them still rings on its second. An empty list plans none.
    void setLaterBells(const QList<Planned>& later);

    void prepare(const QString& path) override;
    bool isReady(const QString& path) const override;
    bool play(const QString& path, qint64 atMsSinceEpoch = 0) override;
    bool playArmed(const QString& path, const QDateTime& second, qint64 atMsSinceEpoch) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setVolume(int volume) override;
    void setMuted(bool muted) override;
    State state() const override { return m_state; }
    QString path() const override { return m_path; }
    qint64 positionMs() const override;
    qint64 durationMs() const override;
    int startLeadMs() const override;
    double lastLatenessMs() const override { return m_lateness; }
    QString lastError() const override { return m_lastError; }
    void warmUp() override;
    void arm(const QString& path, const QDateTime& second, int volume, bool muted) override;
    qint64 startedByItself(const QString& path, const QDateTime& second) const override;

    // The thread the channel runs on (for tests that check where a call lands).
    const QThread* bellThread() const { return &m_thread; }
    // The thread starts an armed bell by itself only while its second is at most this far behind (ms); a bell
    // passed over by more is left to the tick, which names it.
    static constexpr int OwnStartLateMs = 1000;

private:
    class Engine;
    friend class Engine;
    struct OwnStart {
        QString path;
        qint64 secondMs = 0; // the bell's second on the program's clock
        qint64 heardAtMs = 0; // 0 until heard
    };
    // What the thread writes for the readings of the main thread.
    struct Shared {
        QHash<QString, QPair<qint64, QDateTime>> decoded;
        int startLeadMs = BellOutputLeadUnknown;
        qint64 durationMs = 0;
        qint64 playingFromMs = 0; // when the melody playing now began, moved on by the time it was paused
        qint64 pausedAtMs = -1; // its position while paused
        QList<OwnStart> ownStarts; // the last few bells the thread started by itself
    };
    static constexpr int BellOutputLeadUnknown = -1;
    // Hands `f` to the thread, not waiting for it; nothing once the thread has ended.
    void post(std::function<void(Engine*)> f);
    void applyState(quint64 generation, State state, double lateness);
    void applyEnd(quint64 generation, bool ok, const QString& error);

    QThread m_thread;
    Engine* m_engine = nullptr;
    // What was last handed to the thread: the same plan again (every tick) is not handed again.
    Planned m_lastNext;
    QList<Planned> m_lastLater;
    bool m_running = false;
    quint64 m_generation = 0;
    State m_state = State::Idle;
    QString m_path;
    QString m_lastError;
    double m_lateness = 0;
    mutable QMutex m_lock;
    Shared m_shared;
};

} // namespace vd
