#include "os/clock_sync.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vd {

ClockSync::ClockSync(QObject* parent)
    : ClockSync(QDBusConnection::systemBus(), parent)
{
}

ClockSync::ClockSync(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
{
    connect(&m_timer, &QTimer::timeout, this, &ClockSync::ask);
}

void ClockSync::start(int intervalMs)
{
    m_timer.start(intervalMs);
    ask();
}

void ClockSync::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void ClockSync::ask()
{
    if (m_asking)
        return;
    if (!m_bus.isConnected()) {
        setState(State::Unknown);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.timedate1"),
        QStringLiteral("/org/freedesktop/timedate1"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.timedate1") << QStringLiteral("NTPSynchronized");
    m_asking = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        m_asking = false;
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError()) {
            setState(State::Unknown); // no time service here: nothing to say
            return;
        }
        setState(reply.value().variant().toBool() ? State::Synchronised : State::NotSynchronised);
    });
}

} // namespace vd
