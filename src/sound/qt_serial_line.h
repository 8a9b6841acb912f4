#pragma once

#include "sound/serial_line.h"

#include <QObject>
#include <QSerialPort>

namespace vd {

// SerialLine on Qt Serial Port.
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

Q_SIGNALS:
    void lost(); // the device went away while open; the port has been closed

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort m_port;
};

} // namespace vd
