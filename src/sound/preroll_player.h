#pragma once

#include "sound/media_player.h"

#include <QDateTime>
#include <QTimer>

namespace vd {

class BellOutput;
class Clock;

// The main player with a bell channel beside it. Everything plays on the main player as before, except
// a bell whose melody was prerolled: the next bell's file is decoded on the bell channel a few seconds
// ahead, without touching what the main player plays, and when that file is given to this player it
// plays on the bell channel with its first sample on the bell's second; the main player's sound (music,
// a ceremony sound) is cut at that second. To its users this is one player with one address and one
// status text.
class PrerollPlayer : public MediaPlayer {
    Q_OBJECT
public:
    // Neither is owned. `clock` gives the moments of the bell seconds (the system clock when null).
    PrerollPlayer(MediaPlayer* main, BellOutput* channel, const Clock* clock = nullptr, QObject* parent = nullptr);

    // The bell due at `second` is to play `path`: have it ready. Called again for every tick, so a change of
    // the timetable or of a melody is followed; another path or second replaces the one before. `volume` is
    // the bell's own (the player's when negative): a bell channel on a thread of its own starts the bell by
    // itself at it when this thread is busy at its lead.
    void prerollBell(const QString& path, const QDateTime& second, int volume = -1);
    // True when `path` would start on the bell channel now.
    bool isPrerolled(const QString& path) const;
    bool playsOnBellChannel() const { return m_onChannel; }

    void setAddress(const QString& path) override;
    QString address() const override { return m_address; }
    void play() override;
    void pause() override;
    void stop() override;
    // A bell waiting on the bell channel for its second goes without a sample heard; what the main player
    // plays goes on, as it would have without the bell.
    void cancelAhead() override;
    void setVolume(int volume) override;
    int volume() const override { return m_volume; }
    void setMuted(bool muted) override;
    bool isMuted() const override { return m_muted; }
    QString statusText() const override { return m_status; }
    QString errorText() const override { return m_onChannel ? m_channelError : m_main->errorText(); }
    qint64 position() const override;
    qint64 duration() const override;
    void setPosition(qint64 ms) override;
    int startLeadMs(const QString& address) const override;

    MediaPlayer* mainPlayer() const { return m_main; }
    BellOutput* bellChannel() const { return m_channel; }

    // A bell rung this long or less before its prerolled second is placed on the second.
    static constexpr int ArmWindowMs = 1500;

private:
    qint64 nowMs() const;
    void setStatus(const QString& text);
    void startOnChannel();
    void onMainStatus();
    void onChannelState();
    void onChannelFinished();
    void onChannelFailed();

    MediaPlayer* m_main;
    BellOutput* m_channel;
    const Clock* m_clock;
    QString m_address;
    QString m_status;
    int m_volume = 100;
    bool m_muted = false;
    bool m_onChannel = false;
    QString m_channelError; // why the bell on the channel stopped short
    QString m_armedPath;
    QDateTime m_armedSecond;
    QTimer m_cutMain; // stops the main player's sound at the bell's second
    qint64 m_mainStartedMs = 0; // when the main player was last given an address
};

} // namespace vd
