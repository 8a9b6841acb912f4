/*
 * Turns the operator's port choice into opening or closing a serial line, whose open state is the
 * relay's state. The work and the queries run on the line's thread through onLineThread(), which
 * also keeps m_selected, m_openedAs and m_error on one thread.
 */
#include "sound/amplifier_relay.h"

#include "sound/serial_line.h"

namespace vd {

AmplifierRelay::AmplifierRelay(SerialLine& line, DeviceForPort deviceForPort)
    : m_line(line)
    , m_deviceForPort(std::move(deviceForPort))
{
}

int AmplifierRelay::portNumber(const QString& choice)
{
    for (int n = 1; n <= 4; ++n)
        if (choice == QStringLiteral("Com%1").arg(n))
            return n;
    return 0;
}

bool AmplifierRelay::switchOn(const QString& choice)
{
    return onLineThread([this, choice] {
        const int n = portNumber(choice);
        if (n == 0)
            return false;
        // Each step may fail and is skipped; an open port refuses another number and a second open.
        if (m_line.selectDevice(m_deviceForPort(n)))
            m_selected = n;
        m_line.applyLineSettings();
        if (m_line.open()) {
            // The number last accepted, not the one asked for: if Com1 was accepted earlier and
            // Com2 is refused now, the port opens as 1.
            m_openedAs = m_selected;
            m_error.clear();
            return true;
        }
        if (m_line.isOpen()) {
            m_error.clear(); // already on: nothing failed
            return false;
        }
        // Read straight after the failed open(), so the reason belongs to this attempt; an empty
        // one is replaced by a general wording.
        const QString why = m_line.openError();
        m_error = QStringLiteral("Anfi açılamadı: %1 %2")
                      .arg(m_line.device(), why.isEmpty() ? QStringLiteral("açılamadı") : why);
        return false;
    });
}

void AmplifierRelay::switchOff(const QString& choice)
{
    // The choice only has to name a port. With Com1 open, "Com3" closes it too, while "Usb" leaves
    // it open.
    if (portNumber(choice) == 0)
        return;
    onLineThread([this] { m_line.close(); });
}

bool AmplifierRelay::isOn() const
{
    return onLineThread([this] { return m_line.isOpen(); });
}

QString AmplifierRelay::device() const
{
    return onLineThread([this] { return m_line.device(); });
}

QString AmplifierRelay::lastError() const
{
    return onLineThread([this] { return m_error; });
}

int AmplifierRelay::openPortNumber() const
{
    // m_openedAs keeps its value after closing, so the line's state is checked first.
    return onLineThread([this] { return m_line.isOpen() ? m_openedAs : 0; });
}

} // namespace vd
