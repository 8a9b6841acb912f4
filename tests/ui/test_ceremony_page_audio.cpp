// The chains of sounds on a fresh installation, heard through the real control window and player:
// the installed melodies and announcements, the PulseAudio null sink recorded.
#include "control_window.h"
#include "fakes.h"
#include "player_log.h"
#include "sink_recorder.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "schedule/scheduler.h"
#include "session/session.h"
#include "sound/media_player.h"
#include "sound/sound_state.h"
#include "ui/control/control_names.h"
#include "ui/control/frm_dorvanta.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;
using namespace vd::test;

class TestCeremonyPageAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void studentBellThenItsAnnouncement();
    void exitBellThenBreakMusic();
    void anthemRestartsTheScheduler();

private:
    // The recording's level while `address` played (from its start until it ended) and in the 1.2 s
    // after the last end, when nothing may play.
    void hear(const PlayerLog& t, const QStringList& addresses);
    QString path(const QString& rel) const { return m_dir.filePath(QStringLiteral("data/") + rel); }
    void click(const QString& name)
    {
        auto* b = m_window->findChild<QAbstractButton*>(name);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isVisible(), qPrintable(name));
        b->click();
    }

    QTemporaryDir m_dir;
    ControlWindow m_control; // its clock stands where no bell is due
    std::unique_ptr<FrmDorvanta>& m_window = m_control.window;
    std::unique_ptr<SinkRecorder> m_rec;
};

void TestCeremonyPageAudio::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no PulseAudio null sink (run through ./test)");
    const QString app = qEnvironmentVariable("VD_APP_BINARY");
    if (app.isEmpty())
        QSKIP("VD_APP_BINARY not set (run through ctest)");
    QVERIFY(m_dir.isValid());
    QProcess install;
    install.start(app, { QStringLiteral("--install-data"), m_dir.filePath(QStringLiteral("data")) });
    QVERIFY(install.waitForFinished(60000));
    QCOMPARE(install.exitCode(), 0);
    // What the operator adds: an anthem and one music file.
    QVERIFY(writeTone(path(QStringLiteral("Toren/Marş.wav")), 1.0, 660));
    QVERIFY(writeTone(path(QStringLiteral("Muzik/Müzik.wav")), 1.5, 440));
}

void TestCeremonyPageAudio::init()
{
    m_control.open({ .realPlayer = true, .folder = DataFolder(m_dir.filePath(QStringLiteral("data"))) });
    m_window->show();
    m_rec = std::make_unique<SinkRecorder>();
}

void TestCeremonyPageAudio::cleanup()
{
    m_rec.reset();
    m_control.close();
}

void TestCeremonyPageAudio::hear(const PlayerLog& t, const QStringList& addresses)
{
    const QList<PlayerLog::Event> ends = t.ends();
    QCOMPARE(ends.size(), addresses.size());
    const qint64 t0 = m_rec->startedAtMsSinceEpoch();
    for (int i = 0; i < addresses.size(); ++i) {
        QCOMPARE(ends[i].address, addresses[i]);
        const qint64 from = t.startOf(addresses[i]) - t0 + 400; // past the player's start-up
        const qint64 to = ends[i].at - t0 - 100;
        QVERIFY2(to - from > 300, qPrintable(addresses[i]));
        const double level = m_rec->rmsBetween(from, to);
        qInfo("%s: heard %lld-%lld ms, level %.3f", qPrintable(addresses[i].section(u'/', -2)), from, to, level);
        QVERIFY2(level > 0.02, qPrintable(QString::number(level)));
    }
    const qint64 after = ends.last().at - t0 + 300;
    const double quiet = m_rec->rmsBetween(after, after + 1200);
    QVERIFY2(quiet < 0.005, qPrintable(QString::number(quiet)));
}

// "Anons" of the student bell: the installed melody, then Sabitler/Ogrenci.mp3, then nothing.
void TestCeremonyPageAudio::studentBellThenItsAnnouncement()
{
    PlayerLog t(m_window->context().player);
    m_window->selectPage(FrmDorvanta::Page::Ziller);
    click(control_names::Check7);
    QVERIFY(m_rec->start());
    click(control_names::ButtonOffice29);
    QVERIFY2(
        waitFor(
            [&] { return t.ends().size() >= 2 && m_window->context().player->statusText() == MediaPlayer::Stopped; },
            40000),
        t.describe().toUtf8().constData());
    QTest::qWait(1600);
    m_rec->stop();
    hear(t, { path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")), path(QStringLiteral("Sabitler/Ogrenci.mp3")) });
}

// The exit bell of a slot with break music: the installed melody, then the music file, then nothing.
void TestCeremonyPageAudio::exitBellThenBreakMusic()
{
    PlayerLog t(m_window->context().player);
    m_window->context().sound->breakMusic = true; // as the tick leaves it before such a slot's exit bell
    m_window->selectPage(FrmDorvanta::Page::Ziller);
    QVERIFY(m_rec->start());
    click(control_names::ButtonOffice31);
    QVERIFY2(
        waitFor(
            [&] { return t.ends().size() >= 2 && m_window->context().player->statusText() == MediaPlayer::Stopped; },
            40000),
        t.describe().toUtf8().constData());
    QTest::qWait(1600);
    m_rec->stop();
    hear(t, { path(QStringLiteral("Cikis/Cikis_Zili.wav")), path(QStringLiteral("Muzik/Müzik.wav")) });
    QCOMPARE(m_window->context().sound->nowPlaying, SoundState::MusicTag);
    QVERIFY(!m_window->context().sound->breakMusic);
}

// The anthem with "Bitince Başlat": it stops the scheduler; when it has been heard to its end, the
// scheduler runs again.
void TestCeremonyPageAudio::anthemRestartsTheScheduler()
{
    PlayerLog t(m_window->context().player);
    m_window->selectPage(FrmDorvanta::Page::Toren);
    auto* chooser = m_window->findChild<QComboBox*>(control_names::Combo4);
    QVERIFY(chooser);
    QCOMPARE(chooser->findText(QStringLiteral("Marş.wav")), 0); // offered by the start-up refill
    chooser->setCurrentIndex(0);
    click(control_names::Check1);
    Scheduler* scheduler = m_window->context().scheduler;
    QVERIFY(m_rec->start());
    click(control_names::ButtonOffice32);
    QVERIFY(!scheduler->isRunning());
    QVERIFY2(waitFor([&] { return !t.ends().isEmpty(); }, 20000), t.describe().toUtf8().constData());
    QVERIFY(scheduler->isRunning());
    QCOMPARE(m_window->windowTitle(), Scheduler::RunningTitle);
    QTest::qWait(1600);
    m_rec->stop();
    hear(t, { path(QStringLiteral("Toren/Marş.wav")) });
}

VD_SOUND_TEST_MAIN(TestCeremonyPageAudio, QApplication)
#include "test_ceremony_page_audio.moc"
