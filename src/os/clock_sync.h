#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>

namespace vd {

// Whether the PC's clock is kept in time, as systemd's time service tells (org.freedesktop.timedate1,
// NTPSynchronized). Asked without waiting, again every few minutes. Where the service is missing the
// answer is "unknown", which is no warning.
class ClockSync : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Synchronised, NotSynchronised };

    explicit ClockSync(QObject* parent = nullptr); // the system bus
    ClockSync(const QDBusConnection& bus, QObject* parent = nullptr);

    void start(int intervalMs = DefaultIntervalMs);
    void ask();
    State state() const { return m_state; }

    static constexpr int DefaultIntervalMs = 10 * 60 * 1000;
    static inline const QString NotSynchronisedText
        = QStringLiteral("Bilgisayarın saati ağdan eşitlenmiyor: ziller kayabilir");

Q_SIGNALS:
    void stateChanged(vd::ClockSync::State state);

private:
    void setState(State state);

    QDBusConnection m_bus;
    QTimer m_timer;
    State m_state = State::Unknown;
    bool m_asking = false;
};

} // namespace vd
