#pragma once

#include "core/on_thread.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd {

class SerialLine;

// The amplifier's relay: on while the serial port is open, off while it is closed. Switched only by the
// operator's two buttons. A port that cannot be opened leaves the relay as it was; why, naming the
// device, is in lastError().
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

    // "Aç". False when the port named no device or could not be opened (lastError() says why).
    bool switchOn(const QString& choice);
    void switchOff(const QString& choice); // "Kapat"

    bool isOn() const;
    int openPortNumber() const; // the number the open port was opened with, 0 when closed
    QString device() const;
    QString lastError() const;

    // The port lives on the thread of `line` (a thread of its own, so the automation switches on time while
    // the window is busy): a call from any other thread is carried out there, and waits for it.
    void runOnThreadOf(QObject* line) { m_lineObject = line; }

private:
    template <class F> auto onLineThread(F f) const { return vd::runOnThreadOf(m_lineObject.data(), f); }

    QPointer<QObject> m_lineObject;
    SerialLine& m_line;
    DeviceForPort m_deviceForPort;
    int m_selected = 0;
    int m_openedAs = 0;
    QString m_error;
};

} // namespace vd
