#pragma once

#include "sound/serial_line.h"

#include <QObject>
#include <QString>

#ifdef Q_OS_WIN
#include <QSerialPort>
#else
class QSocketNotifier;
#endif

namespace vd {

// SerialLine on the platform's serial device. The relay is driven by DTR alone: RTS is held low from the
// first call after the device opens, before any other setting, and no call ever raises it.
class QtSerialLine : public QObject, public SerialLine {
    Q_OBJECT
public:
    explicit QtSerialLine(QObject* parent = nullptr);
    ~QtSerialLine() override;

    bool selectDevice(const QString& device) override;
    bool applyLineSettings() override;
    bool open() override;
    void close() override;
    bool isOpen() const override;
    QString device() const override;
    QString openError() const override { return m_openError; }

    // How long the port is left alone after what came in was dropped.
    static constexpr int QuietMs = 250;

Q_SIGNALS:
    void lost(); // the device went away while open; the port has been closed

private:
#ifdef Q_OS_WIN
    void onError(QSerialPort::SerialPortError error);
    QSerialPort m_port;
#else
    bool configure(); // 9600 baud, 8N1, raw, no handshake, on the open device
    void onReadable();
    QString m_device;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
#endif
    QString m_openError;
};

} // namespace vd
