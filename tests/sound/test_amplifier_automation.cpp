/*
 * Runs the amplifier's automatic switching in real time against a fake player and checks when it
 * switches, not only whether. Tests name the coming bell with soundDue, let the player start and
 * end sounds, and read the moments noted by a relay that only records or, in one test, by a real
 * serial line on a pseudo-terminal. Leads and delays are cut to fractions of a second, and the
 * limits checked leave room for late timers. Another test runs the automation on a thread of its
 * own, and the last reads its times from the settings file.
 */
#include "core/installation_settings.h"
#include "fakes.h"
#include "pty_pair.h"
#include "sound/amplifier_automation.h"
#include "sound/amplifier_relay.h"
#include "sound/qt_media_player.h"
#include "sound/qt_serial_line.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

using namespace vd;

namespace {
// A relay that notes when it was switched, in ms from the test's start.
struct NotedRelay {
    // Must be started before the first switch: set() reads it, and the elapsed time of a timer
    // never started is undefined.
    QElapsedTimer clock;
    bool on = false;
    QList<QPair<qint64, bool>> switches;
    // The functions hold this, so the relay has to outlive the automation and stay where it is;
    // the tests declare it first for that reason.
    AmplifierAutomation::Relay relay()
    {
        return { [this] { set(true); }, [this] { set(false); }, [this] { return on; } };
    }
    void set(bool v)
    {
        // A repeated on or off leaves no note, so the list holds changes only and its size can be
        // compared with the number of switches expected.
        if (on == v)
            return;
        on = v;
        switches << qMakePair(clock.elapsed(), v);
    }
};

// The real serial line, noting every open and close with what the kernel says this process holds then.
class NotingLine : public SerialLine {
public:
    QtSerialLine line;
    QString watched; // the device as the kernel names it
    QElapsedTimer clock;
    QList<QPair<qint64, bool>> dtr; // when the line's DTR was raised (open) or dropped (close), held open then
    QList<bool> held;
    bool selectDevice(const QString& d) override { return line.selectDevice(d); }
    bool applyLineSettings() override { return line.applyLineSettings(); }
    bool open() override
    {
        const bool ok = line.open();
        // Only an open that succeeded is noted; a failed one raises nothing and would shift the
        // pairs the test reads by index.
        if (ok) {
            dtr << qMakePair(clock.elapsed(), true);
            held << test::processHolds(watched);
        }
        return ok;
    }
    void close() override
    {
        // Asked before closing, since afterwards the answer is no in any case. Without it, closing
        // a line already closed would be noted as a second drop.
        const bool was = line.isOpen();
        line.close();
        if (was) {
            dtr << qMakePair(clock.elapsed(), false);
            held << test::processHolds(watched);
        }
    }
    bool isOpen() const override { return line.isOpen(); }
    QString device() const override { return line.device(); }
};
} // namespace

// "Otomatik Anfi Aç/Kapa": on a lead before a bell, off a while after the sound, never in a short gap.
class TestAmplifierAutomation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onBeforeTheBellOffAfterTheEnd();
    void shortGapKeepsItOn();
    void soundsNotNamedAheadAndTheOperatorsHand_data();
    void soundsNotNamedAheadAndTheOperatorsHand();
    void bellThatDoesNotSoundSwitchesOffAgain();
    void followsTheToldStatusOnItsOwnThread();
    void dtrOnThePseudoTerminal();
    void installationValues_data();
    void installationValues();
};

void TestAmplifierAutomation::onBeforeTheBellOffAfterTheEnd()
{
    test::FakePlayer player;
    NotedRelay relay;
    AmplifierAutomation automation(&player, relay.relay());
    automation.setOnLeadMs(300);
    automation.setOffDelayMs(400);
    automation.setEnabled(true);
    relay.clock.start();
    // Due at 700 ms with a lead of 300 ms: the relay should come on at about 400 ms, hence the
    // limits of 380 and 600 below.
    const QDateTime bell = QDateTime::currentDateTime().addMSecs(700);
    automation.soundDue(bell); // named by the tick...
    QTest::qWait(200);
    automation.soundDue(bell); // ... and again at the next one: no second switch
    QVERIFY(test::waitFor([&] { return relay.on; }, 1000));
    const qint64 on = relay.switches.first().first;
    QVERIFY2(on >= 380 && on <= 600, qPrintable(QString::number(on))); // 300 ms before the bell (timers may be late)
    // On at about 400 ms plus these 300 ms brings the test to the bell's own second.
    QTest::qWait(300);
    // The fake player counts as playing as soon as it has an address; no play() is needed.
    player.setAddress(QStringLiteral("/zil.wav"));
    automation.soundDue(QDateTime());
    QTest::qWait(200);
    player.finish();
    // Taken right after the end, so the off delay of 400 ms is measured from the sound's end and
    // not from the bell.
    const qint64 end = relay.clock.elapsed();
    QVERIFY(test::waitFor([&] { return !relay.on; }, 1500));
    const qint64 off = relay.switches.last().first - end;
    QVERIFY2(off >= 390 && off <= 800, qPrintable(QString::number(off)));
    QCOMPARE(relay.switches.size(), 2);

    // Unticked: nothing switches.
    automation.setEnabled(false);
    automation.soundDue(QDateTime::currentDateTime().addMSecs(100));
    player.setAddress(QStringLiteral("/zil.wav"));
    QTest::qWait(300);
    player.finish();
    // Longer than the off delay, so a switch-off started in spite of the missing tick would still
    // be seen.
    QTest::qWait(600);
    QCOMPARE(relay.switches.size(), 2);
}

void TestAmplifierAutomation::shortGapKeepsItOn()
{
    // An exit bell, then the next student bell 500 ms after it ended: a gap within the off delay and the lead.
    test::FakePlayer player;
    NotedRelay relay;
    AmplifierAutomation automation(&player, relay.relay());
    automation.setOnLeadMs(300);
    automation.setOffDelayMs(400);
    automation.setEnabled(true);
    relay.clock.start();
    // Already within the lead (100 ms away, lead 300 ms), so the relay comes on without waiting.
    automation.soundDue(QDateTime::currentDateTime().addMSecs(100));
    QVERIFY(test::waitFor([&] { return relay.on; }, 500));
    player.setAddress(QStringLiteral("/cikis.wav"));
    QTest::qWait(200);
    // The next bell is named before the sound ends. Counted from that end, its lead begins at 500
    // - 300 = 200 ms and the off delay would run out at 400 ms, so the amplifier is wanted again
    // before it could go off.
    automation.soundDue(QDateTime::currentDateTime().addMSecs(500));
    player.finish();
    QTest::qWait(500);
    player.setAddress(QStringLiteral("/ogrenci.wav"));
    automation.soundDue(QDateTime());
    QTest::qWait(100);
    player.finish();
    QVERIFY(test::waitFor([&] { return !relay.on; }, 1500));
    QCOMPARE(relay.switches.size(), 2); // on once, off once at the end
}

void TestAmplifierAutomation::soundsNotNamedAheadAndTheOperatorsHand_data()
{
    QTest::addColumn<bool>("onByHand");
    QTest::addColumn<QString>("status"); // how the sound ends
    QTest::newRow("music, to its end") << false << MediaPlayer::Stopped;
    // A failure has to start the off delay just as a normal end does, or the amplifier would stay
    // on after a sound that broke off.
    QTest::newRow("anthem, failed") << false << QtMediaPlayer::Failed;
    QTest::newRow("operator's Aç stays") << true << MediaPlayer::Stopped;
}

void TestAmplifierAutomation::soundsNotNamedAheadAndTheOperatorsHand()
{
    QFETCH(bool, onByHand);
    QFETCH(QString, status);
    test::FakePlayer player;
    NotedRelay relay;
    relay.clock.start();
    AmplifierAutomation automation(&player, relay.relay());
    automation.setOffDelayMs(300);
    automation.setEnabled(true);
    // Switched past the automation, as the operator's button does; it can learn of this only by
    // asking the relay whether it is on.
    if (onByHand)
        relay.set(true);
    player.setAddress(QStringLiteral("/muzik/parca.mp3")); // started by the operator: on at once
    QVERIFY(relay.on);
    player.pause();
    // Longer than the off delay of 300 ms: had the pause counted as an end, the relay would be off
    // by now.
    QTest::qWait(400); // paused is not ended
    QVERIFY(relay.on);
    player.setStatus(status);
    player.setStatus(MediaPlayer::Stopped);
    QTest::qWait(500);
    // On again only if the operator had it on before the sound: the automation undoes its own
    // switching, not the operator's.
    QCOMPARE(relay.on, onByHand);
}

void TestAmplifierAutomation::bellThatDoesNotSoundSwitchesOffAgain()
{
    test::FakePlayer player;
    NotedRelay relay;
    AmplifierAutomation automation(&player, relay.relay());
    automation.setOnLeadMs(200);
    automation.setOffDelayMs(300);
    automation.setEnabled(true);
    relay.clock.start();
    automation.soundDue(QDateTime::currentDateTime().addMSecs(100));
    QVERIFY(relay.on);
    // Lets the bell's time, 100 ms from its naming, go by with the player silent. No sound's end
    // will come to start the off delay, so the empty time below has to do it.
    QTest::qWait(200);
    automation.soundDue(QDateTime()); // the second passed and nothing played (a blank chooser)
    QVERIFY(test::waitFor([&] { return !relay.on; }, 1000));
}

void TestAmplifierAutomation::followsTheToldStatusOnItsOwnThread()
{
    // The program's own arrangement: no player of its own, a thread of its own, the main player's status told.
    std::atomic<bool> on { false };
    std::atomic<bool> switchedElsewhere { false };
    QThread thread;
    const auto noteThread = [&] {
        if (QThread::currentThread() != &thread)
            switchedElsewhere = true;
    };
    // Made without a parent, since an object with a parent cannot be moved to another thread, and
    // on the heap, so that it can be deleted on the thread it lives on.
    auto* automation = new AmplifierAutomation(nullptr,
        { [&] {
             noteThread();
             on = true;
         },
            [&] {
                noteThread();
                on = false;
            },
            [&] { return on.load(); } });
    automation->moveToThread(&thread);
    thread.start();
    // Runs on every way out, a failed QVERIFY included. The automation is deleted on its own
    // thread, and the call waits for that, so no timer of it is stopped from elsewhere and its
    // functions do not outlive the variables they refer to. Only then is the thread ended;
    // destroying a QThread that still runs aborts the program.
    const auto end = qScopeGuard([&] {
        QMetaObject::invokeMethod(
            automation, [automation] { delete automation; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    });
    automation->setOffDelayMs(200);
    automation->setEnabled(true);
    QVERIFY(!on);
    // A sound not named ahead (music, a ceremony sound) switches it on as it starts; each call waits for it.
    automation->playerStatus(QtMediaPlayer::Playing);
    QVERIFY(on);
    QElapsedTimer ended;
    ended.start();
    automation->playerStatus(MediaPlayer::Stopped);
    // Still on straight after the end: the off delay of 200 ms has only begun.
    QVERIFY(on);
    QVERIFY(test::waitFor([&] { return !on; }, 2000));
    QVERIFY2(ended.elapsed() >= 190, qPrintable(QString::number(ended.elapsed())));
    // Checked last, so that it covers both the switch on, which came from a call, and the switch
    // off, which came from a timer.
    QVERIFY(!switchedElsewhere);
}

void TestAmplifierAutomation::dtrOnThePseudoTerminal()
{
    if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
        QSKIP("socat is not installed");
    test::PtyPair pty;
    QVERIFY(pty.isValid());
    QTemporaryDir dir;
    InstallationSettings ini(dir.filePath(QStringLiteral("VenrokDorvanta.ini")));
    // The relay knows the port as Com2 and asks the settings for its device; here that is one end
    // of the pseudo-terminal pair.
    ini.setValue(QStringLiteral("Serial/Com2"), pty.first());
    NotingLine line;
    line.watched = pty.first();
    AmplifierRelay relay(line, [&ini](int n) { return ini.serialDevice(n); });
    test::FakePlayer player;
    const QString choice = QStringLiteral("Com2");
    AmplifierAutomation automation(
        &player, { [&] { relay.switchOn(choice); }, [&] { relay.switchOff(choice); }, [&] { return relay.isOn(); } });
    automation.setOnLeadMs(500);
    automation.setOffDelayMs(600);
    automation.setEnabled(true);

    line.clock.start();
    const qint64 bellAt = 1000;
    automation.soundDue(QDateTime::currentDateTime().addMSecs(bellAt));
    // Waits for the bell's time itself and not for the relay, so that a relay switched on late
    // shows up in the times noted instead of being waited for.
    QVERIFY(test::waitFor([&] { return line.clock.elapsed() >= bellAt; }, 2000));
    player.setAddress(QStringLiteral("/zil.wav"));
    QTest::qWait(300);
    automation.soundDue(QDateTime());
    player.finish();
    const qint64 endAt = line.clock.elapsed();
    QVERIFY(test::waitFor([&] { return !relay.isOn(); }, 2000));

    QCOMPARE(line.dtr.size(), 2);
    QVERIFY(line.dtr[0].second); // raised ...
    // Expected at 1000 - 500 = 500 ms; up to 600 ms is accepted for a late timer.
    QVERIFY2(line.dtr[0].first <= bellAt - 400, qPrintable(QString::number(line.dtr[0].first))); // ... before the bell
    QVERIFY(!line.dtr[1].second); // dropped ...
    // The off delay is 600 ms; 10 ms less is accepted for the rounding of timers. There is no
    // upper limit here beyond the 2000 ms waited above.
    QVERIFY2(line.dtr[1].first >= endAt + 590, qPrintable(QString::number(line.dtr[1].first))); // ... after the end
    QCOMPARE(line.held, (QList<bool> { true, false })); // the pseudo-terminal was really opened and closed
}

void TestAmplifierAutomation::installationValues_data()
{
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<int>("leadMs");
    QTest::addColumn<int>("delayMs");
    QTest::newRow("defaults") << QString() << QString() << 3000 << 10000;
    QTest::newRow("set, with fractions") << "1.5"
                                         << " 20 " << 1500 << 20000;
    // A negative delay falls back to the default of 10 seconds; it is not raised to zero.
    QTest::newRow("no number, negative") << "abc"
                                         << "-2" << 3000 << 10000;
    // Zero is a valid lead and means no lead at all. The delay of 4000 seconds is over the hour
    // (3600) and is replaced by the default, not cut down to the hour.
    QTest::newRow("zero, over an hour") << "0"
                                        << "4000" << 0 << 10000;
}

void TestAmplifierAutomation::installationValues()
{
    QFETCH(QString, lead);
    QFETCH(QString, delay);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VenrokDorvanta.ini"));
    QVERIFY(InstallationSettings::writeDefaults(file));
    InstallationSettings ini(file);
    // A new installation starts with the automation off, so the amplifier is left to the operator
    // until someone ticks it.
    QVERIFY(!ini.amplifierAutomatic());
    if (!lead.isNull())
        ini.setValue(QStringLiteral("Amplifier/OnLeadSeconds"), lead);
    if (!delay.isNull())
        ini.setValue(QStringLiteral("Amplifier/OffDelaySeconds"), delay);
    QTEST(ini.amplifierOnLeadMs(), "leadMs");
    QTEST(ini.amplifierOffDelayMs(), "delayMs");
    ini.setAmplifierAutomatic(true);
    // Read through a second object on the same file, so a tick kept only inside the first one
    // would be noticed.
    QVERIFY(InstallationSettings(file).amplifierAutomatic());
    ini.setAmplifierAutomatic(false);
    QVERIFY(!InstallationSettings(file).amplifierAutomatic());
}

QTEST_GUILESS_MAIN(TestAmplifierAutomation)
#include "test_amplifier_automation.moc"
