// The running program's door for a second start: a real local socket in the data folder, asked from another
// thread as a second process would ask it.
#include "os/instance_channel.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>

using namespace vd;

namespace {
// The second start's question, off the event loop the running side answers on.
bool askFromAnotherThread(const QString& folder, int timeoutMs = 3000)
{
    std::future<bool> asked
        = std::async(std::launch::async, [folder, timeoutMs] { return InstanceChannel::askToShow(folder, timeoutMs); });
    while (asked.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return asked.get();
}
} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartIsAnswered_data();
    void secondStartIsAnswered();
    void nobodyListening();
    void strayLinesAreDropped();
};

void TestInstanceChannel::secondStartIsAnswered_data()
{
    QTest::addColumn<int>("nameLength"); // of the data folder's last part
    QTest::addColumn<bool>("inFolder");
    QTest::newRow("in the data folder") << 8 << true;
    // A path too long for a Unix socket: the runtime folder, keyed by the data folder.
    QTest::newRow("long path") << 120 << false;
}

void TestInstanceChannel::secondStartIsAnswered()
{
    QFETCH(int, nameLength);
    QFETCH(bool, inFolder);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QString(nameLength, u'v'));
    QVERIFY(QDir().mkpath(folder));
    // A socket left by a crash is replaced.
    if (inFolder)
        QVERIFY(test::writeFile(folder + QStringLiteral("/VenrokDorvanta.socket")));
    InstanceChannel running(folder);
    QSignalSpy shown(&running, &InstanceChannel::showRequested);
    QVERIFY(running.listen());
    QCOMPARE(running.listeningOn().startsWith(QDir(folder).absolutePath()), inFolder);
    QVERIFY(askFromAnotherThread(folder));
    QCOMPARE(shown.size(), 1);
    QVERIFY(askFromAnotherThread(folder));
    QCOMPARE(shown.size(), 2);
    // Another data folder is another program.
    QTemporaryDir other;
    QVERIFY(!askFromAnotherThread(other.path(), 500));
    QCOMPARE(shown.size(), 2);
}

void TestInstanceChannel::nobodyListening()
{
    QTemporaryDir dir;
    QVERIFY(!InstanceChannel::askToShow(dir.path(), 500));
}

void TestInstanceChannel::strayLinesAreDropped()
{
    QTemporaryDir dir;
    InstanceChannel running(dir.path());
    QSignalSpy shown(&running, &InstanceChannel::showRequested);
    QVERIFY(running.listen());
    for (const QByteArray& stray : { QByteArray("hello\n"), QByteArray(4096, 'x') }) {
        QLocalSocket socket;
        socket.connectToServer(running.listeningOn());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(stray);
        socket.flush();
        QVERIFY(test::waitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 2000));
        QVERIFY(socket.readAll().isEmpty());
    }
    QCOMPARE(shown.size(), 0);
    QVERIFY(askFromAnotherThread(dir.path()));
    QCOMPARE(shown.size(), 1);
}

QTEST_GUILESS_MAIN(TestInstanceChannel)
#include "test_instance_channel.moc"
