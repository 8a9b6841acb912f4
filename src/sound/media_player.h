#pragma once

#include <QObject>
#include <QString>

namespace vd {

// The player a sound is given to. Setting the address starts it at once and cuts off what played before.
// statusText() is "Bitti" when a sound has played to its end, then "Durduruldu" as it stops; a stop
// gives "Durduruldu". statusChanged() is raised each time the text changes.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~MediaPlayer() override = default;

    virtual void setAddress(const QString& path) = 0; // empty: stop and clear
    virtual QString address() const = 0; // exactly what was last set
    virtual void play() = 0; // the current address again, from the start after its end
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setVolume(int volume) = 0; // 0..100, clamped
    virtual int volume() const = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;
    virtual QString statusText() const = 0;
    // Where the sound is and how long it is (ms); 0 where the player cannot tell.
    virtual qint64 position() const { return 0; }
    virtual qint64 duration() const { return 0; }
    virtual void setPosition(qint64 ms) { Q_UNUSED(ms); }
    // How many ms before its moment `address` must be given to this player so that its first sample is
    // heard on the moment, as measured by the player; -1 when the player does not know.
    virtual int startLeadMs(const QString& address) const
    {
        Q_UNUSED(address);
        return -1;
    }
    // The sound given ahead of its moment is not to be heard at all: stopped to its last sample. A player
    // that plays something else beside it until that moment (the bell channel) keeps that playing.
    virtual void cancelAhead() { stop(); }
    // Why the last sound could not play, in the player's words; empty when it did.
    virtual QString errorText() const { return {}; }

    static inline const QString Finished = QStringLiteral("Bitti");
    static inline const QString Stopped = QStringLiteral("Durduruldu");
    // A sound that could not play ends with "Hata", then "Durduruldu", never "Bitti".
    static inline const QString Failed = QStringLiteral("Hata");

Q_SIGNALS:
    void statusChanged();
    // A sound given ahead of its moment has been heard, `lateMs` after that moment (0 when on it). Only a player
    // that places sounds on a moment (the bell channel) tells.
    void heardLate(double lateMs);
    // A sound taken over from the bell thread, which started it by itself while this thread was busy, was
    // heard from `msSinceEpoch` (the system clock), before it was given here.
    void heardSince(qint64 msSinceEpoch);
};

} // namespace vd
