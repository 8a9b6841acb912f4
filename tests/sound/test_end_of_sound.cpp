// The end-of-sound rules, driven through a player that reports its status as the real one does.
#include "fakes.h"
#include "music_list_stub.h"
#include "sound_rig.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"

#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {

using ListStub = MusicListStub;

// Everything the rules touch, real except the player and the scheduler: a settings record in a real database file,
// the student bell, the music of the ceremony page.
struct Rig : SoundRig<FakePlayer> {
    Rig()
    {
        settings.setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("ogrenci.wav"));
        writeMelody(path(QStringLiteral("Ogrenci/ogrenci.wav")));
        settings.setText(QStringLiteral("OGRENCI_SES"), QStringLiteral("40"));
        settings.setText(QStringLiteral("OGRETMEN_SES"), QStringLiteral("90"));
        settings.setText(QStringLiteral("CIKIS_SES"), QStringLiteral("80"));
        // The music plays at its row's volume box (Text8), one setting with the announcement row's (Text10).
        settings.setText(QStringLiteral("ANONS_SES"), QStringLiteral("20"));
        settings.setText(SettingsModel::MusicVolumeView, QStringLiteral("62.5"));
        list.entries = { QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3") };
        ceremony.setStatusTexts(&status);
    }
};

} // namespace

class TestEndOfSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void nowPlayingText_data();
    void nowPlayingText();
    void decisionIsReturned();
    void decidesOnTheStatusLeft();
    void playAllGoesRoundAListWhereNothingPlaysOnce();
    void playAllCountsOnlyFailuresInARow();
};

// Each row: the sound that was playing (tag, address), the boxes ticked, BreakMusic, how it ended; then
// the sound that follows (empty: none), whether the scheduler runs, the tag and BreakMusic after.
void TestEndOfSound::rules_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("address"); // relative to the data folder
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("breakMusic");
    QTest::addColumn<QString>("ending"); // end, hand, error, padded
    QTest::addColumn<QString>("next"); // the address given to the player afterwards
    QTest::addColumn<int>("nextVolume");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("tagAfter");
    QTest::addColumn<bool>("breakMusicAfter");

    const QString anthem = QStringLiteral("TÖREN-1"), silence = QStringLiteral("TÖREN-2"),
                  announcement = QStringLiteral("TÖREN-3"), student = QStringLiteral("ZİL-1"),
                  teacher = QStringLiteral("ZİL-2"), exitBell = QStringLiteral("ZİL-3"),
                  music = QStringLiteral("MÜZİK");
    const QString marsFile = QStringLiteral("Toren/mars.mp3"), anonsFile = QStringLiteral("Anonslar/a.mp3");
    const QString bell = QStringLiteral("Ogrenci/ogrenci.wav");
    const QString s1 = QStringLiteral("Sabitler/Ogrenci.mp3"), s2 = QStringLiteral("Sabitler/Ogretmen.mp3"),
                  s3 = QStringLiteral("Sabitler/Cikis.mp3");
    const QString end = QStringLiteral("end");
    using L = QStringList;

    // Ceremony sounds restart the scheduler and/or ring the student bell (40 = OGRENCI_SES).
    QTest::newRow("anthem, restart") << anthem << marsFile << L { "MARS_BASLAT" } << false << end << "" << -1 << true
                                     << anthem << false;
    QTest::newRow("anthem, restart and bell") << anthem << marsFile << L { "MARS_BASLAT", "MARS_CAL" } << false << end
                                              << bell << 40 << true << student << false;
    QTest::newRow("anthem, bell only") << anthem << marsFile << L { "MARS_CAL" } << false << end << bell << 40 << false
                                       << student << false;
    QTest::newRow("silence, restart") << silence << marsFile << L { "SAYGI_BASLAT" } << false << end << "" << -1 << true
                                      << silence << false;
    QTest::newRow("silence, bell only: scheduler stays stopped")
        << silence << marsFile << L { "SAYGI_CAL" } << false << end << bell << 40 << false << student << false;
    QTest::newRow("announcement, restart and bell") << announcement << anonsFile << L { "ANONS_BASLAT", "ANONS_CAL" }
                                                    << false << end << bell << 40 << true << student << false;
    QTest::newRow("anthem, other rows' boxes only")
        << anthem << marsFile << L { "SAYGI_BASLAT", "SAYGI_CAL", "ANONS_CAL", "OGRENCI_ANONS" } << false << end << ""
        << -1 << false << anthem << false;
    QTest::newRow("anthem that was the student bell's file rings no bell")
        << anthem << bell << L { "MARS_CAL" } << false << end << "" << -1 << false << anthem << false;
    // The fixed announcement at the student volume, keeping the bell's tag; not after itself.
    QTest::newRow("student bell, announcement")
        << student << bell << L { "OGRENCI_ANONS" } << false << end << s1 << 40 << false << student << false;
    QTest::newRow("student announcement ended: nothing")
        << student << s1 << L { "OGRENCI_ANONS" } << false << end << "" << -1 << false << student << false;
    QTest::newRow("teacher bell, announcement at student volume")
        << teacher << QStringLiteral("Ogretmen/t.wav") << L { "OGRETMEN_ANONS" } << false << end << s2 << 40 << false
        << teacher << false;
    QTest::newRow("teacher bell, student's box only")
        << teacher << QStringLiteral("Ogretmen/t.wav") << L { "OGRENCI_ANONS", "CIKIS_ANONS" } << false << end << ""
        << -1 << false << teacher << false;
    // 9 before 12: the exit announcement keeps break music from starting, now and after it.
    QTest::newRow("exit bell with announcement and break music")
        << exitBell << QStringLiteral("Cikis/c.wav") << L { "CIKIS_ANONS" } << true << end << s3 << 40 << false
        << exitBell << true;
    QTest::newRow("exit announcement ended with break music")
        << exitBell << s3 << L { "CIKIS_ANONS" } << true << end << "" << -1 << false << exitBell << true;
    // Break music, the list's selected entry at the music volume (62.5 -> 62, halves to even).
    QTest::newRow("exit bell, break music") << exitBell << QStringLiteral("Cikis/c.wav") << L {} << true << end
                                            << QStringLiteral("Muzik/c.mp3") << 62 << false << music << false;
    QTest::newRow("exit bell, no break music")
        << exitBell << QStringLiteral("Cikis/c.wav") << L {} << false << end << "" << -1 << false << exitBell << false;
    // Music.
    QTest::newRow("music, restart") << music << QStringLiteral("Muzik/a.mp3") << L { SettingsModel::MusicRestartView }
                                    << false << end << "" << -1 << true << music << false;
    // The two rows' "Bitince Başlat" are one setting: either box counts for both sounds.
    QTest::newRow("music, the announcement row's restart box")
        << music << QStringLiteral("Muzik/a.mp3") << L { "ANONS_BASLAT" } << false << end << "" << -1 << true << music
        << false;
    QTest::newRow("announcement, the music row's restart box")
        << announcement << anonsFile << L { SettingsModel::MusicRestartView } << false << end << "" << -1 << true
        << announcement << false;
    QTest::newRow("music, play all") << music << QStringLiteral("Muzik/a.mp3") << L { "MUZIK_TUMCAL" } << false << end
                                     << QStringLiteral("Muzik/a.mp3") << 62 << false << music << false;
    QTest::newRow("music, no options") << music << QStringLiteral("Muzik/a.mp3") << L {} << false << end << "" << -1
                                       << false << music << false;
    // Only a sound that played to its end is followed.
    QTest::newRow("anthem stopped by hand") << anthem << marsFile << L { "MARS_BASLAT", "MARS_CAL" } << false << "hand"
                                            << "" << -1 << false << anthem << false;
    QTest::newRow("exit bell stopped by hand with break music")
        << exitBell << QStringLiteral("Cikis/c.wav") << L { "CIKIS_ANONS" } << true << "hand"
        << "" << -1 << false << exitBell << true;
    // A sound that could not play has ended all the same: what waits on its end follows.
    QTest::newRow("anthem that could not play: restart and bell as after its end")
        << anthem << marsFile << L { "MARS_BASLAT", "MARS_CAL" } << false << "error" << bell << 40 << true << student
        << false;
    QTest::newRow("music that could not play, play all: the next file")
        << music << QStringLiteral("Muzik/c.mp3") << L { "MUZIK_TUMCAL" } << false << "error"
        << QStringLiteral("Muzik/a.mp3") << 62 << false << music << false;
    QTest::newRow("bell announcement that could not play: nothing waits on it")
        << student << s1 << L { "OGRENCI_ANONS" } << true << "error"
        << "" << -1 << false << student << true;
    QTest::newRow("status with blanks around it")
        << student << bell << L { "OGRENCI_ANONS" } << false << "padded" << s1 << 40 << false << student << false;
}

void TestEndOfSound::rules()
{
    QFETCH(QString, tag);
    QFETCH(QString, address);
    QFETCH(QStringList, ticked);
    QFETCH(bool, breakMusic);
    QFETCH(QString, ending);
    QFETCH(QString, next);
    QFETCH(int, nextVolume);
    QFETCH(bool, running);
    QFETCH(QString, tagAfter);
    QFETCH(bool, breakMusicAfter);

    Rig rig;
    QVERIFY(rig.data.isValid());
    for (const QString& f : ticked)
        rig.settings.setFlag(f, true);
    for (const QString& f : ticked) // the music row's option rules must not have changed the fixture
        QVERIFY2(rig.settings.flag(f), qPrintable(f));
    rig.list.selected = 2; // with "Tümünü Çal" the third entry is followed by the first
    rig.running = false; // as after a ceremony sound; the bells and music leave it as it was
    rig.sound.nowPlaying = tag;
    rig.sound.breakMusic = breakMusic;
    rig.player.setAddress(rig.path(address));
    rig.player.setVolume(100);
    const qsizetype given = rig.player.addresses.size();

    if (ending == QLatin1String("end")) {
        rig.player.finish();
    } else if (ending == QLatin1String("padded")) {
        rig.player.setStatus(QStringLiteral("  Bitti "));
        rig.player.setStatus(QStringLiteral(" Durduruldu"));
    } else if (ending == QLatin1String("hand")) {
        rig.player.stop();
    } else {
        rig.player.setStatus(QStringLiteral("Hata"));
        rig.player.setStatus(QStringLiteral("Durduruldu"));
    }

    const QStringList after = rig.player.addresses.mid(given);
    if (next.isEmpty()) {
        QCOMPARE(after, QStringList());
    } else {
        // Exactly one new sound: a rule that starts one keeps the later rules from acting.
        QCOMPARE(after, QStringList { rig.path(next) });
        QCOMPARE(rig.player.volume(), nextVolume);
    }
    QCOMPARE(rig.running, running);
    QCOMPARE(rig.sound.nowPlaying, tagAfter);
    QCOMPARE(rig.sound.breakMusic, breakMusicAfter);
    QCOMPARE(rig.bellsRung, next == QLatin1String("Ogrenci/ogrenci.wav") ? 1 : 0);
    // The status line shows the player's latest status, trimmed.
    QCOMPARE(rig.status.text(StatusTexts::PlayerStatus), rig.player.statusText().trimmed());
}

void TestEndOfSound::nowPlayingText_data()
{
    QTest::addColumn<QString>("then"); // what happens to the exit bell
    QTest::addColumn<bool>("breakMusic");
    QTest::addColumn<QString>("shown"); // the now-playing text afterwards
    const QString student = QStringLiteral("Öğrenci Zili Çalıyor ..");
    QTest::newRow("played to its end") << "end" << false << "";
    QTest::newRow("played to its end, break music due") << "end" << true << "";
    QTest::newRow("stopped by hand") << "hand" << false << "";
    QTest::newRow("stopped by hand, break music due") << "hand" << true << "";
    QTest::newRow("cut off by the anthem") << "anthem" << false << "";
    QTest::newRow("cut off by music") << "music" << true << "";
    QTest::newRow("cut off by the next bell") << "bell" << false << student;
}

// The now-playing text goes with the sound that wrote it: never left standing over another sound or silence.
void TestEndOfSound::nowPlayingText()
{
    QFETCH(QString, then);
    QFETCH(bool, breakMusic);
    QFETCH(QString, shown);
    Rig rig;
    rig.list.entries.clear(); // break music would find nothing to play
    QVERIFY(writeMelody(rig.path(QStringLiteral("Cikis/cikis.wav"))));
    rig.settings.setText(QStringLiteral("CIKIS_ZIL"), QStringLiteral("cikis.wav"));
    rig.settings.setText(QStringLiteral("MARS_ZIL"), QStringLiteral("mars.mp3"));
    BellPlayer(rig.data.folder(), &rig.settings, &rig.player, &rig.sound, &rig.status).ring(BellKind::Exit);
    rig.sound.breakMusic = breakMusic;
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QStringLiteral("Çıkış Zili Çalıyor .."));
    if (then == QLatin1String("hand")) {
        rig.player.stop();
    } else if (then == QLatin1String("end")) {
        rig.player.finish();
    } else if (then == QLatin1String("anthem")) {
        rig.ceremony.start(Ceremony::Row::Anthem);
    } else if (then == QLatin1String("music")) {
        rig.list.entries = { QStringLiteral("a.mp3") };
        rig.ceremony.startMusic();
    } else {
        BellPlayer(rig.data.folder(), &rig.settings, &rig.player, &rig.sound, &rig.status).ring(BellKind::Student);
    }
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), shown);
}

// The decision is returned, not done: deciding plays nothing and starts nothing; carrying it out does.
void TestEndOfSound::decisionIsReturned()
{
    using Sound = EndOfSound::FollowUp::Sound;
    Rig rig;
    rig.settings.setFlag(QStringLiteral("MARS_BASLAT"), true);
    rig.settings.setFlag(QStringLiteral("OGRENCI_ANONS"), true);
    rig.running = false;

    rig.sound.nowPlaying = QStringLiteral("TÖREN-1");
    EndOfSound::FollowUp next = rig.endOfSound.decideAfter(QStringLiteral("Bitti"));
    QVERIFY(next.restartScheduler);
    QCOMPARE(next.sound, Sound::None); // restarting the scheduler starts no sound
    QVERIFY(!rig.running);
    rig.endOfSound.carryOut(next);
    QVERIFY(rig.running);

    rig.sound.nowPlaying = QStringLiteral("ZİL-1");
    next = rig.endOfSound.decideAfter(QStringLiteral("Bitti"));
    QCOMPARE(next.sound, Sound::FixedAnnouncement);
    QCOMPARE(next.announcement, QStringLiteral("Ogrenci.mp3"));
    QVERIFY(!next.restartScheduler);
    QCOMPARE(rig.player.addresses, QStringList());
    rig.endOfSound.carryOut(next);
    QCOMPARE(rig.player.address(), rig.path(QStringLiteral("Sabitler/Ogrenci.mp3")));

    // A status that is no end decides nothing.
    rig.player.setAddress(rig.path(QStringLiteral("Ogrenci/ogrenci.wav")));
    const qsizetype given = rig.player.addresses.size();
    QCOMPARE(rig.endOfSound.decideAfter(QStringLiteral("Çalıyor")), EndOfSound::FollowUp {});
    rig.endOfSound.carryOut(rig.endOfSound.decideAfter(QStringLiteral("Çalıyor")));
    QCOMPARE(rig.player.addresses.size(), given);
}

// The decision works on the status that was left, not on the one arriving.
void TestEndOfSound::decidesOnTheStatusLeft()
{
    Rig rig;
    rig.settings.setFlag(QStringLiteral("OGRENCI_ANONS"), true);
    QCOMPARE(rig.status.text(StatusTexts::PlayerStatus), QStringLiteral(".."));
    rig.sound.nowPlaying = QStringLiteral("ZİL-1");
    rig.player.setStatus(QStringLiteral("Bitti"));
    QCOMPARE(rig.player.addresses, QStringList());
    rig.player.setStatus(QStringLiteral("Durduruldu"));
    QCOMPARE(rig.player.addresses, QStringList { rig.path(QStringLiteral("Sabitler/Ogrenci.mp3")) });
}

// "Tümünü Çal" skips a file that cannot play, and stops once every file of the list has failed in a row.
void TestEndOfSound::playAllGoesRoundAListWhereNothingPlaysOnce()
{
    Rig rig;
    rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), true);
    rig.list.selected = 0;
    rig.sound.nowPlaying = SoundState::MusicTag;
    rig.player.setAddress(rig.path(QStringLiteral("Muzik/a.mp3")));
    rig.player.addresses.clear();
    for (int i = 0; i < 3; ++i) { // a, b and c fail in turn
        rig.player.setStatus(QStringLiteral("Hata"));
        rig.player.setStatus(QStringLiteral("Durduruldu"));
    }
    QCOMPARE(rig.player.addresses,
        (QStringList { rig.path(QStringLiteral("Muzik/b.mp3")), rig.path(QStringLiteral("Muzik/c.mp3")) }));
    QCOMPARE(rig.list.selected, 2);
}

// A file that plays to its end breaks the row: with one of three files failing now and then, "Tümünü Çal" goes on.
void TestEndOfSound::playAllCountsOnlyFailuresInARow()
{
    Rig rig;
    rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), true);
    rig.list.selected = 0;
    rig.sound.nowPlaying = SoundState::MusicTag;
    rig.player.setAddress(rig.path(QStringLiteral("Muzik/a.mp3")));
    rig.player.addresses.clear();
    auto ends = [&rig](const char* status) {
        rig.player.setStatus(QString::fromUtf8(status));
        rig.player.setStatus(QStringLiteral("Durduruldu"));
    };
    ends("Hata"); // a fails: b
    ends("Bitti"); // b plays to its end: c
    ends("Hata"); // c fails: a
    ends("Hata"); // a fails too: two in a row of three, so b still comes
    QCOMPARE(rig.player.addresses,
        (QStringList { rig.path(QStringLiteral("Muzik/b.mp3")), rig.path(QStringLiteral("Muzik/c.mp3")),
            rig.path(QStringLiteral("Muzik/a.mp3")), rig.path(QStringLiteral("Muzik/b.mp3")) }));
}

QTEST_GUILESS_MAIN(TestEndOfSound)
#include "test_end_of_sound.moc"
