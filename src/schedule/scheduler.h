#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

namespace vd {

class StatusTexts;

// Running or stopped, and the once-a-second timer (Timer1) that drives the tick while running.
class Scheduler : public QObject {
    Q_OBJECT
public:
    explicit Scheduler(StatusTexts* status, QObject* parent = nullptr);

    void start(); // "Başlat"; starting a running scheduler changes nothing
    void stop(); // "Durdur"
    bool isRunning() const { return m_running; }
    QString title() const { return m_running ? RunningTitle : StoppedTitle; }

    static inline const QString RunningTitle = QStringLiteral("Venrok Dorvanta - Sistem : Aktif");
    static inline const QString StoppedTitle = QStringLiteral("Venrok Dorvanta - Sistem: Durduruldu");
    static inline const QString StoppedText = QStringLiteral("Durduruldu ..");

Q_SIGNALS:
    void titleChanged(const QString& title);
    void runningChanged(bool running);
    void tick(); // once a second while running

private:
    void armTimer();

    StatusTexts* m_status;
    QTimer m_timer;
    bool m_running = true;
};

} // namespace vd
