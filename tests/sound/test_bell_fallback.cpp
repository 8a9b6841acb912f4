// A bell whose melody cannot play: the default tone of its kind, then the tone made in memory, each told in
// the now-playing text and in the bell log; driven through a player that reports its status as the real one.
#include "fakes.h"
#include "music_list_stub.h"
#include "sound_rig.h"
#include "test_data.h"

#include "core/status_texts.h"
#include "sound/bell_log.h"
#include "sound/bell_player.h"
#include "sound/ceremony.h"
#include "sound/end_of_sound.h"
#include "sound/generated_tone.h"
#include "sound/sound_log.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"

#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {

struct Rig : SoundRig<FakePlayer> {
    FakeClock clock { QDateTime(QDate(2026, 12, 31), QTime(10, 39, 59, 800)) };
    BellLog log { data.folder() };
    SoundLog soundLog { &player, &log, &clock };

    Rig()
        : SoundRig(Rules::FollowLater)
    {
        takeOverFailures = true;
        settings.setText(QStringLiteral("OGRETMEN_SES"), QStringLiteral("80"));
        bells.setSoundLog(&soundLog);
        endOfSound.setSoundLog(&soundLog);
        ceremony.setSoundLog(&soundLog);
        soundLog.setConfirmDelay(50);
        followPlayer(); // after the sound log, which hears each status first
    }
    void fail() // what the real player reports for a sound it cannot play
    {
        player.setStatus(MediaPlayer::Failed);
        player.setStatus(MediaPlayer::Stopped);
    }
    QList<QStringList> lines() { return log.readDay(QDate(2026, 12, 31)); }
    bool waitLines(int n)
    {
        return waitFor([&] { return lines().size() >= n; }, 2000);
    }
};

} // namespace

class TestBellFallback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fallbackAtTheBell_data();
    void fallbackAtTheBell();
    void playerErrorsWalkTheFallback();
    void chosenDefaultThatFailsIsNotTriedAgain();
    void announcementFollowsTheFallback();
    void ceremonySoundsAreLogged();
    void playedWithoutSoundOutputIsNotRung();
};

void TestBellFallback::fallbackAtTheBell_data()
{
    QTest::addColumn<QString>("chosen"); // the teacher bell's melody
    QTest::addColumn<QByteArray>("chosenContent"); // "-" for no file, "melody" for a good one
    QTest::addColumn<bool>("defaultTone"); // Ogretmen/Ogretmen_Zili.wav installed
    QTest::addColumn<QString>("played"); // below the data folder, or the generated tone's address
    QTest::addColumn<QString>("nowPlaying");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("reason");

    const QString def = QStringLiteral("Ogretmen/Ogretmen_Zili.wav");
    QTest::newRow("melody plays") << "zil.mp3" << QByteArray("melody") << true << "Ogretmen/zil.mp3"
                                  << "Öğretmen Zili Çalıyor .."
                                  << "çaldı"
                                  << "";
    QTest::newRow("deleted melody: default tone")
        << "zil.mp3" << QByteArray("-") << true << def << "Öğretmen Zili Çalıyor .. (varsayılan zil)"
        << "varsayılan zil çaldı"
        << "melodi bulunamadı";
    QTest::newRow("junk named .mp3: default tone")
        << "zil.mp3" << QByteArray("<html></html>") << true << def << "Öğretmen Zili Çalıyor .. (varsayılan zil)"
        << "varsayılan zil çaldı"
        << "melodi ses dosyası değil";
    QTest::newRow("no default either: generated tone")
        << "zil.mp3" << QByteArray("-") << false << GeneratedTone::Address << "Öğretmen Zili Çalıyor .. (yedek ton)"
        << "üretilen ton çaldı"
        << "melodi bulunamadı / varsayılan zil: melodi bulunamadı";
    QTest::newRow("the default itself chosen and gone: generated tone")
        << "Ogretmen_Zili.wav" << QByteArray("-") << false << GeneratedTone::Address
        << "Öğretmen Zili Çalıyor .. (yedek ton)"
        << "üretilen ton çaldı"
        << "melodi bulunamadı";
}

void TestBellFallback::fallbackAtTheBell()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, chosenContent);
    QFETCH(bool, defaultTone);
    QFETCH(QString, played);
    Rig rig;
    const QString chosenPath = rig.path(QStringLiteral("Ogretmen/") + chosen);
    if (chosenContent == "melody")
        QVERIFY(writeMelody(chosenPath));
    else if (chosenContent != "-")
        QVERIFY(writeFile(chosenPath, chosenContent));
    if (defaultTone)
        QVERIFY(writeTone(rig.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav")), 0.2));
    rig.settings.setText(QStringLiteral("OGRETMEN_ZIL"), chosen);

    rig.bells.ring(BellKind::Teacher, QDateTime(QDate(2026, 12, 31), QTime(10, 40)), 3);
    const QString expected = GeneratedTone::isAddress(played) ? played : rig.path(played);
    // The fallback is decided before anything is given to the player: one address, straight away.
    QCOMPARE(rig.player.addresses, QStringList { expected });
    QCOMPARE(rig.player.volume(), 80);
    QCOMPARE(rig.sound.nowPlaying, SoundState::TeacherBellTag);
    QTEST(rig.status.text(StatusTexts::NowPlaying), "nowPlaying");

    QVERIFY(rig.waitLines(1));
    const QStringList line = rig.lines().first();
    QCOMPARE(line[0], QStringLiteral("10:40:00"));
    QCOMPARE(line[1], QStringLiteral("10:39:59.800"));
    QCOMPARE(line[2], QStringLiteral("Öğretmen zili"));
    QCOMPARE(line[3], QStringLiteral("3"));
    QCOMPARE(line[4], GeneratedTone::isAddress(played) ? BellLog::GeneratedToneName : expected);
    QCOMPARE(line[5], QStringLiteral("80"));
    QTEST(line[6], "outcome");
    QTEST(line[7], "reason");
}

void TestBellFallback::playerErrorsWalkTheFallback()
{
    Rig rig;
    // Both files look like sound but the player cannot play them (a broken file, a codec missing).
    QVERIFY(writeMelody(rig.path(QStringLiteral("Ogretmen/bozuk.mp3"))));
    QVERIFY(writeTone(rig.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav")), 0.2));
    rig.settings.setText(QStringLiteral("OGRETMEN_ZIL"), QStringLiteral("bozuk.mp3"));
    rig.settings.setFlag(QStringLiteral("OGRETMEN_ANONS"), true);
    rig.player.setStatus(QStringLiteral("Hazır"));
    rig.status.setText(StatusTexts::PlayerStatus, QStringLiteral("Hazır"));

    rig.bells.ring(BellKind::Teacher);
    rig.fail();
    QCOMPARE(rig.player.address(), rig.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav")));
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QStringLiteral("Öğretmen Zili Çalıyor .. (varsayılan zil)"));
    rig.fail();
    QCOMPARE(rig.player.address(), GeneratedTone::Address);
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QStringLiteral("Öğretmen Zili Çalıyor .. (yedek ton)"));
    // Nothing is left to try: the bell has ended, and what follows its end follows (its announcement).
    rig.player.calls.clear();
    rig.fail();
    QCOMPARE(rig.player.address(), rig.path(QStringLiteral("Sabitler/Ogretmen.mp3")));
    QVERIFY(rig.waitLines(1));
    const QStringList bell = rig.lines().first();
    QCOMPARE(bell[2], QStringLiteral("Öğretmen zili"));
    QCOMPARE(bell[4], BellLog::GeneratedToneName);
    QCOMPARE(bell[6], QStringLiteral("çalmadı"));
    // The player had no words; the line still says the sound could not be played.
    QCOMPARE(bell[0], QStringLiteral("elle"));
    // The announcement cannot play either (no file): it is logged and nothing waits on it.
    rig.fail();
    QVERIFY(rig.waitLines(2));
    QCOMPARE(rig.lines().at(1).at(2), QStringLiteral("Zil anonsu"));
    QCOMPARE(rig.lines().at(1).at(6), QStringLiteral("çalmadı"));
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QString());
    QCOMPARE(rig.player.addresses.size(), 4);
}

void TestBellFallback::chosenDefaultThatFailsIsNotTriedAgain()
{
    Rig rig;
    // The default tone is itself the chosen melody; it looks like sound but the player cannot play it.
    const QString tone = rig.path(QStringLiteral("Ogretmen/Ogretmen_Zili.wav"));
    QVERIFY(writeTone(tone, 0.2));
    rig.settings.setText(QStringLiteral("OGRETMEN_ZIL"), QStringLiteral("Ogretmen_Zili.wav"));
    rig.bells.ring(BellKind::Teacher);
    QCOMPARE(rig.player.address(), tone);
    rig.fail();
    QCOMPARE(rig.player.addresses, (QStringList { tone, GeneratedTone::Address }));
    QCOMPARE(rig.status.text(StatusTexts::NowPlaying), QStringLiteral("Öğretmen Zili Çalıyor .. (yedek ton)"));
}

void TestBellFallback::announcementFollowsTheFallback()
{
    Rig rig;
    QVERIFY(writeTone(rig.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")), 0.2));
    rig.settings.setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("silindi.mp3"));
    rig.settings.setFlag(QStringLiteral("OGRENCI_ANONS"), true);
    rig.player.setStatus(QStringLiteral("Hazır"));
    rig.status.setText(StatusTexts::PlayerStatus, QStringLiteral("Hazır"));
    rig.bells.ring(BellKind::Student);
    QCOMPARE(rig.player.address(), rig.path(QStringLiteral("Ogrenci/Ogrenci_Zili.wav")));
    rig.player.finish();
    QCOMPARE(rig.player.address(), rig.path(QStringLiteral("Sabitler/Ogrenci.mp3")));
    QCOMPARE(rig.lines().first().at(6), QStringLiteral("varsayılan zil çaldı")); // written at the end at once
}

void TestBellFallback::ceremonySoundsAreLogged()
{
    Rig rig;
    QVERIFY(writeMelody(rig.path(QStringLiteral("Toren/mars.mp3"))));
    rig.settings.setText(QStringLiteral("MARS_ZIL"), QStringLiteral("mars.mp3"));
    rig.settings.setText(QStringLiteral("MARS_SES"), QStringLiteral("75"));
    rig.settings.setText(QStringLiteral("SAYGI_ZIL"), QStringLiteral("yok.mp3"));
    rig.ceremony.start(Ceremony::Row::Anthem);
    rig.clock.advance(1000);
    rig.ceremony.start(Ceremony::Row::Silence); // cuts the anthem off
    rig.fail();
    QVERIFY(rig.waitLines(2));
    const QList<QStringList> lines = rig.lines();
    QCOMPARE(lines[0][2], QStringLiteral("Marş"));
    QCOMPARE(lines[0][5], QStringLiteral("75"));
    QCOMPARE(lines[0][6], QStringLiteral("çaldı"));
    QCOMPARE(lines[1][2], QStringLiteral("Saygı Duruşu"));
    QCOMPARE(lines[1][6], QStringLiteral("çalmadı"));
}

void TestBellFallback::playedWithoutSoundOutputIsNotRung()
{
    // With no sound server the player plays silently to the end: the log must not say the bell rang.
    Rig rig;
    bool output = false;
    rig.soundLog.setOutputCheck([&output] { return output; });
    QVERIFY(writeMelody(rig.path(QStringLiteral("Ogrenci/zil.mp3"))));
    rig.settings.setText(QStringLiteral("OGRENCI_ZIL"), QStringLiteral("zil.mp3"));
    rig.bells.ring(BellKind::Student);
    rig.player.finish();
    QVERIFY(rig.waitLines(1));
    QCOMPARE(rig.lines()[0][6], QStringLiteral("çalmadı"));
    QCOMPARE(rig.lines()[0][7], QStringLiteral("Ses çıkışı yok"));
    // With the output back, the next bell is "çaldı" again.
    output = true;
    rig.bells.ring(BellKind::Student);
    rig.player.finish();
    QVERIFY(rig.waitLines(2));
    QCOMPARE(rig.lines()[1][6], QStringLiteral("çaldı"));
}

QTEST_GUILESS_MAIN(TestBellFallback)
#include "test_bell_fallback.moc"
