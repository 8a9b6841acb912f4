// The watch of the desktop's default sound output, on a sound server of this test's own with two outputs, as
// a school PC has its speakers and an HDMI screen: the default is known the moment the watch is made, and a
// default moved by the desktop (or lost with its device) is followed.
#include "sound/sound_outputs.h"
#include "sound_test_main.h"
#include "test_data.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

class TestSoundOutputs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void defaultKnownWhenTheWatchIsMade();
    void followsTheDefault_data();
    void followsTheDefault();
    void cleanupTestCase();

private:
    QString pactl(const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("pactl"), args);
        p.waitForFinished(5000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_runtime;
    QProcess m_server;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QMap<QString, QString> m_modules; // sink name -> module index
};

void TestSoundOutputs::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    const QString socket = m_runtime.filePath(QStringLiteral("native"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_env.insert(QStringLiteral("HOME"), m_runtime.path());
    m_env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    m_server.setProcessEnvironment(m_env);
    m_server.start(QStringLiteral("pulseaudio"),
        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--disallow-exit"), QStringLiteral("--enable-memfd=no"), QStringLiteral("--use-pid-file=no"),
            QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=speakers rate=44100"),
            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=hdmi rate=44100") });
    QVERIFY(m_server.waitForStarted(5000));
    QVERIFY(test::waitFor([&] { return QFile::exists(socket); }, 5000));
    // The speakers are the default before the program starts, although the server would pick another.
    pactl({ QStringLiteral("set-default-sink"), QStringLiteral("hdmi") });
    pactl({ QStringLiteral("set-default-sink"), QStringLiteral("speakers") });
    QCOMPARE(pactl({ QStringLiteral("get-default-sink") }), QStringLiteral("speakers"));
    // This process and Qt's own device list talk to that server from now on.
    qputenv("PULSE_SERVER", m_env.value(QStringLiteral("PULSE_SERVER")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
}

void TestSoundOutputs::defaultKnownWhenTheWatchIsMade()
{
    // The first bell's stream is opened right after the watch is made: the server's default must be known by
    // then, without waiting for the event loop, and without making the start wait for a time-out.
    QElapsedTimer made;
    made.start();
    SoundOutputs* watch = SoundOutputs::instance();
    const qint64 ms = made.elapsed();
    QCOMPARE(watch->serverDefault(), QStringLiteral("speakers"));
    QVERIFY2(ms < 400, qPrintable(QStringLiteral("the watch took %1 ms to be made").arg(ms)));
    QVERIFY(test::waitFor([&] { return watch->defaultOutput().id() == "speakers"; }, 5000));
}

void TestSoundOutputs::followsTheDefault_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expected");
    // Rows run in order on the same server.
    QTest::newRow("desktop moves the default to the screen")
        << QStringLiteral("default hdmi") << QStringLiteral("hdmi");
    QTest::newRow("and back to the speakers") << QStringLiteral("default speakers") << QStringLiteral("speakers");
    QTest::newRow("a USB speaker plugged in becomes the default")
        << QStringLiteral("plug usb") << QStringLiteral("usb");
    // The server itself picks another default once the default output is gone ("" = the one it picked).
    QTest::newRow("the USB speaker pulled out") << QStringLiteral("unplug usb") << QString();
}

void TestSoundOutputs::followsTheDefault()
{
    QFETCH(QString, action);
    QFETCH(QString, expected);
    SoundOutputs* watch = SoundOutputs::instance();
    // The output each change signal announces: a signal means the output really is another one now.
    QList<QByteArray> told;
    const QByteArray before = watch->defaultOutput().id();
    const auto connection
        = connect(watch, &SoundOutputs::defaultChanged, this, [&] { told << watch->defaultOutput().id(); });
    const QString verb = action.section(u' ', 0, 0);
    const QString sink = action.section(u' ', 1);
    if (verb == QLatin1String("default")) {
        pactl({ QStringLiteral("set-default-sink"), sink });
    } else if (verb == QLatin1String("plug")) {
        const QString index = pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=%1").arg(sink), QStringLiteral("rate=44100") });
        QVERIFY(!index.isEmpty());
        m_modules.insert(sink, index);
        pactl({ QStringLiteral("set-default-sink"), sink });
    } else {
        pactl({ QStringLiteral("unload-module"), m_modules.take(sink) });
        expected = pactl({ QStringLiteral("get-default-sink") });
        QVERIFY(!expected.isEmpty() && expected != sink);
    }
    QTRY_COMPARE_WITH_TIMEOUT(watch->serverDefault(), expected, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(watch->defaultOutput().id(), expected.toUtf8(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() && told.last() == expected.toUtf8(), 5000);
    disconnect(connection);
    QByteArray previous = before;
    for (const QByteArray& id : told) {
        QVERIFY2(
            id != previous, qPrintable(QStringLiteral("a change to the same output %1").arg(QString::fromUtf8(id))));
        previous = id;
    }
}

void TestSoundOutputs::cleanupTestCase()
{
    m_server.kill();
    m_server.waitForFinished(3000);
}

VD_SOUND_TEST_MAIN(TestSoundOutputs, QCoreApplication)

#include "test_sound_outputs.moc"
