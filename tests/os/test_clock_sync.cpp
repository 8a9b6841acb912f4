// Whether the clock is kept in time, asked of a time service on a D-Bus of the test's own: a real dbus-daemon,
// a service in this process that answers as systemd-timedated does, and a bus without it.
#include "os/clock_sync.h"
#include "test_data.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace vd;

// Lets a State be held in a QVariant. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(vd::ClockSync::State)

namespace {

// org.freedesktop.timedate1 as far as the program asks it.
class TimeDate : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")
    Q_PROPERTY(bool NTPSynchronized READ synchronised)
public:
    explicit TimeDate(QObject* parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    bool synchronised() const { return value; }
    // Read afresh for each request, so a test changes the service's answer by setting it. No
    // signal announces the change.
    bool value = false;
};

} // namespace

class TestClockSync : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void answersOfTheTimeService();
    void noServiceIsNoWarning();

private:
    QProcess m_daemon;
    QString m_address;
};

// Starts the private bus once for all tests; a skip or failure here keeps the others from running.
// With --nofork the daemon stays a child of this process, which lets cleanupTestCase() end it.
void TestClockSync::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        QSKIP("dbus-daemon is not installed");
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    QVERIFY(m_daemon.waitForStarted(3000));
    QVERIFY(test::waitFor(
        [&] {
            // The address may arrive in pieces, so output is gathered until the newline that
            // closes it.
            m_address += QString::fromLocal8Bit(m_daemon.readAllStandardOutput());
            return m_address.contains(u'\n');
        },
        5000));
    m_address = m_address.trimmed();
}

void TestClockSync::cleanupTestCase()
{
    // When the start was skipped there is no daemon to stop.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
}

void TestClockSync::answersOfTheTimeService()
{
    // Two connections under different names make one process look like two programs on the bus,
    // the service and its client.
    QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("vd-timedated"));
    QVERIFY(service.isConnected());
    QObject object;
    auto* adaptor = new TimeDate(&object);
    // By default this exports the adaptors that are children of the object, which is how TimeDate
    // comes to answer at this path.
    QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/timedate1"), &object));
    QVERIFY(service.registerService(QStringLiteral("org.freedesktop.timedate1")));

    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("vd-program"));
    ClockSync sync(bus);
    QSignalSpy changed(&sync, &ClockSync::stateChanged);
    sync.start(100);
    QVERIFY(test::waitFor([&] { return sync.state() == ClockSync::State::NotSynchronised; }, 3000));
    QVERIFY(!ClockSync::NotSynchronisedText.isEmpty());
    adaptor->value = true; // the clock is in time again: the warning goes
    QVERIFY(test::waitFor([&] { return sync.state() == ClockSync::State::Synchronised; }, 3000));
    // One change to NotSynchronised and one to Synchronised: repeated equal answers in between
    // must not signal.
    QCOMPARE(changed.count(), 2);
    service.unregisterService(QStringLiteral("org.freedesktop.timedate1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("vd-timedated"));
}

void TestClockSync::noServiceIsNoWarning()
{
    // A new name is needed, because connectToBus() hands back the existing connection for a name
    // already in use.
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("vd-program-2"));
    ClockSync sync(bus);
    QSignalSpy changed(&sync, &ClockSync::stateChanged);
    sync.start(100);
    // Long enough for several rounds at the interval of 100; requests nobody answers must neither
    // change the state nor signal.
    QTest::qWait(600);
    QCOMPARE(sync.state(), ClockSync::State::Unknown);
    QCOMPARE(changed.count(), 0);
    // No bus at all.
    ClockSync none(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("x")));
    // Asked once directly, without start(): a connection that never came up must leave the state
    // unknown as well.
    none.ask();
    QCOMPARE(none.state(), ClockSync::State::Unknown);
}

QTEST_GUILESS_MAIN(TestClockSync)
#include "test_clock_sync.moc"
