// The board's video player on real clips: pictures at the size asked for, kept in proportion, a new size while
// playing, the end and a file that cannot play told in the player's status texts.
#include "sound/qt_media_player.h"
#include "sound/video_player.h"

#include "sound_test_main.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// Pictures and statuses arrive by signal, so each test waits with QTest::qWaitFor, which runs the
// event loop until its condition holds or the time is up. The clip is made once and only read
// afterwards; every test has a player of its own.
class TestVideoPlayer : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_clip; // 320x240, plain red, 1 s

    // Wide limits, because a colour that went through yuv420p and lossy coding seldom comes back
    // as exactly 255, 0, 0.
    static bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
    static bool isBlack(QRgb p) { return qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30; }

private Q_SLOTS:
    void initTestCase();
    void picturesAtTheShownSize_data();
    void picturesAtTheShownSize();
    void aNewSizeWhilePlaying();
    void endAndPlayAgain();
    void fileThatCannotPlay();
};

void TestVideoPlayer::initTestCase()
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    // A skip in initTestCase() skips every test function, so none of them runs without a clip.
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is needed to make the clip");
    m_clip = m_dir.filePath("kirmizi.mp4");
    QProcess make;
    // Ten pictures a second for one second make about ten pictures, enough for the test that waits
    // for four of them in a single run.
    make.start(ffmpeg,
        { "-loglevel", "error", "-y", "-f", "lavfi", "-i", "color=c=red:size=320x240:rate=10:duration=1", "-pix_fmt",
            "yuv420p", m_clip });
    QVERIFY(make.waitForFinished(30000));
    // waitForFinished() only tells that the process ended; the exit code tells whether ffmpeg was
    // content with its work.
    QCOMPARE(make.exitCode(), 0);
}

void TestVideoPlayer::picturesAtTheShownSize_data()
{
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<QPoint>("border"); // a point that lies outside the fitted picture, or (-1,-1)
    QTest::newRow("twice as large: scaled to the shown size") << QSize(160, 120) << QSize(160, 120) << QPoint(-1, -1);
    // 320x240 fits into 150x100 by its height: 133x100, which leaves about 8 black columns on each
    // side, and x = 3 lies in the left ones.
    QTest::newRow("scaled in proportion, black left and right") << QSize(150, 100) << QSize(150, 100) << QPoint(3, 50);
    // Here the width decides: 100x75 in 100x110 leaves about 17 black rows above and below, so y =
    // 3 is black.
    QTest::newRow("scaled in proportion, black above and below") << QSize(100, 110) << QSize(100, 110) << QPoint(50, 3);
    // 320 / 200 is 1.6, below the factor of two from which pictures are scaled; the frame then
    // comes larger than asked.
    QTest::newRow("less than twice: its own size") << QSize(200, 150) << QSize(320, 240) << QPoint(-1, -1);
    QTest::newRow("none asked: its own size") << QSize() << QSize(320, 240) << QPoint(-1, -1);
}

void TestVideoPlayer::picturesAtTheShownSize()
{
    QFETCH(QSize, asked);
    QFETCH(QSize, expected);
    QFETCH(QPoint, border);
    VideoPlayer player;
    player.setMuted(true);
    player.setFrameSize(asked);
    QList<QImage> frames;
    connect(&player, &VideoPlayer::frameReady, [&](const QImage& frame) { frames << frame; });
    // Setting the address also starts playing, so the size and the connection have to be in place
    // before it.
    player.setAddress(m_clip);
    QVERIFY(QTest::qWaitFor([&] { return frames.size() >= 4; }, 5000));
    // The first pictures tell the video's size; from then on they come at the size chosen for it.
    const QImage last = frames.last();
    QCOMPARE(last.size(), expected);
    QVERIFY(last.format() == QImage::Format_RGB32);
    QVERIFY2(isRed(last.pixel(expected.width() / 2, expected.height() / 2)),
        qPrintable(QString::number(last.pixel(expected.width() / 2, expected.height() / 2), 16)));
    if (border.x() >= 0)
        QVERIFY(isBlack(last.pixel(border)));
}

void TestVideoPlayer::aNewSizeWhilePlaying()
{
    VideoPlayer player;
    player.setMuted(true);
    player.setFrameSize(QSize(160, 120));
    QImage last;
    connect(&player, &VideoPlayer::frameReady, [&](const QImage& frame) { last = frame; });
    player.setAddress(m_clip);
    // Waits for the size and not for a count, since the first pictures may still come at another
    // one.
    QVERIFY(QTest::qWaitFor([&] { return last.size() == QSize(160, 120); }, 5000));
    player.setFrameSize(QSize(80, 60));
    QVERIFY(QTest::qWaitFor([&] { return last.size() == QSize(80, 60); }, 3000));
    QVERIFY(isRed(last.pixel(40, 30)));
    // Shown larger again: back to the video's own size.
    player.setFrameSize(QSize(300, 200));
    QVERIFY(QTest::qWaitFor([&] { return last.size() == QSize(320, 240); }, 3000));
}

void TestVideoPlayer::endAndPlayAgain()
{
    VideoPlayer player;
    player.setMuted(true);
    player.setFrameSize(QSize(64, 48));
    QStringList statuses;
    // The text is read inside the signal, so the player must have set the new status before it
    // tells of it.
    connect(&player, &MediaPlayer::statusChanged, [&] { statuses << player.statusText(); });
    player.setAddress(m_clip);
    QVERIFY2(
        QTest::qWaitFor([&] { return statuses.contains(MediaPlayer::Stopped); }, 8000), qPrintable(statuses.join(',')));
    // The whole list is compared: each status once, in this order, with Stopped following Finished
    // by itself.
    QCOMPARE(statuses,
        QStringList({ QtMediaPlayer::Loading, QtMediaPlayer::Playing, MediaPlayer::Finished, MediaPlayer::Stopped }));
    statuses.clear();
    int frames = 0;
    connect(&player, &VideoPlayer::frameReady, [&] { ++frames; });
    player.play();
    QVERIFY(QTest::qWaitFor([&] { return statuses.contains(MediaPlayer::Finished); }, 8000));
    // A second run may go straight to Playing or load the clip again; both are accepted.
    QVERIFY(statuses.startsWith(QtMediaPlayer::Playing) || statuses.startsWith(QtMediaPlayer::Loading));
    QVERIFY(frames > 0); // played again from the start, pictures and all
    // A stop leaves no picture on its way to the view.
    player.play();
    QVERIFY(QTest::qWaitFor([&] { return player.statusText() == QtMediaPlayer::Playing; }, 5000));
    player.stop();
    QCOMPARE(player.statusText(), MediaPlayer::Stopped);
    // Counted from zero after stop() has returned. At ten pictures a second, 300 ms would bring
    // about three if any were still coming.
    frames = 0;
    QTest::qWait(300);
    QCOMPARE(frames, 0);
}

void TestVideoPlayer::fileThatCannotPlay()
{
    VideoPlayer player;
    QStringList statuses;
    connect(&player, &MediaPlayer::statusChanged, [&] { statuses << player.statusText(); });
    // No file of this name is made in the folder, so loading starts and then fails.
    player.setAddress(m_dir.filePath("yok.mp4"));
    QVERIFY(QTest::qWaitFor([&] { return statuses.contains(MediaPlayer::Stopped); }, 5000));
    QCOMPARE(statuses, QStringList({ QtMediaPlayer::Loading, MediaPlayer::Failed, MediaPlayer::Stopped }));
    // The reason must still be readable after the status has moved on from Failed to Stopped.
    QVERIFY(!player.errorText().isEmpty());
}

VD_SOUND_TEST_MAIN(TestVideoPlayer, QCoreApplication)
#include "test_video_player.moc"
