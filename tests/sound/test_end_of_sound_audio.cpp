// The chains of sounds heard end to end: the real player into the PulseAudio null sink, recorded.
#include "music_list_stub.h"
#include "player_log.h"
#include "sink_recorder.h"
#include "sound_rig.h"
#include "sound_test_main.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/qt_media_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {

using ListStub = MusicListStub;

struct Rig : SoundRig<QtMediaPlayer> {
    PlayerLog log { &player };

    int ends() const { return int(log.ends().size()); }
    // Waits until `n` sounds have played to their end and the player has stopped, then a quiet while
    // in which nothing else may start.
    bool waitForEnds(int n)
    {
        const bool done = waitFor([&] { return ends() >= n && player.statusText() == MediaPlayer::Stopped; }, 20000);
        QTest::qWait(1200);
        return done;
    }
};

// The fixed announcements are MP3 files, as an installation delivers them.
bool writeMp3(const QString& path, double seconds, double freq)
{
    const QString wav = path + QStringLiteral(".wav");
    if (!writeTone(wav, seconds, freq, 0.5))
        return false;
    const QString lame = QStandardPaths::findExecutable(QStringLiteral("lame"));
    bool ok = false;
    if (!lame.isEmpty())
        ok = QProcess::execute(
                 lame, { QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"), wav, path })
            == 0;
    else
        ok = QFile::copy(wav, path); // the player goes by the content, not the name
    QFile::remove(wav);
    return ok;
}

double length(const QPair<double, double>& span)
{
    return span.second - span.first;
}

} // namespace

class TestEndOfSoundAudio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void exitBellThenBreakMusic();
    void studentBellThenItsAnnouncement();
    void anthemRestartsTheScheduler();
};

void TestEndOfSoundAudio::initTestCase()
{
    if (!SinkRecorder::available())
        QSKIP("no PulseAudio null sink (run through ./test)");
}

// The exit bell of a slot with break music: its melody, then the selected music file at the music
// volume, then nothing (no "Tümünü Çal").
void TestEndOfSoundAudio::exitBellThenBreakMusic()
{
    Rig rig;
    QVERIFY(writeTone(rig.data.path(QStringLiteral("Cikis/cikis.wav")), 0.6, 990));
    QVERIFY(writeTone(rig.data.path(QStringLiteral("Muzik/muzik.wav")), 1.5, 440));
    rig.list.entries = { QStringLiteral("muzik.wav") };
    rig.settings.setText(QStringLiteral("CIKIS_ZIL"), QStringLiteral("cikis.wav"));
    rig.settings.setText(QStringLiteral("CIKIS_SES"), QStringLiteral("100"));
    rig.settings.setText(SettingsModel::MusicVolumeView, QStringLiteral("50")); // Text8
    rig.sound.breakMusic = true; // the tick saw this slot's exit bell coming
    SinkRecorder rec;
    QVERIFY(rec.start());
    rig.bells.ring(BellKind::Exit);
    QVERIFY2(rig.waitForEnds(2), qPrintable(rig.log.statuses().join(u',')));
    rec.stop();

    const auto spans = rec.soundSpans();
    qInfo("heard (ms from the start of the recording): %s", qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(spans.size() == 2, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[0]) - 600) < 150, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[1]) - 1500) < 150, qPrintable(SinkRecorder::describe(spans)));
    // The music plays at the music row's view of ANONS_SES: half the bell's level (volume is linear in amplitude).
    const double bell = rec.rmsBetween(spans[0].first + 100, spans[0].second - 100);
    const double music = rec.rmsBetween(spans[1].first + 100, spans[1].second - 100);
    QVERIFY2(music / bell > 0.35 && music / bell < 0.65, qPrintable(QString::number(music / bell)));
    QCOMPARE(rig.sound.nowPlaying, SoundState::MusicTag);
    QVERIFY(!rig.sound.breakMusic);
    QCOMPARE(rig.player.address(), rig.data.path(QStringLiteral("Muzik/muzik.wav")));
}

// The student bell with "Anons": its melody, then the fixed announcement, then nothing.
void TestEndOfSoundAudio::studentBellThenItsAnnouncement()
{
    Rig rig;
    QVERIFY(writeTone(rig.data.path(QStringLiteral("Ogrenci/ogrenci.wav")), 0.5, 880));
    QVERIFY(writeMp3(rig.data.path(QStringLiteral("Sabitler/Ogrenci.mp3")), 1.2, 520));
    rig.settings.setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("ogrenci.wav"));
    rig.settings.setText(QStringLiteral("OGRENCI_SES"), QStringLiteral("80"));
    rig.settings.setFlag(QStringLiteral("OGRENCI_ANONS"), true);
    SinkRecorder rec;
    QVERIFY(rec.start());
    rig.bells.ring(BellKind::Student);
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QStringLiteral("Öğrenci Zili Çalıyor .."));
    QVERIFY2(rig.waitForEnds(2), qPrintable(rig.log.statuses().join(u',')));
    rec.stop();

    const auto spans = rec.soundSpans();
    qInfo("heard (ms from the start of the recording): %s", qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(spans.size() == 2, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[0]) - 500) < 150, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[1]) - 1200) < 200, qPrintable(SinkRecorder::describe(spans)));
    QCOMPARE(rig.ends(), 2);
    QCOMPARE(rig.player.address(), rig.data.path(QStringLiteral("Sabitler/Ogrenci.mp3")));
    QCOMPARE(rig.player.volume(), 80);
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QString());
    QCOMPARE(rig.status.text(StatusTexts::PlayerStatus), MediaPlayer::Stopped);
}

// The anthem with "Bitince Başlat" and "Bitince Zil Çal": it stops the scheduler, is heard to its end,
// then the scheduler runs again and the student bell rings.
void TestEndOfSoundAudio::anthemRestartsTheScheduler()
{
    Rig rig;
    QVERIFY(writeTone(rig.data.path(QStringLiteral("Toren/mars.wav")), 1.0, 660));
    QVERIFY(writeTone(rig.data.path(QStringLiteral("Ogrenci/ogrenci.wav")), 0.4, 880));
    rig.settings.setText(QStringLiteral("MARS_ZIL"), QStringLiteral("mars.wav"));
    rig.settings.setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("ogrenci.wav"));
    rig.settings.setFlag(QStringLiteral("MARS_BASLAT"), true);
    rig.settings.setFlag(QStringLiteral("MARS_CAL"), true);
    SinkRecorder rec;
    QVERIFY(rec.start());
    rig.ceremony.start(Ceremony::Row::Anthem);
    QVERIFY(!rig.running);
    QVERIFY(waitFor([&] { return rig.ends() == 1; }, 10000));
    QVERIFY(rig.running);
    QVERIFY2(rig.waitForEnds(2), qPrintable(rig.log.statuses().join(u',')));
    rec.stop();

    const auto spans = rec.soundSpans();
    qInfo("heard (ms from the start of the recording): %s", qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(spans.size() == 2, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[0]) - 1000) < 150, qPrintable(SinkRecorder::describe(spans)));
    QVERIFY2(qAbs(length(spans[1]) - 400) < 150, qPrintable(SinkRecorder::describe(spans)));
    QCOMPARE(rig.sound.nowPlaying, SoundState::StudentBellTag);
}

VD_SOUND_TEST_MAIN(TestEndOfSoundAudio, QCoreApplication)
#include "test_end_of_sound_audio.moc"
