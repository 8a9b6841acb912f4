#pragma once

#include "core/on_thread.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vd {

class Clock;
class MediaPlayer;

// "Otomatik Anfi Aç/Kapa": while it is ticked the amplifier is switched on a lead before each sound, so it
// is warm when the sound begins, and off a while after the sound has ended, but never between two sounds
// that follow closer than that. A bell is known ahead (the tick names the next one); a ceremony sound or
// music started by the operator switches it on as it starts. It is switched off only when it was switched
// on here: the operator's own "Aç" stays until "Kapat".
class AmplifierAutomation : public QObject {
    Q_OBJECT
public:
    struct Relay {
        std::function<void()> switchOn;
        std::function<void()> switchOff;
        std::function<bool()> isOn;
    };
    // `player` is the main player whose sounds are followed; `clock` gives the moments of the bells. Without a
    // player (the automation on a thread of its own, away from the player's), its status is told through
    // playerStatus().
    AmplifierAutomation(MediaPlayer* player, Relay relay, const Clock* clock = nullptr, QObject* parent = nullptr);

    // Moved to a thread of its own (moveToThread), each call below from another thread is carried out on that
    // thread and waits for it; the relay's functions are called there.
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setOnLeadMs(int ms);
    void setOffDelayMs(int ms);
    int onLeadMs() const;
    int offDelayMs() const;
    // The main player's status text as it changes (only without a player of its own).
    void playerStatus(const QString& status);

    // The next sound known ahead (the next bell), or an invalid moment when none is near. Called at every
    // tick, so a change of the timetable moves or drops the switch-on.
    void soundDue(const QDateTime& moment);

    // An alarm holds the amplifier on, whether the automatic switching is ticked or not, until release(). After
    // it the amplifier goes off as after any sound (the off delay) when the switching is ticked, at once when it
    // is not; unless the operator had switched it on before the alarm.
    void holdOn();
    void release();
    bool isHeld() const;

    static constexpr int DefaultOnLeadMs = 3000;
    static constexpr int DefaultOffDelayMs = 10000;

private:
    template <class F> auto onOwnThread(F f) const { return runOnThreadOf(const_cast<AmplifierAutomation*>(this), f); }
    void setEnabledHere(bool enabled);
    void soundDueHere(const QDateTime& moment);
    void holdOnHere();
    void releaseHere();
    QDateTime now() const;
    bool sounding() const;
    void switchOn();
    void onPlayerStatus();
    void offTimeReached();

    MediaPlayer* m_player;
    Relay m_relay;
    const Clock* m_clock;
    bool m_enabled = false;
    bool m_switchedOnHere = false;
    bool m_held = false;
    bool m_onByHandBeforeHold = false;
    int m_onLeadMs = DefaultOnLeadMs;
    int m_offDelayMs = DefaultOffDelayMs;
    QDateTime m_due;
    QString m_playerStatus; // without a player: the last status told
    // Children, so that they move with the automation to its thread.
    QTimer m_onTimer { this };
    QTimer m_offTimer { this };
};

} // namespace vd
