#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace vd {

class StatusTexts;
class Clock;

// Running or stopped, and the once-a-second timer (Timer1) that drives the tick while running.
// The tick comes just after each second begins, so a tick never lands on the wrong side of a second;
// when the coming second has a bell, ringAhead() comes that much earlier, so that the sound, which the
// player needs a moment to start, is heard on the second itself.
class Scheduler : public QObject {
    Q_OBJECT
public:
    explicit Scheduler(StatusTexts* status, QObject* parent = nullptr);

    void setClock(const Clock* clock); // the system clock until set
    // How many ms before `second` begins its bells should be started; negative when it has none.
    using LeadFunction = std::function<int(const QDateTime& second)>;
    void setLead(LeadFunction lead) { m_lead = std::move(lead); }
    // The coming bell second's lead may have changed since it was armed (its melody has just been made
    // ready, and a prepared melody starts on a longer lead): the early ring moves to the lead asked now,
    // or comes at once when that moment has passed. Nothing when no bell second is armed.
    void reconsiderLead();

    void start(); // "Başlat"; starting a running scheduler changes nothing
    void stop(); // "Durdur"
    bool isRunning() const { return m_running; }
    QString title() const { return m_running ? RunningTitle : StoppedTitle; }

    static inline const QString RunningTitle = QStringLiteral("Venrok Dorvanta - Sistem : Aktif");
    static inline const QString StoppedTitle = QStringLiteral("Venrok Dorvanta - Sistem: Durduruldu");
    static inline const QString StoppedText = QStringLiteral("Durduruldu ..");

    // The tick comes this many ms after the second begins (timers may fire a little early).
    static constexpr int TickOffsetMs = 5;

Q_SIGNALS:
    void titleChanged(const QString& title);
    void runningChanged(bool running);
    void tick(); // once a second while running, just after the second begins
    void ringAhead(const QDateTime& second); // shortly before a second with a bell begins

private:
    QDateTime now() const;
    void arm();
    void onTickTimer();
    void onRingTimer();

    StatusTexts* m_status;
    const Clock* m_clock = nullptr;
    LeadFunction m_lead;
    QTimer m_tickTimer;
    QTimer m_ringTimer;
    QDateTime m_ringSecond;
    bool m_running = true;
};

} // namespace vd
