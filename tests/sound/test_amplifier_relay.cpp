/*
 * Exercises the amplifier relay against real pseudo-terminals, so a port counts as open only if
 * this process really holds the device. The relay gets its device path from a callback and drives
 * a QtSerialLine; the tests press its on and off actions, then compare its own state with what the
 * system shows. For the RTS test, ioctl() and tcsetattr() are replaced within the program: both
 * note calls on one watched device in a shared record and pass them on to the C library. Recording
 * works only while a device name is stored in that record, so the other tests run with it idle.
 */
#include "core/installation_settings.h"
#include "core/process_figures.h"
#include "pty_pair.h"
#include "sound/amplifier_relay.h"
#include "sound/qt_serial_line.h"
#include "test_data.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace vd;
using vd::test::processHolds;
using vd::test::PtyPair;

namespace {

// Every modem-line and line-setting call this program makes on one device, in order, as the terminal
// driver receives it: ioctl() and tcsetattr() are caught on their way into the C library.
struct LineCalls {
    // An empty name switches recording off. The name must be the resolved path, because it is
    // compared with what /proc reports for a descriptor, and that never names a symbolic link.
    char device[256] = {};
    QStringList calls;

    // Finds out which file a descriptor refers to by reading its link under /proc/self/fd. An
    // unreadable link counts as not watched, so the call still goes through, only unrecorded.
    bool watches(int fd) const
    {
        if (!device[0])
            return false;
        char link[64];
        char target[256];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n <= 0)
            return false;
        // readlink() does not terminate its result; the size passed above keeps one byte free for
        // this.
        target[n] = 0;
        return std::strcmp(target, device) == 0;
    }
};
// Global because the C functions below receive nothing but the caller's arguments.
LineCalls lineCalls;

// Names the modem lines in a mask, joined by a plus sign: RTS and DTR together give "RTS+DTR".
// Other bits are kept as one hexadecimal number, so an unexpected line still shows up in the
// record; an empty mask gives an empty string.
QString lineBits(int bits)
{
    QStringList names;
    if (bits & TIOCM_RTS)
        names << QStringLiteral("RTS");
    if (bits & TIOCM_DTR)
        names << QStringLiteral("DTR");
    if (bits & ~(TIOCM_RTS | TIOCM_DTR))
        names << QStringLiteral("0x%1").arg(bits & ~(TIOCM_RTS | TIOCM_DTR), 0, 16);
    return names.join(u'+');
}

} // namespace

// Defined in the executable, this is found by the dynamic linker ahead of the C library's
// function, so calls made from shared libraries arrive here too.
extern "C" int ioctl(int fd, unsigned long request, ...) __THROW
{
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);
    // RTLD_NEXT skips this definition and finds the following one, the C library's; a plain lookup
    // could return this function and recurse without end.
    static const auto real = reinterpret_cast<int (*)(int, unsigned long, ...)>(dlsym(RTLD_NEXT, "ioctl"));
    if (lineCalls.watches(fd)) {
        // The argument is read as a pointer to int only for these three requests. Others may carry
        // a plain number or a different structure, which must not be dereferenced here.
        const int bits = arg && (request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET)
            ? *static_cast<const int*>(arg)
            : 0;
        switch (request) {
        case TIOCMBIS:
            lineCalls.calls << QStringLiteral("raise ") + lineBits(bits);
            break;
        case TIOCMBIC:
            lineCalls.calls << QStringLiteral("drop ") + lineBits(bits);
            break;
        case TIOCMSET:
            lineCalls.calls << QStringLiteral("set ") + lineBits(bits);
            break;
        default:
            lineCalls.calls << QStringLiteral("ioctl 0x%1").arg(request, 0, 16);
        }
    }
    // Forwarded after recording, so the list holds calls in the order they were made, including
    // ones that then fail.
    return real(fd, request, arg);
}

extern "C" int tcsetattr(int fd, int action, const struct termios* t) __THROW
{
    static const auto real = reinterpret_cast<int (*)(int, int, const struct termios*)>(dlsym(RTLD_NEXT, "tcsetattr"));
    // The handshake variant is a different string, so the exact match on "settings" in the RTS
    // test accepts only a call without CRTSCTS.
    if (lineCalls.watches(fd))
        lineCalls.calls << ((t->c_cflag & CRTSCTS) ? QStringLiteral("settings, RTS handshake")
                                                   : QStringLiteral("settings"));
    return real(fd, action, t);
}

class TestAmplifierRelay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void choices_data();
    void choices();
    void everyPortOfTheChooser_data();
    void everyPortOfTheChooser();
    void lineSettingsWhileOpen();
    void rtsIsNeverRaised();
    void missingDeviceLeavesItClosed();
    void vanishedDeviceIsClosedWithoutSpinning();

private:
    QTemporaryDir m_dir;
};

// Skipping here skips every test of the class.
void TestAmplifierRelay::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");
}

// Each row is a sequence of operator actions, "choice>button"; the expectation is which of the two mapped
// ports is held open afterwards.
void TestAmplifierRelay::choices_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("port1Open");
    QTest::addColumn<bool>("port2Open");

    QTest::newRow("Usb at start, Aç") << QStringList { "Usb>Aç" } << false << false;
    QTest::newRow("Usb, Kapat after Com1") << QStringList { "Com1>Aç", "Usb>Kapat" } << true << false;
    QTest::newRow("bare digit") << QStringList { "1>Aç" } << false << false;
    QTest::newRow("lower case") << QStringList { "com1>Aç" } << false << false;
    QTest::newRow("blank around") << QStringList { " Com1>Aç" } << false << false;
    QTest::newRow("Com1 Aç") << QStringList { "Com1>Aç" } << true << false;
    QTest::newRow("Aç twice") << QStringList { "Com1>Aç", "Com1>Aç" } << true << false;
    // While a port is open, switching on another is ignored: the first stays open and the second
    // is not touched.
    QTest::newRow("Aç then Com2 Aç") << QStringList { "Com1>Aç", "Com2>Aç" } << true << false;
    // Switching off closes whatever port is open, even when the choice names another; it needs
    // only to be a valid port, as the "Usb", lower-case and Com5 rows show.
    QTest::newRow("Aç then Com2 Kapat") << QStringList { "Com1>Aç", "Com2>Kapat" } << false << false;
    QTest::newRow("Kapat when closed") << QStringList { "Com1>Kapat" } << false << false;
    QTest::newRow("on, off, on again") << QStringList { "Com1>Aç", "Com1>Kapat", "Com2>Aç" } << false << true;
    QTest::newRow("lower case Kapat") << QStringList { "Com2>Aç", "com2>Kapat" } << false << true;
    QTest::newRow("Aç then Com4 Kapat") << QStringList { "Com1>Aç", "Com4>Kapat" } << false << false;
    QTest::newRow("Com5 is no port") << QStringList { "Com2>Aç", "Com5>Kapat" } << false << true;
}

void TestAmplifierRelay::choices()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, port1Open);
    QFETCH(bool, port2Open);

    PtyPair pty;
    QVERIFY(pty.isValid());
    InstallationSettings ini(m_dir.filePath(QStringLiteral("VenrokDorvanta.ini")));
    ini.setValue(QStringLiteral("Serial/Com1"), pty.first());
    ini.setValue(QStringLiteral("Serial/Com2"), pty.second());

    QtSerialLine line;
    AmplifierRelay relay(line, [&ini](int n) { return ini.serialDevice(n); });
    for (const QString& a : actions) {
        // The split keeps blanks, so " Com1>Aç" reaches the relay with its leading space and tests
        // exact matching.
        const QStringList parts = a.split(u'>');
        if (parts[1] == QStringLiteral("Aç"))
            relay.switchOn(parts[0]);
        else
            relay.switchOff(parts[0]);
    }
    QCOMPARE(processHolds(pty.first()), port1Open);
    QCOMPARE(processHolds(pty.second()), port2Open);
    QCOMPARE(relay.isOn(), port1Open || port2Open);
    QCOMPARE(relay.openPortNumber(), port1Open ? 1 : port2Open ? 2 : 0);
}

void TestAmplifierRelay::everyPortOfTheChooser_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("number");
    // The chooser offers exactly these, "Usb" last and at start.
    QCOMPARE(AmplifierRelay::PortChoices, QStringList({ "Com1", "Com2", "Com3", "Com4", "Usb" }));
    QCOMPARE(AmplifierRelay::NoPortChoice, QStringLiteral("Usb"));
    // The number is what follows "Com": "Com3" gives 3. "Usb" is 0, meaning no port.
    for (const QString& choice : AmplifierRelay::PortChoices)
        QTest::newRow(qPrintable(choice)) << choice << (choice == QLatin1String("Usb") ? 0 : choice.mid(3).toInt());
}

// Each port of the chooser opens the device the installation maps to its number, and closes it again.
void TestAmplifierRelay::everyPortOfTheChooser()
{
    QFETCH(QString, choice);
    QFETCH(int, number);
    QCOMPARE(AmplifierRelay::portNumber(choice), number);

    PtyPair pty;
    QVERIFY(pty.isValid());
    InstallationSettings ini(m_dir.filePath(QStringLiteral("ports.ini")));
    // Only the expected number maps to the real terminal; the others point to a path that does not
    // exist, so opening the wrong port cannot pass. For "Usb" all four do.
    for (int n = 1; n <= 4; ++n)
        ini.setValue(QStringLiteral("Serial/Com%1").arg(n), n == number ? pty.first() : m_dir.filePath("yok"));
    QtSerialLine line;
    QList<int> asked;
    AmplifierRelay relay(line, [&](int n) {
        asked << n;
        return ini.serialDevice(n);
    });
    relay.switchOn(choice);
    QCOMPARE(processHolds(pty.first()), number != 0);
    QCOMPARE(relay.openPortNumber(), number);
    // The device is looked up exactly once per opening, and not at all for "Usb".
    QCOMPARE(asked, number ? QList<int> { number } : QList<int> {});
    relay.switchOff(choice);
    QVERIFY(!processHolds(pty.first()));
    QVERIFY(!relay.isOn());
}

void TestAmplifierRelay::lineSettingsWhileOpen()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    QtSerialLine line;
    AmplifierRelay relay(line, [&](int) { return pty.first(); });
    relay.switchOn(QStringLiteral("Com3"));
    QVERIFY(relay.isOn());

    // The line settings as the terminal driver holds them, read by another program.
    QProcess stty;
    stty.start(QStringLiteral("stty"), { "-F", pty.first(), "-a" });
    QVERIFY(stty.waitForFinished(3000));
    const QString out = QString::fromLocal8Bit(stty.readAllStandardOutput());
    QVERIFY2(out.contains(QLatin1String("speed 9600 baud")), qPrintable(out));
    // Split into whole words, because "ixon" would also be found inside "-ixon" and the minus sign
    // is what matters.
    const QStringList flags = out.simplified().split(u' ');
    for (const char* f : { "cs8", "-parenb", "-cstopb", "-crtscts", "-ixon", "-ixoff" })
        QVERIFY2(flags.contains(QLatin1String(f)), f);

    relay.switchOff(QStringLiteral("Com3"));
    QVERIFY(!processHolds(pty.first()));
}

// RTS stays low: it is dropped by the very first call on the opened device, before DTR goes up and before
// any line setting, and nothing raises it or hands it to a handshake, on the first open or a later one.
void TestAmplifierRelay::rtsIsNeverRaised()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    const QByteArray device = QFile::encodeName(pty.first());
    // Strictly smaller, leaving room for the terminating zero that strcpy() adds.
    QVERIFY(size_t(device.size()) < sizeof lineCalls.device);
    std::strcpy(lineCalls.device, device.constData());
    lineCalls.calls.clear();
    QtSerialLine line;
    AmplifierRelay relay(line, [&](int) { return pty.first(); });
    for (int round = 0; round < 2; ++round) {
        // The record runs on across both rounds; this index separates the calls of the current
        // one.
        const qsizetype start = lineCalls.calls.size();
        relay.switchOn(QStringLiteral("Com1"));
        QVERIFY(relay.isOn());
        const QStringList opening = lineCalls.calls.mid(start);
        QVERIFY2(!opening.isEmpty() && opening.first() == QStringLiteral("drop RTS"), qPrintable(opening.join(", ")));
        // Greater than 0 rules out both -1, never raised, and 0, raised before RTS was dropped.
        QVERIFY2(opening.indexOf(QStringLiteral("raise DTR")) > 0, qPrintable(opening.join(", ")));
        QVERIFY2(opening.contains(QStringLiteral("settings")), qPrintable(opening.join(", ")));
        relay.switchOff(QStringLiteral("Com1"));
        QVERIFY(!processHolds(pty.first()));
        QVERIFY2(
            lineCalls.calls.mid(start).contains(QStringLiteral("drop DTR")), qPrintable(lineCalls.calls.join(", ")));
    }
    lineCalls.device[0] = 0;
    for (const QString& call : std::as_const(lineCalls.calls)) {
        // The trailing space in "set " keeps "settings" entries out of this test; those are
        // checked for the handshake instead.
        const bool raisesRts = (call.startsWith(QLatin1String("raise ")) || call.startsWith(QLatin1String("set ")))
            && call.contains(QLatin1String("RTS"));
        QVERIFY2(!raisesRts && !call.contains(QLatin1String("handshake")), qPrintable(lineCalls.calls.join(", ")));
    }
}

void TestAmplifierRelay::missingDeviceLeavesItClosed()
{
    QtSerialLine line;
    AmplifierRelay relay(line, [&](int) { return m_dir.filePath(QStringLiteral("ttyNone")); });
    relay.switchOn(QStringLiteral("Com1"));
    QVERIFY(!relay.isOn());
    relay.switchOff(QStringLiteral("Com1"));
    QVERIFY(!relay.isOn());
}

void TestAmplifierRelay::vanishedDeviceIsClosedWithoutSpinning()
{
    PtyPair pty;
    QVERIFY(pty.isValid());
    // The port is reached through its own device name, as a USB adapter's /dev/ttyUSB0 that disappears when
    // unplugged (a freed /dev/pts number may be taken at once by another program's terminal).
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("ttyVD0"));
    // A link stands in for the device name, so the name can be removed separately from the
    // terminal behind it.
    QVERIFY(QFile::link(pty.first(), device));
    QtSerialLine line;
    QSignalSpy lost(&line, &QtSerialLine::lost);
    AmplifierRelay relay(line, [&](int) { return device; });
    relay.switchOn(QStringLiteral("Com1"));
    QVERIFY(processHolds(pty.first()));

    const double before = process_figures::cpuSeconds();
    pty.stop();
    QVERIFY(test::waitFor([&] { return !relay.isOn(); }, 3000));
    // Keeps the event loop running after the loss. A notifier firing without pause on the dead
    // descriptor would use close to a full second of CPU here, well over the 0.5 s limit.
    QTest::qWait(1000);
    const double used = process_figures::cpuSeconds() - before;
    QVERIFY2(used < 0.5, qPrintable(QStringLiteral("%1 s of CPU").arg(used)));
    // The loss is announced once, not again for each later event.
    QCOMPARE(lost.count(), 1);
    QVERIFY(!processHolds(pty.first()));
    // "Aç" again on the vanished device fails quietly.
    QVERIFY(QFile::remove(device));
    relay.switchOn(QStringLiteral("Com1"));
    QVERIFY(!relay.isOn());
}

QTEST_GUILESS_MAIN(TestAmplifierRelay)
#include "test_amplifier_relay.moc"
