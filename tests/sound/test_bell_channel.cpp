#include "fakes.h"
#include "sink_recorder.h"
#include "sound/bell_channel.h"
#include "sound/preroll_player.h"
#include "sound/qt_media_player.h"
#include "sound_test_main.h"
#include "test_data.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// The bell channel and the player that puts a prerolled bell on it, against the real sound server: the first
// sample of a bell leaves the output on its moment, what the main player plays goes on until then, and the
// status texts are those of the main player.
class TestBellChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstSampleOnTheMoment_data();
    void firstSampleOnTheMoment();
    void prerolledBellCutsMainPlayerOnItsSecond();
    void changedOrUnpreparedFileGoesToMainPlayer();
    void stopEndsTheBellWithoutFinishing();
    void otherBellOfTheSameSecondIsCutAtOnce();

private:
    bool prepare(BellChannel& channel, const QString& path);
    QTemporaryDir m_dir;
    QString m_wav;
    QString m_mp3;
};

void TestBellChannel::initTestCase()
{
    if (!test::SinkRecorder::available())
        QSKIP("no sound server with the null sink");
    QVERIFY(m_dir.isValid());
    m_wav = m_dir.filePath(QStringLiteral("zil.wav"));
    QVERIFY(test::writeTone(m_wav, 0.5, 660.0, 0.5, 0.1));
    m_mp3 = m_dir.filePath(QStringLiteral("zil.mp3"));
    const QString source = m_dir.filePath(QStringLiteral("mp3-source.wav"));
    QVERIFY(test::writeTone(source, 0.5, 440.0, 0.5, 0.1));
    QCOMPARE(QProcess::execute(QStringLiteral("lame"), { QStringLiteral("--quiet"), source, m_mp3 }), 0);
}

bool TestBellChannel::prepare(BellChannel& channel, const QString& path)
{
    QSignalSpy prepared(&channel, &BellChannel::prepared);
    channel.prepare(path);
    if (channel.isReady(path))
        return true;
    if (!prepared.wait(10000))
        return false;
    return prepared.first().at(1).toBool() && channel.isReady(path);
}

void TestBellChannel::firstSampleOnTheMoment_data()
{
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<int>("aheadMs"); // how long before its moment the bell is started
    QTest::newRow("WAV at the lead") << false << -1;
    QTest::newRow("MP3 at the lead") << true << -1;
    QTest::newRow("WAV a second ahead") << false << 1000;
}

void TestBellChannel::firstSampleOnTheMoment()
{
    QFETCH(bool, mp3);
    QFETCH(int, aheadMs);
    const QString path = mp3 ? m_mp3 : m_wav;
    BellChannel channel;
    channel.warmUp();
    QTest::qWait(400);
    QVERIFY(prepare(channel, path));
    const int lead = channel.startLeadMs();
    QVERIFY2(lead >= BellChannel::MinLeadMs && lead <= BellChannel::MaxLeadMs, QByteArray::number(lead));

    test::SinkRecorder rec;
    QVERIFY(rec.startEstimated(600));
    QList<double> moments;
    for (int i = 0; i < 3; ++i) {
        const qint64 moment = QDateTime::currentMSecsSinceEpoch() + (aheadMs > 0 ? aheadMs : lead) + 20;
        QSignalSpy finished(&channel, &BellChannel::finished);
        QVERIFY(channel.play(path, moment));
        QCOMPARE(channel.state(), BellChannel::State::Waiting);
        QVERIFY(finished.wait(5000));
        QCOMPARE(channel.state(), BellChannel::State::Idle);
        moments << double(moment) - rec.startedAtMsExact();
    }
    rec.stop();
    QList<double> errors;
    for (double expected : moments) {
        const double onset = rec.firstSampleAbove(expected - 400, 0.05);
        QVERIFY(onset >= 0);
        errors << onset - expected;
    }
    qInfo("onsets against their moments (ms): %.1f %.1f %.1f, lead %d ms", errors.value(0), errors.value(1),
        errors.value(2), lead);
    // The bench measures the spread precisely; here the bell must be on its moment to within a little more
    // than a busy machine's scheduling (the main player's start was 180 to 320 ms).
    for (double e : errors)
        QVERIFY2(qAbs(e) <= 25,
            qPrintable(QStringLiteral("onsets off by (ms): %1 %2 %3")
                           .arg(errors.value(0))
                           .arg(errors.value(1))
                           .arg(errors.value(2))));
}

void TestBellChannel::prerolledBellCutsMainPlayerOnItsSecond()
{
    test::FakePlayer main;
    BellChannel channel;
    PrerollPlayer player(&main, &channel);
    qint64 mainStoppedAt = 0;
    connect(&main, &MediaPlayer::statusChanged, this, [&] {
        if (main.statusText() == MediaPlayer::Stopped && !mainStoppedAt)
            mainStoppedAt = QDateTime::currentMSecsSinceEpoch();
    });
    QStringList statuses;
    connect(&player, &MediaPlayer::statusChanged, this, [&] { statuses << player.statusText(); });

    player.setAddress(QStringLiteral("/muzik/parca.mp3")); // music on the main player
    QCOMPARE(main.address(), QStringLiteral("/muzik/parca.mp3"));
    QCOMPARE(statuses, QStringList { QStringLiteral("Çalıyor") });
    statuses.clear();

    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime second = now.addMSecs(3000 - now.time().msec()); // the music has played a while by then
    player.prerollBell(m_wav, second);
    QVERIFY(QTest::qWaitFor([&] { return player.isPrerolled(m_wav); }, 10000));
    QCOMPARE(player.startLeadMs(m_wav), channel.startLeadMs());
    QCOMPARE(player.startLeadMs(QStringLiteral("/muzik/parca.mp3")), -1); // the main player does not know
    const int lead = player.startLeadMs(m_wav);
    QVERIFY(QTest::qWaitFor([&] { return QDateTime::currentDateTime() >= second.addMSecs(-lead); }, 3000));

    test::SinkRecorder rec;
    QVERIFY(rec.start());
    player.setVolume(80);
    player.setAddress(m_wav);
    player.play(); // as the bell action does: already starting, so nothing more
    QVERIFY(player.playsOnBellChannel());
    QCOMPARE(player.address(), m_wav);
    QCOMPARE(player.statusText(), QtMediaPlayer::Loading);
    QCOMPARE(mainStoppedAt, 0); // the music goes on until the bell's second
    QVERIFY(QTest::qWaitFor([&] { return player.statusText() == MediaPlayer::Stopped; }, 5000));
    rec.stop();
    QVERIFY(mainStoppedAt >= second.toMSecsSinceEpoch() - 5);
    QVERIFY(mainStoppedAt <= second.toMSecsSinceEpoch() + 100);
    QCOMPARE(statuses,
        (QStringList { QtMediaPlayer::Loading, QtMediaPlayer::Playing, MediaPlayer::Finished, MediaPlayer::Stopped }));
    QVERIFY(main.addresses.count(m_wav) == 0); // the bell never went through the main player
    QVERIFY(rec.peak() > 0.3); // heard, at the volume given (0.5 x 0.8)
    QVERIFY(rec.peak() < 0.45);
}

void TestBellChannel::changedOrUnpreparedFileGoesToMainPlayer()
{
    test::FakePlayer main;
    BellChannel channel;
    PrerollPlayer player(&main, &channel);
    const QString path = m_dir.filePath(QStringLiteral("degisen.wav"));
    QVERIFY(test::writeTone(path, 0.3));
    // Not prerolled: the main player plays it, with the fixed leads of the bell action.
    QCOMPARE(player.startLeadMs(path), -1);
    player.setAddress(path);
    QVERIFY(!player.playsOnBellChannel());
    QCOMPARE(main.address(), path);

    player.prerollBell(path, QDateTime::currentDateTime().addSecs(3));
    QVERIFY(QTest::qWaitFor([&] { return player.isPrerolled(path); }, 10000));
    // The operator replaces the melody after it was decoded: the new file plays, from the file.
    QTest::qWait(1100); // a modification time of its own
    QVERIFY(test::writeTone(path, 0.6, 440.0));
    QVERIFY(!player.isPrerolled(path));
    main.addresses.clear();
    player.setAddress(path);
    QVERIFY(!player.playsOnBellChannel());
    QCOMPARE(main.addresses, QStringList { path });
}

void TestBellChannel::stopEndsTheBellWithoutFinishing()
{
    test::FakePlayer main;
    BellChannel channel;
    PrerollPlayer player(&main, &channel);
    const QString path = m_dir.filePath(QStringLiteral("uzun.wav"));
    QVERIFY(test::writeTone(path, 3.0));
    player.prerollBell(path, QDateTime::currentDateTime().addSecs(5));
    QVERIFY(QTest::qWaitFor([&] { return player.isPrerolled(path); }, 10000));
    QStringList statuses;
    connect(&player, &MediaPlayer::statusChanged, this, [&] { statuses << player.statusText(); });
    player.setAddress(path); // by hand, long before its second: at once
    QVERIFY(QTest::qWaitFor([&] { return player.statusText() == QtMediaPlayer::Playing; }, 2000));
    QVERIFY(player.position() >= 0);
    QVERIFY(qAbs(player.duration() - 3300) < 50); // the tone and its silence
    player.pause();
    QCOMPARE(player.statusText(), QtMediaPlayer::Paused);
    player.play();
    QCOMPARE(player.statusText(), QtMediaPlayer::Playing);
    player.stop();
    QCOMPARE(player.statusText(), MediaPlayer::Stopped);
    QCOMPARE(channel.state(), BellChannel::State::Idle);
    QTest::qWait(300);
    QVERIFY(!statuses.contains(MediaPlayer::Finished));
}

void TestBellChannel::otherBellOfTheSameSecondIsCutAtOnce()
{
    // An exit bell (not prerolled) and the next student bell (prerolled) in one second, both rung its lead
    // early: the exit bell's sound on the main player stops at once, not at the second.
    test::FakePlayer main;
    BellChannel channel;
    PrerollPlayer player(&main, &channel);
    const QDateTime second = QDateTime::currentDateTime().addMSecs(1500);
    player.prerollBell(m_wav, second);
    QVERIFY(QTest::qWaitFor([&] { return player.isPrerolled(m_wav); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return QDateTime::currentDateTime() >= second.addMSecs(-300); }, 3000));
    player.setAddress(QStringLiteral("/Cikis/cikis.mp3"));
    QCOMPARE(main.address(), QStringLiteral("/Cikis/cikis.mp3"));
    main.calls.clear();
    player.setAddress(m_wav);
    QVERIFY(player.playsOnBellChannel());
    QCOMPARE(main.calls, QStringList { QStringLiteral("stop") });
    QVERIFY(QTest::qWaitFor([&] { return player.statusText() == MediaPlayer::Stopped; }, 5000));
}

VD_SOUND_TEST_MAIN(TestBellChannel, QCoreApplication)
#include "test_bell_channel.moc"
