#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace vd {

// Where a prerolled bell plays: a stream of its own that places the melody's first sample on a chosen moment.
// The bell channel itself (on the thread it was made on), or the bell channel on a thread of its own
// (BellThread), which also starts the next bell by itself when the thread that gives the bells is busy.
class BellOutput : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Waiting, Playing, Paused };
    using QObject::QObject;
    ~BellOutput() override = default;

    // Decodes `path` into memory in the background unless it is there and unchanged. prepared() reports.
    virtual void prepare(const QString& path) = 0;
    // True when `path` is decoded and the file has not changed since.
    virtual bool isReady(const QString& path) const = 0;
    // Plays the decoded `path` with its first sample leaving the output at `atMsSinceEpoch`, or as soon as
    // possible when that moment is not ahead. False (and nothing plays) when `path` is not ready.
    virtual bool play(const QString& path, qint64 atMsSinceEpoch = 0) = 0;
    // As play(), for the bell armed with arm() for `second`: when this output has started that bell by
    // itself already, it is taken over as it is (not started again).
    virtual bool playArmed(const QString& path, const QDateTime& second, qint64 atMsSinceEpoch)
    {
        Q_UNUSED(second);
        return play(path, atMsSinceEpoch);
    }
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void setVolume(int volume) = 0; // 0..100
    virtual void setMuted(bool muted) = 0;

    virtual State state() const = 0;
    virtual QString path() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual qint64 durationMs() const = 0;
    // How long before its moment play() must be called (see BellChannel::startLeadMs()).
    virtual int startLeadMs() const = 0;
    // How late the last placed melody was against its moment (ms; 0 when it was placed in time).
    virtual double lastLatenessMs() const = 0;
    // Why the last bell stopped short (failed()).
    virtual QString lastError() const = 0;
    // Opens and closes a short silent stream once, to load the sound output and measure its start-up.
    virtual void warmUp() = 0;

    // The next bell: `path` is to be heard from `second` (the program's clock) at `volume`. An output that can
    // start it by itself does so at its lead, unless play()/playArmed() came first; an empty path arms nothing.
    // Another path or second replaces the one before; a bell it started by itself and not yet heard goes.
    virtual void arm(const QString& path, const QDateTime& second, int volume, bool muted)
    {
        Q_UNUSED(path);
        Q_UNUSED(second);
        Q_UNUSED(volume);
        Q_UNUSED(muted);
    }
    // When this output started the bell `path` of `second` by itself: the moment its first sample was heard
    // (ms since the epoch, the system clock), or 0 while it is not yet heard; -1 when it did not start it.
    virtual qint64 startedByItself(const QString& path, const QDateTime& second) const
    {
        Q_UNUSED(path);
        Q_UNUSED(second);
        return -1;
    }

Q_SIGNALS:
    void prepared(const QString& path, bool ok);
    void stateChanged(vd::BellOutput::State state);
    void finished(); // the last sample has left the output
    void failed(); // the output could not be opened or broke down
};

} // namespace vd
