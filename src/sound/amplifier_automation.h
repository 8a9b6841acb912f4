#pragma once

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
    // `player` is the main player whose sounds are followed; `clock` gives the moments of the bells.
    AmplifierAutomation(MediaPlayer* player, Relay relay, const Clock* clock = nullptr, QObject* parent = nullptr);

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setOnLeadMs(int ms) { m_onLeadMs = qMax(0, ms); }
    void setOffDelayMs(int ms) { m_offDelayMs = qMax(0, ms); }
    int onLeadMs() const { return m_onLeadMs; }
    int offDelayMs() const { return m_offDelayMs; }

    // The next sound known ahead (the next bell), or an invalid moment when none is near. Called at every
    // tick, so a change of the timetable moves or drops the switch-on.
    void soundDue(const QDateTime& moment);

    // An alarm holds the amplifier on, whether the automatic switching is ticked or not, until release(). After
    // it the amplifier goes off as after any sound (the off delay) when the switching is ticked, at once when it
    // is not; unless the operator had switched it on before the alarm.
    void holdOn();
    void release();
    bool isHeld() const { return m_held; }

    static constexpr int DefaultOnLeadMs = 3000;
    static constexpr int DefaultOffDelayMs = 10000;

private:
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
    QTimer m_onTimer;
    QTimer m_offTimer;
};

} // namespace vd
