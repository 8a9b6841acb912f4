/*
 * Plays generated tones through a real QtMediaPlayer and judges it by its logged statuses and, in
 * the tests about what is heard, by a recording of the PulseAudio null sink. A test sets an
 * address, which starts the sound by itself, waits until the log shows the expected end, and only
 * then measures or compares. The tones lie in one temporary folder shared by the tests. The
 * program has two roles: the tests about a lost or absent sound server start this same executable
 * again with VD_PLAYER_CHILD set, and main then runs a bare player instead of the tests.
 */
#include "player_log.h"
#include "sink_recorder.h"
#include "sound/qt_media_player.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>

using namespace vd;

namespace {

// Serves one file over HTTP on loopback, each request in full.
class FileServer : public QTcpServer {
public:
    explicit FileServer(const QString& file)
        : m_file(file)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the queue is
            // emptied each time.
            while (QTcpSocket* c = nextPendingConnection()) {
                connect(c, &QTcpSocket::readyRead, c, [this, c] {
                    // The blank line that closes the request header is the sign to answer. A piece
                    // without it is read and dropped, since nothing in the request affects the
                    // reply.
                    if (!c->readAll().contains("\r\n\r\n"))
                        return;
                    ++requests;
                    const QByteArray body = test::readFile(m_file);
                    c->write("HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // The socket closes only after the bytes still queued have been written, so
                    // the body is not cut short.
                    c->disconnectFromHost();
                });
            }
        });
    }
    // Requests answered so far; it lets a test prove that the sound really came over HTTP.
    int requests = 0;

private:
    QString m_file;
};

// The child side of the tests that need a sound server of their own (or none): plays a tone and prints
// the statuses it saw. Run through the same program with VD_PLAYER_CHILD set.
int childMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    player.setAddress(qEnvironmentVariable("VD_PLAYER_CHILD"));
    // These 20 s are shorter than the 30 s the parent waits, so a player that never stops is
    // reported as exit code 3 while the event loop still runs; a parent time-out means the process
    // itself hung.
    const bool ended = test::waitFor([&] { return log.statuses().contains(MediaPlayer::Stopped); }, 20000);
    std::printf("%s\n", qPrintable(log.statuses().join(u'|')));
    return ended ? 0 : 3;
}

} // namespace

class TestQtMediaPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void toneIsHeardAndEndsWithBittiThenDurduruldu();
    void halfVolumeIsQuieter();
    void newAddressCutsTheOldSoundOff();
    void playRestartsAfterTheEnd();
    void fileThatCannotPlayEndsWithoutBitti_data();
    void fileThatCannotPlayEndsWithoutBitti();
    void noSoundServerNeitherHangsNorCrashes();
    void soundServerKilledMidSound();
    void webAddressPlays();

private:
    QString tone(const QString& name, double seconds, double freq = 880, double amplitude = 0.5);
    QTemporaryDir m_dir;
};

void TestQtMediaPlayer::initTestCase()
{
    // A skip in initTestCase skips the whole class, so no test runs without a sink to record from.
    if (!test::SinkRecorder::available())
        QSKIP("no PulseAudio null sink (run through ./test)");
    QVERIFY(m_dir.isValid());
}

// Returns the path of a tone in the shared folder, writing it on first use. The name alone decides
// whether it exists already: a second call with the same name but another length or pitch gets the
// first file, so each name must keep one set of values, as long.wav does with 5 s at 440 Hz.
QString TestQtMediaPlayer::tone(const QString& name, double seconds, double freq, double amplitude)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path))
        test::writeTone(path, seconds, freq, amplitude);
    return path;
}

void TestQtMediaPlayer::toneIsHeardAndEndsWithBittiThenDurduruldu()
{
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    player.setAddress(tone(QStringLiteral("a.wav"), 0.8));
    QCOMPARE(player.address(), m_dir.filePath(QStringLiteral("a.wav")));
    QVERIFY2(test::waitFor(
                 [&] {
                     return log.endedWith({ MediaPlayer::Finished, MediaPlayer::Stopped });
                 },
                 10000),
        qPrintable(log.statuses().join(u',')));
    rec.stop();
    QVERIFY(!log.statuses().contains(QtMediaPlayer::Failed));
    QVERIFY2(rec.rms() > 0.05, qPrintable(QString::number(rec.rms())));
    const auto spans = rec.soundSpans();
    QVERIFY(!spans.isEmpty());
    // From the start of the first span to the end of the last, so a short gap inside the tone does
    // not matter. The 800 ms tone may measure 650 to 1000 ms.
    const double heard = spans.last().second - spans.first().first;
    QVERIFY2(heard > 650 && heard < 1000, qPrintable(QString::number(heard)));
}

void TestQtMediaPlayer::halfVolumeIsQuieter()
{
    double level[2] {};
    const int volumes[2] { 100, 50 };
    for (int i = 0; i < 2; ++i) {
        // A new player, log and recording for each volume, so nothing carries over from the loud
        // round to the quiet one.
        QtMediaPlayer player;
        test::PlayerLog log(&player);
        player.setVolume(volumes[i]);
        test::SinkRecorder rec;
        QVERIFY(rec.start());
        player.setAddress(tone(QStringLiteral("v.wav"), 0.8));
        QVERIFY(test::waitFor([&] { return log.statuses().contains(MediaPlayer::Stopped); }, 10000));
        rec.stop();
        const auto spans = rec.soundSpans();
        QVERIFY(!spans.isEmpty());
        // Measures 400 ms from inside the 800 ms tone, leaving out its first 100 ms and its end,
        // where the level is not steady.
        level[i] = rec.rmsBetween(spans.first().first + 100, spans.first().first + 500);
    }
    // Volume is linear in amplitude: half the volume, half the level (about -6 dB).
    const double ratio = level[1] / level[0];
    QVERIFY2(ratio > 0.35 && ratio < 0.65, qPrintable(QString::number(ratio)));
    QtMediaPlayer player;
    // Volumes outside 0 to 100 are clamped: 250 becomes 100 and -4 becomes 0.
    player.setVolume(250);
    QCOMPARE(player.volume(), 100);
    player.setVolume(-4);
    QCOMPARE(player.volume(), 0);
}

void TestQtMediaPlayer::newAddressCutsTheOldSoundOff()
{
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    test::SinkRecorder rec;
    QVERIFY(rec.start());
    player.setAddress(tone(QStringLiteral("long.wav"), 5.0, 440));
    QVERIFY(test::waitFor([&] { return player.statusText() == QtMediaPlayer::Playing; }, 5000));
    // Lets the long tone sound for a while, so the switch cuts off something already audible.
    QTest::qWait(700);
    QElapsedTimer sinceSwitch;
    sinceSwitch.start();
    player.setAddress(tone(QStringLiteral("short.wav"), 0.4, 880));
    QVERIFY(test::waitFor([&] { return log.endedWith({ MediaPlayer::Finished, MediaPlayer::Stopped }); }, 10000));
    const qint64 afterSwitch = sinceSwitch.elapsed();
    QTest::qWait(300);
    rec.stop();
    // The old tone had over 4 s left at the switch, so an end within 2.5 s shows that the new
    // sound did not wait for it.
    QVERIFY(afterSwitch < 2500);
    const auto spans = rec.soundSpans(0.02, 400);
    QVERIFY(!spans.isEmpty());
    // Had the 5 s tone gone on, the sink would have heard it for 5 s.
    const double total = spans.last().second - spans.first().first;
    QVERIFY2(total < 3000, qPrintable(QString::number(total)));
    QCOMPARE(player.address(), m_dir.filePath(QStringLiteral("short.wav")));
}

void TestQtMediaPlayer::playRestartsAfterTheEnd()
{
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    player.setAddress(tone(QStringLiteral("r.wav"), 0.3));
    QVERIFY(test::waitFor([&] { return log.endedWith({ MediaPlayer::Finished, MediaPlayer::Stopped }); }, 10000));
    // Without this the next wait would be met at once by the first end.
    log.events.clear();
    player.play();
    QVERIFY(test::waitFor([&] { return log.endedWith({ MediaPlayer::Finished, MediaPlayer::Stopped }); }, 10000));
    QVERIFY(log.statuses().contains(QtMediaPlayer::Playing));
    // A stop by hand never says "Bitti".
    log.events.clear();
    player.setAddress(tone(QStringLiteral("long.wav"), 5.0, 440));
    QVERIFY(test::waitFor([&] { return player.statusText() == QtMediaPlayer::Playing; }, 5000));
    player.stop();
    // Gives a late status time to arrive before its absence is checked.
    QTest::qWait(300);
    QCOMPARE(player.statusText(), MediaPlayer::Stopped);
    QVERIFY(!log.statuses().contains(MediaPlayer::Finished));
}

void TestQtMediaPlayer::fileThatCannotPlayEndsWithoutBitti_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("not a sound") << "text";
}

void TestQtMediaPlayer::fileThatCannotPlayEndsWithoutBitti()
{
    QFETCH(QString, kind);
    // Nothing creates this file, so the "missing" row uses the path as it is.
    QString path = m_dir.filePath(QStringLiteral("yok.mp3"));
    if (kind == QLatin1String("folder")) {
        path = m_dir.path() + u'/';
    } else if (kind == QLatin1String("text")) {
        path = m_dir.filePath(QStringLiteral("metin.mp3"));
        // The file object closes at the end of this block, so the text is on disk before the
        // player opens it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Bu bir ses dosyası değil.\n");
    }
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    QElapsedTimer t;
    t.start();
    player.setAddress(path);
    // Even a file that fails must reach Stopped, or whatever waits for the end of a sound would
    // wait for good.
    QVERIFY2(test::waitFor([&] { return log.statuses().contains(MediaPlayer::Stopped); }, 8000),
        qPrintable(log.statuses().join(u',')));
    QVERIFY(t.elapsed() < 8000);
    QTest::qWait(300);
    QVERIFY2(!log.statuses().contains(MediaPlayer::Finished), qPrintable(log.statuses().join(u',')));
    QVERIFY(log.statuses().contains(QtMediaPlayer::Failed));
    QCOMPARE(player.address(), path);
}

void TestQtMediaPlayer::noSoundServerNeitherHangsNorCrashes()
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VD_PLAYER_CHILD"), tone(QStringLiteral("n.wav"), 0.5));
    // No server listens at this path, so the child's player finds nothing to connect to. The
    // setting goes into the child's environment only, and this process keeps its own sink.
    env.insert(
        QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("no-such-socket")));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY(child.readAllStandardOutput().contains("Durduruldu"));
}

void TestQtMediaPlayer::soundServerKilledMidSound()
{
    // A sound server of this test's own, killed while a long sound plays.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString socket = runtime.filePath(QStringLiteral("native"));
    QProcess server;
    QProcessEnvironment serverEnv = QProcessEnvironment::systemEnvironment();
    // Its own runtime and home folders keep this server apart from the one the other tests play
    // into.
    serverEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    serverEnv.insert(QStringLiteral("HOME"), runtime.path());
    server.setProcessEnvironment(serverEnv);
    // With -n the server loads only the modules listed here, and without daemonizing it stays the
    // process that QProcess holds, so the later kill hits the server itself.
    server.start(QStringLiteral("pulseaudio"),
        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--disallow-exit"), QStringLiteral("--enable-memfd=no"), QStringLiteral("--use-pid-file=no"),
            QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket,
            QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=other rate=44100"), QStringLiteral("-L"),
            QStringLiteral("module-always-sink") });
    QVERIFY(server.waitForStarted(5000));
    // A started process is not yet a listening one; the child may connect only once the socket
    // exists.
    QVERIFY(test::waitFor([&] { return QFile::exists(socket); }, 5000));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VD_PLAYER_CHILD"), tone(QStringLiteral("k.wav"), 6.0, 440));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(5000));
    // The tone lasts 6 s, so a kill after 1.5 s comes well before its natural end.
    QTest::qWait(1500);
    server.kill();
    server.waitForFinished(3000);
    QVERIFY2(child.waitForFinished(30000), "the player hung after its sound server went away");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Exit code 0 means the player still reported Stopped after losing its server.
    QCOMPARE(child.exitCode(), 0);
}

void TestQtMediaPlayer::webAddressPlays()
{
    // An http address (a board's video from the school's server) is played from there, not taken for a file.
    FileServer server(tone(QStringLiteral("uzak.wav"), 0.6));
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QtMediaPlayer player;
    test::PlayerLog log(&player);
    // The system picks a free port in listen, so the address can be built only after it.
    const QString address = QStringLiteral("http://127.0.0.1:%1/uzak.wav").arg(server.serverPort());
    player.setAddress(address);
    QCOMPARE(player.address(), address);
    // The file server answers from this same thread, so it depends on the event loop running
    // during the wait.
    QVERIFY2(test::waitFor(
                 [&] {
                     return log.endedWith({ MediaPlayer::Finished, MediaPlayer::Stopped });
                 },
                 15000),
        qPrintable(log.statuses().join(u',')));
    QVERIFY(log.statuses().contains(QtMediaPlayer::Playing));
    QVERIFY(!log.statuses().contains(QtMediaPlayer::Failed));
    // At least one, because a player may fetch the same address more than once.
    QVERIFY(server.requests >= 1);
}

int main(int argc, char** argv)
{
    // Checked before any application object is made, as the child creates its own and there may be
    // only one.
    if (qEnvironmentVariableIsSet("VD_PLAYER_CHILD"))
        return childMain(argc, argv);
    int rc = 0;
    {
        // This inner scope destroys the test object, and with it the temporary folder, before the
        // exit below, which runs no destructors.
        QCoreApplication app(argc, argv);
        TestQtMediaPlayer t;
        rc = QTest::qExec(&t, argc, argv);
        // _Exit need not flush the stdio buffers, so the last test results could be lost without
        // these two calls.
        std::fflush(stdout);
        std::fflush(stderr);
    }
    // libpulse sometimes asserts while the process's static destructors tear it down; the tests are over.
    std::_Exit(rc);
}

#include "test_qt_media_player.moc"
