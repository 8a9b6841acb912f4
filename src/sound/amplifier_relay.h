#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace vd {

class SerialLine;

// The amplifier's relay: on while the serial port is open, off while it is closed. Switched only by the
// operator's two buttons; every failure is skipped without a word.
class AmplifierRelay {
public:
    using DeviceForPort = std::function<QString(int portNumber)>;

    AmplifierRelay(SerialLine& line, DeviceForPort deviceForPort);

    // What the port chooser offers, in its order: the four ports and "Usb", which names none.
    static inline const QStringList PortChoices { QStringLiteral("Com1"), QStringLiteral("Com2"),
        QStringLiteral("Com3"), QStringLiteral("Com4"), QStringLiteral("Usb") };
    static inline const QString NoPortChoice = QStringLiteral("Usb"); // the choice at start

    // "Com1".."Com4" -> 1..4, compared exactly; anything else (also "Usb") names no port: 0.
    static int portNumber(const QString& choice);

    void switchOn(const QString& choice); // "Aç"
    void switchOff(const QString& choice); // "Kapat"

    bool isOn() const;
    int openPortNumber() const; // the number the open port was opened with, 0 when closed

private:
    SerialLine& m_line;
    DeviceForPort m_deviceForPort;
    int m_selected = 0;
    int m_openedAs = 0;
};

} // namespace vd
