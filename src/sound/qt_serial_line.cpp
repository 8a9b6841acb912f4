#include "sound/qt_serial_line.h"

namespace vd {

QtSerialLine::QtSerialLine(QObject* parent)
    : QObject(parent)
{
    connect(&m_port, &QSerialPort::errorOccurred, this, &QtSerialLine::onError);
}

QtSerialLine::~QtSerialLine()
{
    close();
}

bool QtSerialLine::selectDevice(const QString& device)
{
    if (m_port.isOpen())
        return false;
    m_port.setPortName(device);
    return true;
}

bool QtSerialLine::applyLineSettings()
{
    bool ok = m_port.setBaudRate(QSerialPort::Baud9600);
    ok = m_port.setParity(QSerialPort::NoParity) && ok;
    ok = m_port.setDataBits(QSerialPort::Data8) && ok;
    ok = m_port.setStopBits(QSerialPort::OneStop) && ok;
    ok = m_port.setFlowControl(QSerialPort::NoFlowControl) && ok;
    if (!ok)
        m_port.clearError();
    return ok;
}

bool QtSerialLine::open()
{
    if (m_port.isOpen() || m_port.portName().isEmpty())
        return false;
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_port.clearError();
        return false;
    }
    // A pseudo-terminal or a bare adapter has no modem lines; the port is open and usable all the same.
    if (!m_port.setDataTerminalReady(true))
        m_port.clearError();
    if (!m_port.setRequestToSend(false))
        m_port.clearError();
    return true;
}

void QtSerialLine::close()
{
    if (!m_port.isOpen())
        return;
    if (!m_port.setDataTerminalReady(false))
        m_port.clearError();
    m_port.close();
    m_port.clearError();
}

bool QtSerialLine::isOpen() const
{
    return m_port.isOpen();
}

QString QtSerialLine::device() const
{
    return m_port.portName();
}

void QtSerialLine::onError(QSerialPort::SerialPortError error)
{
    // A device unplugged while open reports read errors for as long as it stays open: close it once.
    if (!m_port.isOpen())
        return;
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError) {
        m_port.close();
        m_port.clearError();
        Q_EMIT lost();
    }
}

} // namespace vd
