// Starting the ceremony sounds and the music, and choosing the next music file.
#include "fakes.h"
#include "music_list_stub.h"
#include "test_data.h"

#include "sound/ceremony.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"

#include <QSet>
#include <QTest>

using namespace vd;
using namespace vd::test;

namespace {

using ListStub = MusicListStub;

// Checks how the ceremony code starts sounds and music and chooses the next music file, against a
// fake player that logs what it is given. A test fills the settings and the music list, makes one
// call on the ceremony, then compares the player's log, the now-playing tag, the list selection
// and the count of scheduler stops. The settings, player, tag and list are shared by pointer, so a
// test changes them directly and the ceremony sees it. The ceremony is the last member, so what it
// points to is built before it and destroyed after it.
struct Rig {
    TestDataFolder data;
    // Members are initialised in the order they are declared, so the data folder has to stand
    // above the database that takes its path from it.
    Database db { data.folder().database() };
    SettingsModel settings;
    FakePlayer player;
    SoundState sound;
    ListStub list;
    int stops = 0;
    // The stop callback writes into the player's own call log as well as counting. That puts
    // scheduler stops and player calls in one sequence, so a test can check the order between them
    // and not just that both happened.
    Ceremony ceremony { data.folder(), &settings, &player, &sound, [this] {
                           ++stops;
                           player.calls << QStringLiteral("Durdur");
                       } };
    Rig()
    {
        settings.load(db);
        ceremony.setMusicList(&list);
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls the slot with the same name plus _data first
// to fill its table. Tests that need a ceremony build their own Rig, so no settings, tags or
// logged calls carry over from one test or table row to the next.
class TestCeremony : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startRow_data();
    void startRow();
    void anthemCutsOffABell();
    void music_data();
    void music();
    void nextIndex_data();
    void nextIndex();
    void nextFileInOrderWraps();
    void randomPicks();
    void shuffleOnlyWithPlayAll_data();
    void shuffleOnlyWithPlayAll();
};

void TestCeremony::startRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("chooserField");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("volumeField");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("file"); // empty: nothing happens
    QTest::addColumn<int>("expectedVolume");
    QTest::addColumn<QString>("tag");

    // A half rounds to the even neighbour: 84.5 gives 84 here, while 85.5 in the next row gives
    // 86. Plain rounding up would pass the second and fail the first, so the two rows belong
    // together.
    QTest::newRow("anthem") << 0 << "MARS_ZIL"
                            << "İstiklal Marşı.mp3"
                            << "MARS_SES"
                            << "84.5"
                            << "Toren/İstiklal Marşı.mp3" << 84 << "TÖREN-1";
    QTest::newRow("moment of silence") << 1 << "SAYGI_ZIL"
                                       << "saygi.wav"
                                       << "SAYGI_SES"
                                       << "85.5 %"
                                       << "Toren/saygi.wav" << 86 << "TÖREN-2";
    // The leading blank stays part of the file name in the address; only a chooser of nothing but
    // blanks counts as empty. A volume text that is no number gives 0, and the sound is still
    // started.
    QTest::newRow("announcement, chooser with a leading blank") << 2 << "ANONS_ZIL"
                                                                << " duyuru.mp3"
                                                                << "ANONS_SES"
                                                                << "yok"
                                                                << "Anonslar/ duyuru.mp3" << 0 << "TÖREN-3";
    QTest::newRow("anthem, blank chooser") << 0 << "MARS_ZIL"
                                           << "   "
                                           << "MARS_SES"
                                           << "70"
                                           << "" << 0 << "";
    // A volume above the range is held at 100, so 150 arrives as 100. The missing file still sets
    // the tag and stops the scheduler.
    QTest::newRow("file that is not there is given all the same") << 1 << "SAYGI_ZIL"
                                                                  << "yok.mp3"
                                                                  << "SAYGI_SES"
                                                                  << "150"
                                                                  << "Toren/yok.mp3" << 100 << "TÖREN-2";
}

void TestCeremony::startRow()
{
    QFETCH(int, row);
    QFETCH(QString, chooserField);
    QFETCH(QString, chooser);
    QFETCH(QString, volumeField);
    QFETCH(QString, volume);
    QFETCH(QString, file);
    QFETCH(int, expectedVolume);
    QFETCH(QString, tag);

    Rig rig;
    rig.settings.setText(chooserField, chooser);
    rig.settings.setText(volumeField, volume);
    QString tagWhenGiven;
    // The lambda copies the tag at the moment the player reports a status, because a check after
    // start() could not tell whether the tag came before or after the file. Each further status
    // change overwrites the copy.
    QObject::connect(
        &rig.player, &MediaPlayer::statusChanged, &rig.player, [&] { tagWhenGiven = rig.sound.nowPlaying; });
    rig.ceremony.start(Ceremony::Row(row));
    if (file.isEmpty()) {
        // With a blank chooser the start must leave no trace at all: no volume set, no tag written
        // and the scheduler not stopped.
        QCOMPARE(rig.player.calls, QStringList());
        QCOMPARE(rig.sound.nowPlaying, QString());
        QCOMPARE(rig.stops, 0);
        return;
    }
    // File, then volume, then the scheduler stops; the tag was set before the file was given.
    QCOMPARE(rig.player.calls,
        (QStringList { QStringLiteral("address:") + rig.data.path(file),
            QStringLiteral("volume:%1").arg(expectedVolume), QStringLiteral("Durdur") }));
    QCOMPARE(tagWhenGiven, tag);
    QCOMPARE(rig.sound.nowPlaying, tag);
}

void TestCeremony::anthemCutsOffABell()
{
    Rig rig;
    rig.settings.setText(QStringLiteral("MARS_ZIL"), QStringLiteral("mars.mp3"));
    // The ringing bell is imitated by setting its tag and address by hand. That address is also in
    // the call log, so this test compares the player's current address rather than the whole log.
    rig.sound.nowPlaying = SoundState::ExitBellTag;
    rig.player.setAddress(rig.data.path(QStringLiteral("Cikis/c.wav")));
    rig.ceremony.start(Ceremony::Row::Anthem);
    QCOMPARE(rig.player.address(), rig.data.path(QStringLiteral("Toren/mars.mp3")));
    QCOMPARE(rig.sound.nowPlaying, SoundState::AnthemTag);
    QCOMPARE(rig.stops, 1);
}

void TestCeremony::music_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("file"); // empty: nothing happens
    QTest::addColumn<int>("selectedAfter");
    // With -1 selected the start also moves the selection, from -1 to 0, so that a later step to
    // the next file counts on from the file that is playing.
    QTest::newRow("nothing selected: the first") << QStringList { "a.mp3", "b.mp3" } << -1 << "Muzik/a.mp3" << 0;
    QTest::newRow("the selected one") << QStringList { "a.mp3", "b.mp3", "c.mp3" } << 1 << "Muzik/b.mp3" << 1;
    QTest::newRow("empty list") << QStringList {} << -1 << "" << -1;
}

void TestCeremony::music()
{
    QFETCH(QStringList, entries);
    QFETCH(int, selected);
    QFETCH(QString, file);
    QFETCH(int, selectedAfter);
    Rig rig;
    rig.list.entries = entries;
    rig.list.selected = selected;
    rig.settings.setText(QStringLiteral("ANONS_SES"), QStringLiteral("20")); // Text10, the same setting
    rig.settings.setText(SettingsModel::MusicVolumeView, QStringLiteral("55")); // Text8, edited last
    // The anthem's volume is a separate setting, written last and with its own number. If the
    // music took the wrong row's volume, the log would show 10 and not 55.
    rig.settings.setText(QStringLiteral("MARS_SES"), QStringLiteral("10"));
    rig.ceremony.startMusic();
    QCOMPARE(rig.list.selected, selectedAfter);
    QCOMPARE(rig.stops, 0); // music leaves the scheduler running
    if (file.isEmpty()) {
        QCOMPARE(rig.player.calls, QStringList());
        QCOMPARE(rig.sound.nowPlaying, QString());
        return;
    }
    // Music gets its volume before its file, the reverse of the ceremony rows, and the exact list
    // comparison holds it to that order.
    QCOMPARE(rig.player.calls,
        (QStringList { QStringLiteral("volume:55"), QStringLiteral("address:") + rig.data.path(file) }));
    QCOMPARE(rig.sound.nowPlaying, SoundState::MusicTag);
}

void TestCeremony::nextIndex_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("random");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("next");
    QTest::newRow("in order") << 0 << 3 << false << 0.0 << 1;
    QTest::newRow("in order, last wraps to the first") << 2 << 3 << false << 0.0 << 0;
    QTest::newRow("in order, none selected") << -1 << 3 << false << 0.0 << 0;
    // The random rows fit a draw over the other entries: take the whole part of r * (count - 1)
    // and add one if it reaches the selected index. With 2 selected of 4, r = 0.2 gives 0.6, so 0;
    // r = 0.7 gives 2.1, so 2, which moves on to 3.
    QTest::newRow("random, lowest fraction, first of the others") << 0 << 4 << true << 0.0 << 1;
    QTest::newRow("random, below the current entry") << 2 << 4 << true << 0.2 << 0;
    QTest::newRow("random, at the current entry moves past it") << 2 << 4 << true << 0.7 << 3;
    QTest::newRow("random, highest fraction, last entry") << 1 << 4 << true << 0.999 << 3;
    QTest::newRow("random, highest fraction, current is last") << 3 << 4 << true << 0.999 << 2;
    QTest::newRow("random, two entries always swap") << 0 << 2 << true << 0.999 << 1;
    QTest::newRow("random, two entries always swap back") << 1 << 2 << true << 0.0 << 0;
    QTest::newRow("random, one entry follows itself") << 0 << 1 << true << 0.7 << 0;
    // With nothing selected there is no entry to leave out, so the draw covers the full count:
    // 0.99 * 3 = 2.97 gives 2, the last entry.
    QTest::newRow("random, none selected, any entry") << -1 << 3 << true << 0.99 << 2;
    QTest::newRow("random, none selected, first") << -1 << 3 << true << 0.0 << 0;
}

void TestCeremony::nextIndex()
{
    QFETCH(int, selected);
    QFETCH(int, count);
    QFETCH(bool, random);
    QFETCH(double, r);
    QFETCH(int, next);
    // The fraction is passed in, so the choice can be checked with exact numbers; the real
    // generator is exercised in randomPicks().
    QCOMPARE(Ceremony::nextMusicIndex(selected, count, random, r), next);
}

void TestCeremony::nextFileInOrderWraps()
{
    Rig rig;
    rig.list.entries = QStringList { "a.mp3", "b.mp3", "c.mp3" };
    rig.list.selected = 2;
    rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), true);
    rig.settings.setText(SettingsModel::MusicVolumeView, QStringLiteral("33"));
    rig.ceremony.playNextMusic();
    QCOMPARE(rig.list.selected, 0);
    QCOMPARE(rig.player.calls,
        (QStringList { QStringLiteral("volume:33"), QStringLiteral("address:") + rig.data.path("Muzik/a.mp3") }));

    rig.list.entries.clear();
    rig.list.selected = -1;
    // The log is emptied so that the comparison below sees only what the second call does.
    rig.player.calls.clear();
    rig.ceremony.playNextMusic(); // an empty list has no next file
    QCOMPARE(rig.player.calls, QStringList());
}

// At random each pick is another file of the list than the one just played, every other file is as
// likely as the next (in a long list too), and each start of the program shuffles anew.
void TestCeremony::randomPicks()
{
    constexpr int Files = 12;
    constexpr int Picks = 6000;
    // Each call builds a new Rig and so a new ceremony, which stands for a fresh start of the
    // program. The lambda only collects results, since QVERIFY leaves the function with a plain
    // return and cannot be used where a value is returned.
    auto picks = [&](QList<double>* fractions) {
        Rig rig;
        for (int i = 0; i < Files; ++i)
            rig.list.entries << QStringLiteral("%1.mp3").arg(QChar(u'a' + i));
        rig.list.selected = 0;
        rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), true);
        // Play-all has to be set before shuffle: shuffle ticked alone is refused, and the picks
        // would then simply run in order.
        rig.settings.setFlag(QStringLiteral("MUZIK_KARISIK"), true);
        QList<int> seen;
        for (int i = 0; i < Picks; ++i) {
            rig.ceremony.playNextMusic();
            seen << rig.list.selected;
        }
        // The fractions are drawn after the picks, so they do not disturb the sequence being
        // compared. A null pointer skips this step.
        for (int i = 0; fractions && i < 1000; ++i)
            *fractions << rig.ceremony.nextRandom();
        return std::make_pair(seen, rig.player.addresses);
    };
    QList<double> fractions;
    const auto [first, addresses] = picks(&fractions);
    const auto [second, unused] = picks(nullptr);
    QVERIFY2(first != second, "two starts played the same order");
    QList<int> counts(Files, 0);
    // Starts at 0 because the list had entry 0 selected before the first pick, so that pick too is
    // checked against a repeat.
    int previous = 0;
    for (int i = 0; i < first.size(); ++i) {
        // The range check comes first because the pick is used as an index into the counts further
        // down.
        QVERIFY2(first[i] >= 0 && first[i] < Files, qPrintable(QString::number(first[i])));
        QVERIFY2(first[i] != previous, qPrintable(QStringLiteral("pick %1 repeats file %2").arg(i).arg(previous)));
        QVERIFY(addresses[i].endsWith(QStringLiteral("Muzik/") + QString(QChar(u'a' + first[i])) + ".mp3"));
        ++counts[first[i]];
        previous = first[i];
    }
    // 500 plays each on average; a bias such as the first file after every wrap shows far outside this.
    for (int f = 0; f < Files; ++f)
        QVERIFY2(counts[f] > 380 && counts[f] < 620,
            qPrintable(QStringLiteral("file %1 played %2 times").arg(f).arg(counts[f])));
    for (double r : fractions)
        QVERIFY(r >= 0.0 && r < 1.0);

    // With two files they take turns.
    Rig rig;
    rig.list.entries = QStringList { "a.mp3", "b.mp3" };
    rig.list.selected = 0;
    rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), true);
    rig.settings.setFlag(QStringLiteral("MUZIK_KARISIK"), true);
    // Starting from entry 0, the only other file is 1, then 0 again, so odd picks land on 1 and
    // even picks on 0 whatever the random fraction is.
    for (int i = 1; i <= 20; ++i) {
        rig.ceremony.playNextMusic();
        QCOMPARE(rig.list.selected, i % 2);
    }
}

void TestCeremony::shuffleOnlyWithPlayAll_data()
{
    QTest::addColumn<bool>("playAllBefore"); // "Tümünü Çal", MUZIK_TUMCAL
    QTest::addColumn<bool>("shuffleBefore"); // "Karışık Çal", MUZIK_KARISIK
    QTest::addColumn<QString>("changed"); // the field the operator changes, to the opposite of its value
    QTest::addColumn<bool>("playAllAfter");
    QTest::addColumn<bool>("shuffleAfter");
    QTest::addColumn<int>("messages");
    QTest::newRow("Karışık ticked alone is refused") << false << false << "MUZIK_KARISIK" << false << false << 1;
    QTest::newRow("Karışık ticked with Tümünü") << true << false << "MUZIK_KARISIK" << true << true << 0;
    QTest::newRow("Tümünü unticked takes Karışık with it") << true << true << "MUZIK_TUMCAL" << false << false << 0;
    QTest::newRow("Tümünü unticked alone") << true << false << "MUZIK_TUMCAL" << false << false << 0;
    QTest::newRow("Tümünü ticked leaves Karışık unticked") << false << false << "MUZIK_TUMCAL" << true << false << 0;
    QTest::newRow("Karışık unticked leaves Tümünü") << true << true << "MUZIK_KARISIK" << true << false << 0;
}

// The music row's rule on the settings record itself: "Karışık Çal" only together with "Tümünü Çal".
void TestCeremony::shuffleOnlyWithPlayAll()
{
    QFETCH(bool, playAllBefore);
    QFETCH(bool, shuffleBefore);
    QFETCH(QString, changed);
    Rig rig;
    rig.settings.setFlag(QStringLiteral("MUZIK_TUMCAL"), playAllBefore);
    rig.settings.setFlag(QStringLiteral("MUZIK_KARISIK"), shuffleBefore);
    // Confirms that the starting state was really accepted. Rows that begin with shuffle on also
    // have play-all on, and play-all is written first, so the rule under test does not alter the
    // fixture.
    QCOMPARE(rig.settings.flag(QStringLiteral("MUZIK_TUMCAL")), playAllBefore);
    QCOMPARE(rig.settings.flag(QStringLiteral("MUZIK_KARISIK")), shuffleBefore);

    QStringList messages;
    // Connected only after the fixture is set, so the count covers just the one change made below.
    connect(&rig.ceremony, &Ceremony::musicOptionRefused, this, [&](const QString& m) { messages << m; });
    rig.settings.setFlag(changed, !rig.settings.flag(changed));

    // QTEST compares with the named column of the current row, which is why the expected values
    // are not fetched above. The types must match too, hence the int conversion of the message
    // count.
    QTEST(rig.settings.flag(QStringLiteral("MUZIK_TUMCAL")), "playAllAfter");
    QTEST(rig.settings.flag(QStringLiteral("MUZIK_KARISIK")), "shuffleAfter");
    QTEST(int(messages.size()), "messages");
    for (const QString& m : messages)
        QCOMPARE(m, QStringLiteral("Tümünü Çal Seçeneği Seçili Olmalıdır..!"));
    QVERIFY(rig.player.calls.isEmpty()); // a rule plays nothing
}

// Runs the tests under a core application without a GUI, which is enough here because the player
// is a fake.
QTEST_GUILESS_MAIN(TestCeremony)
#include "test_ceremony.moc"
