#include "sound/qt_serial_line.h"

#ifndef Q_OS_WIN
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace vd {

#ifdef Q_OS_WIN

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
    if (m_port.isOpen())
        return false;
    if (m_port.portName().isEmpty()) {
        m_openError = QStringLiteral("aygıt seçilmemiş");
        return false;
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            m_openError = QStringLiteral("aygıt bulunamadı");
            break;
        case QSerialPort::PermissionError:
            m_openError = QStringLiteral("aygıt kullanımda ya da erişim izni yok");
            break;
        default:
            m_openError = QStringLiteral("açılamadı (%1)").arg(m_port.errorString());
            break;
        }
        m_port.clearError();
        return false;
    }
    m_openError.clear();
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

#else

// Linux raises DTR and RTS inside open() itself when the line's speed is not 0; no call can come before
// that. What the program controls follows at once: RTS is dropped first, then DTR raised, then the line
// is set up, so RTS is never held up by this program and never raised by it.

QtSerialLine::QtSerialLine(QObject* parent)
    : QObject(parent)
{
}

QtSerialLine::~QtSerialLine()
{
    close();
}

bool QtSerialLine::selectDevice(const QString& device)
{
    if (isOpen())
        return false;
    m_device = device;
    return true;
}

bool QtSerialLine::applyLineSettings()
{
    // Before the port opens the settings are kept for the open; on an open port they apply at once.
    return !isOpen() || configure();
}

bool QtSerialLine::configure()
{
    termios t {};
    if (::tcgetattr(m_fd, &t) != 0)
        return false;
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, B9600) != 0 || ::cfsetospeed(&t, B9600) != 0)
        return false;
    return ::tcsetattr(m_fd, TCSANOW, &t) == 0;
}

bool QtSerialLine::open()
{
    if (isOpen())
        return false;
    if (m_device.isEmpty()) {
        m_openError = QStringLiteral("aygıt seçilmemiş");
        return false;
    }
    const int fd = ::open(QFile::encodeName(m_device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENODEV || e == ENXIO)
            m_openError = QStringLiteral("aygıt bulunamadı");
        else if (e == EACCES || e == EPERM || e == EBUSY)
            m_openError = QStringLiteral("aygıt kullanımda ya da erişim izni yok");
        else
            m_openError = QStringLiteral("açılamadı (%1)").arg(QString::fromLocal8Bit(std::strerror(e)));
        return false;
    }
    // A pseudo-terminal or a bare adapter has no modem lines; the port is open and usable all the same.
    const int rts = TIOCM_RTS;
    ::ioctl(fd, TIOCMBIC, &rts);
    const int dtr = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &dtr);
    if (!::isatty(fd)) {
        ::close(fd);
        m_openError = QStringLiteral("seri port değil");
        return false;
    }
    m_openError.clear();
    ::ioctl(fd, TIOCEXCL); // no second program on the relay's port
    m_fd = fd;
    configure(); // a driver that refuses a setting still switches the relay by the open port
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QtSerialLine::onReadable);
    return true;
}

void QtSerialLine::close()
{
    if (!isOpen())
        return;
    // close() may run inside the notifier's own signal: it goes once that has returned.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    const int dtr = TIOCM_DTR;
    ::ioctl(m_fd, TIOCMBIC, &dtr);
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
}

bool QtSerialLine::isOpen() const
{
    return m_fd >= 0;
}

QString QtSerialLine::device() const
{
    return m_device;
}

void QtSerialLine::onReadable()
{
    // Nothing is expected from the relay: whatever comes is dropped, in large blocks, and the port is not
    // looked at again for a while, so an adapter that keeps sending costs next to nothing. A device
    // unplugged while open reads as an error or an end for as long as it stays open: close it once.
    static char buffer[64 * 1024];
    for (int block = 0; block < 16; ++block) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0)
            continue;
        // A raw line answers 0 once it has been drained; 0 at the first read of a wake is a hang-up.
        if ((n == 0 && block > 0) || (n < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
        close();
        Q_EMIT lost();
        return;
    }
    m_notifier->setEnabled(false);
    QSocketNotifier* notifier = m_notifier;
    QTimer::singleShot(QuietMs, notifier, [notifier] { notifier->setEnabled(true); });
}
#endif

} // namespace vd
