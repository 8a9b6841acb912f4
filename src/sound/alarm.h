#pragma once

#include "core/alarm_kind.h"
#include "core/data_folder.h"
#include "sound/media_player.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace vd {

class BellLog;
class Clock;

// An emergency or drill alarm: while it sounds, its melody from the Alarm folder (or, when none is chosen or it
// cannot play, its own generated signal) plays on a player of its own at the alarm's volume, again and again,
// until it is ended or its longest time has passed. Its start and end are written to the bell log, naming who
// started or ended it. What it holds back (bells, music, ceremony sounds, the amplifier) the session decides from
// isActive() and the signals.
class Alarm : public QObject {
    Q_OBJECT
public:
    Alarm(const DataFolder& folder, BellLog* log, const Clock* clock, QObject* parent = nullptr);

    // The alarm's own player, not the main one; not owned. Without one no alarm starts.
    void setPlayer(MediaPlayer* player);
    MediaPlayer* player() const { return m_player; }

    // The melody chosen for each alarm, a bare file name in the Alarm folder; empty for the generated signal.
    void setMelodyChoice(std::function<QString(AlarmKind)> melody) { m_melody = std::move(melody); }
    // Whether a sound output is there to hear the alarm.
    void setOutputCheck(std::function<bool()> available) { m_outputAvailable = std::move(available); }
    void setVolume(int volume) { m_volume = qBound(0, volume, 100); }
    int volume() const { return m_volume; }
    // The longest an alarm sounds before it ends by itself.
    void setMaxDurationMs(qint64 ms) { m_maxMs = qMax<qint64>(1, ms); }
    qint64 maxDurationMs() const { return m_maxMs; }

    // Starts `kind`, started by `who` ("bu bilgisayar" or a web account). An alarm already sounding is ended first
    // (an earthquake drill followed by the evacuation). False when no player is there.
    bool start(AlarmKind kind, const QString& who);
    // Plays a signal once, muted, and stops it as soon as it plays: the first alarm then starts as fast as any
    // later one (a fresh player takes some 30 ms longer). Nothing while an alarm sounds.
    void warmUp();

    // "Alarmı Bitir": ends the alarm that sounds; nothing when none does.
    void end(const QString& who);
    // The program ends while an alarm sounds: it ends with it, and the log says so.
    void endWithTheProgram();

    bool isActive() const { return m_active; }
    AlarmKind kind() const { return m_kind; }
    QDateTime startedAt() const { return m_startedAt; }
    QString startedBy() const { return m_startedBy; }
    // "DEPREM ALARMI 10:42:05" while one sounds, else empty.
    QString bannerText() const;
    // The file (or generated signal's address) the alarm plays now.
    QString address() const { return m_address; }
    bool playsGeneratedSignal() const;
    // True while an alarm sounds with no sound output to hear it.
    bool outputMissing() const;
    // Asks the output check again (the session calls it when the output comes or goes).
    void outputChanged();

    // The melody of `kind` as it would play now: its file in the Alarm folder, else the generated signal.
    QString addressFor(AlarmKind kind) const;
    // Why the melody chosen for `kind` will not play ("siren.wav: melodi bulunamadı"); empty when it will or none is.
    QString chosenProblem(AlarmKind kind) const;

    static inline const QString ThisComputer = QStringLiteral("bu bilgisayar");
    static inline const QString OutputMissingText = QStringLiteral("Ses çıkışı yok: alarm duyulmuyor");
    // The reason written for a bell that was due while an alarm sounded.
    static inline const QString BellHeldBackReason = QStringLiteral("alarm sürüyor");

Q_SIGNALS:
    void started(vd::AlarmKind kind);
    // The alarm has ended and none followed it (one replaced by the next gives started() only).
    void ended(vd::AlarmKind kind);
    // Anything the band and the windows show changed: started, ended, the output came or went.
    void changed();
    // A start or end could not be written to the bell log (the reason in the log's words).
    void logFailed(const QString& reason);

private:
    void play(const QString& address);
    void onPlayerStatus();
    void finish(const QString& reason, bool followed = false); // followed: another alarm starts at once
    void writeLog(bool start, const QString& reason);

    DataFolder m_folder;
    QPointer<MediaPlayer> m_player;
    BellLog* m_log;
    const Clock* m_clock;
    std::function<QString(AlarmKind)> m_melody;
    std::function<bool()> m_outputAvailable;
    int m_volume = 100;
    qint64 m_maxMs = 10 * 60 * 1000;
    bool m_active = false;
    bool m_outputMissing = false;
    AlarmKind m_kind = AlarmKind::Earthquake;
    QDateTime m_startedAt;
    QString m_startedBy;
    QString m_address;
    QString m_melodyProblem; // why the chosen melody did not play, for the end's line
    QTimer m_maxTimer;
    QTimer m_retry;
    bool m_warming = false;
    void endWarmUp(); // a signal that could not play is tried again a moment later, never in a tight loop
};

} // namespace vd
