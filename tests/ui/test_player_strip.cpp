// The main player's strip: its two sliders answer every way the operator moves them, not only a drag.
#include "fakes.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "sound/qt_media_player.h"
#include "ui/control/player_strip.h"

#include <QApplication>
#include <QMediaPlayer>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;
using namespace vd::test;

// The volume is tested on a FakePlayer, whose value can be read back at once. Seeking is tested on
// a real QtMediaPlayer with a generated sound, so those checks have to wait for the player to
// follow.
class TestPlayerStrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void volumeSlider_data();
    void volumeSlider();
    void positionSlider();
};

void TestPlayerStrip::volumeSlider_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected"); // -1: anywhere above the start
    // All rows start from a volume of 50: an arrow key moves by 1, a page key by 10, and End and
    // Home go to the limits 100 and 0.
    QTest::newRow("arrow right") << "right" << 51;
    QTest::newRow("arrow left") << "left" << 49;
    QTest::newRow("page up") << "pageup" << 60;
    QTest::newRow("page down") << "pagedown" << 40;
    QTest::newRow("end") << "end" << 100;
    QTest::newRow("home") << "home" << 0;
    QTest::newRow("click on the groove, right of the handle") << "click" << -1;
}

void TestPlayerStrip::volumeSlider()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    FakePlayer player;
    // Set before the strip is built, which must take over the player's volume: the slider is
    // expected to start at 50.
    player.setVolume(50);
    PlayerStrip strip(&player);
    strip.resize(800, 40);
    strip.show();
    // The click below is placed by the slider's size, which is settled only when the window is up.
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    auto* slider = strip.findChild<QSlider*>(QStringLiteral("PlayerVolume"));
    QVERIFY(slider);
    QCOMPARE(slider->value(), 50);
    // Leaves only the calls caused by the key or click in the failure message.
    player.calls.clear();
    const QHash<QString, Qt::Key> keys { { "right", Qt::Key_Right }, { "left", Qt::Key_Left },
        { "pageup", Qt::Key_PageUp }, { "pagedown", Qt::Key_PageDown }, { "end", Qt::Key_End },
        { "home", Qt::Key_Home } };
    // Three pixels from the right edge at half height, well to the right of a handle standing at
    // 50.
    if (how == QLatin1String("click"))
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    else
        QTest::keyClick(slider, keys.value(how));
    // How far a click moves the handle depends on the widget style, so only the direction is
    // checked.
    if (expected < 0)
        QVERIFY2(player.volume() > 50, qPrintable(player.calls.join(", ")));
    else
        QCOMPARE(player.volume(), expected);
    QCOMPARE(slider->value(), player.volume());
}

// The position slider seeks the playing sound on a key press and on a click, as well as on a drag.
void TestPlayerStrip::positionSlider()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uzun.wav"));
    QVERIFY(writeTone(file, 60.0, 440.0, 0.1));
    QtMediaPlayer player;
    player.setMuted(true);
    PlayerStrip strip(&player);
    strip.resize(800, 40);
    strip.show();
    auto* slider = strip.findChild<QSlider*>(QStringLiteral("PlayerPosition"));
    QVERIFY(slider);
    player.setAddress(file);
    // Loading is asynchronous. The sound lasts 60 s, so a duration above 50000 ms means that its
    // real length is known.
    QVERIFY(waitFor([&] { return player.duration() > 50000 && player.statusText() == QtMediaPlayer::Playing; }, 5000));
    // While paused the position does not advance by itself, so the changes below come from the
    // slider alone.
    player.pause();
    // The slider takes its range from the duration a little later; a key pressed before that would
    // be held within the old range.
    QVERIFY(waitFor([&] { return slider->maximum() > 50000; }, 3000));

    const qint64 before = player.position();
    QTest::keyClick(slider, Qt::Key_PageUp);
    // A page step must seek at least 25 s ahead: from 500 ms, for example, to 25500 ms or beyond.
    QVERIFY(waitFor([&] { return player.position() >= before + 25000; }, 3000));
    QTest::keyClick(slider, Qt::Key_Home);
    QVERIFY(waitFor([&] { return player.position() < 1000; }, 3000));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    // Home has brought the position below 1 s, so anything past 5 s must come from the click.
    QVERIFY2(waitFor([&] { return player.position() > 5000; }, 3000), qPrintable(QString::number(player.position())));
    player.stop();
}

VD_SOUND_TEST_MAIN(TestPlayerStrip, QApplication)
#include "test_player_strip.moc"
