#pragma once

#include <QString>

namespace vd {

// A serial port as the amplifier relay sees it: a device is chosen, the line set up, the port opened
// and closed. The relay follows the port's state alone; nothing is written or read.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Chooses the device the next open() uses. Fails while a port is open: it stays on its device.
    virtual bool selectDevice(const QString& device) = 0;
    // 9600 baud, no parity, 8 data bits, 1 stop bit, no handshake.
    virtual bool applyLineSettings() = 0;
    // Opens the chosen device with DTR raised and RTS low. Fails when already open.
    virtual bool open() = 0;
    virtual void close() = 0; // drops DTR
    virtual bool isOpen() const = 0;
    virtual QString device() const = 0;
    // Why the last open() failed, in Turkish ("aygıt bulunamadı", ...); empty after a success.
    virtual QString openError() const { return {}; }
};

} // namespace vd
