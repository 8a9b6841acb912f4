/*
 * Rings the three bells through BellPlayer against a fake player that records its calls, so the
 * order of volume, address and play can be compared without sound. Before each data row init
 * builds a new data folder, database, settings and player and clears the shared SoundState. A test
 * writes the melody file, puts its name and volume into the settings and calls ring, then looks at
 * the player, the now-playing tag and the status text. The lead tests ring one bell first to see
 * how that shortens the start of another.
 */
#include "core/status_texts.h"
#include "fakes.h"
#include "sound/bell_player.h"
#include "sound/sound_state.h"
#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"

#include <QTest>

using namespace vd;

// Lets the enum be the type of a test data column and be fetched from it.
Q_DECLARE_METATYPE(BellKind)

// The student, teacher and exit bell actions on the main player.
class TestBells : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void ring_data();
    void ring();
    void blankChooserDoesNothing();
    void bellCutsOffMusic();
    void startLead_data();
    void startLead();

private:
    std::unique_ptr<test::TestDataFolder> m_data;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<SettingsModel> m_settings;
    std::unique_ptr<test::FakePlayer> m_player;
    // Held by value while BellPlayer keeps its address, so init clears it by assignment and the
    // pointer handed over stays good.
    SoundState m_sound;
    std::unique_ptr<StatusTexts> m_status;
    std::unique_ptr<BellPlayer> m_bells;
};

void TestBells::init()
{
    m_data = std::make_unique<test::TestDataFolder>();
    QVERIFY(m_data->isValid());
    m_db = std::make_unique<Database>(m_data->folder().database());
    m_settings = std::make_unique<SettingsModel>();
    QVERIFY(m_settings->load(*m_db));
    m_player = std::make_unique<test::FakePlayer>();
    m_sound = {};
    m_status = std::make_unique<StatusTexts>();
    // BellPlayer gets plain pointers to the settings, player, sound state and status texts, so
    // these are made before it.
    m_bells
        = std::make_unique<BellPlayer>(m_data->folder(), m_settings.get(), m_player.get(), &m_sound, m_status.get());
}

void TestBells::cleanup()
{
    // The bells go first since they point into the other objects, and the database goes before the
    // folder that holds its file. The player and status texts stay until init replaces them, when
    // no BellPlayer refers to them any more.
    m_bells.reset();
    m_settings.reset();
    m_db.reset();
    m_data.reset();
}

void TestBells::ring_data()
{
    QTest::addColumn<BellKind>("kind");
    QTest::addColumn<QString>("melody");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("folder");
    // The folder is not known yet when the rows are made, because init creates a new one for each
    // row afterwards.
    QTest::addColumn<QStringList>("calls"); // %1 stands for the folder
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("nowPlaying");

    // Halves round to the even neighbour: 84.5 becomes 84 here and 85.5 becomes 86 in the next
    // row. The student bell sets the volume before the address, the other two after it.
    QTest::newRow("student: volume first, leading blank kept, half to even down")
        << BellKind::Student << " zil.wav"
        << "84.5"
        << "Ogrenci/" << QStringList { "volume:84", "address:%1 zil.wav", "play" } << "ZİL-1"
        << "Öğrenci Zili Çalıyor ..";
    QTest::newRow("teacher: file first, half to even up")
        << BellKind::Teacher << "Öğretmen Zili.mp3"
        << "85.5"
        << "Ogretmen/" << QStringList { "address:%1Öğretmen Zili.mp3", "volume:86", "play" } << "ZİL-2"
        << "Öğretmen Zili Çalıyor ..";
    // Text without a number at its start rings at volume 0 instead of being refused, and the blank
    // at the end of the file name is kept.
    QTest::newRow("exit: file first, no leading number gives 0")
        << BellKind::Exit << "cikis.wav "
        << "yüksek"
        << "Cikis/" << QStringList { "address:%1cikis.wav ", "volume:0", "play" } << "ZİL-3"
        << "Çıkış Zili Çalıyor ..";
    QTest::newRow("a leading number with a text after it")
        << BellKind::Student << "a.wav"
        << "70 %"
        << "Ogrenci/" << QStringList { "volume:70", "address:%1a.wav", "play" } << "ZİL-1"
        << "Öğrenci Zili Çalıyor ..";
}

void TestBells::ring()
{
    QFETCH(BellKind, kind);
    QFETCH(QString, melody);
    QFETCH(QString, volume);
    QFETCH(QString, folder);
    QFETCH(QStringList, calls);
    // The names of the settings fields come from BellPlayer itself, while folder, tag and status
    // text are spelled out in the rows and so are really checked.
    const BellPlayer::Bell b = BellPlayer::bell(kind);
    QVERIFY(test::writeMelody(m_data->path(folder) + melody));
    m_settings->setText(b.melodyField, melody);
    m_settings->setText(b.volumeField, volume);
    m_bells->ring(kind);
    for (QString& c : calls)
        c.replace(QStringLiteral("%1"), m_data->path(folder));
    // The whole list is compared, so an extra call or a changed order fails as well as a missing
    // one.
    QCOMPARE(m_player->calls, calls);
    QTEST(m_sound.nowPlaying, "tag");
    QTEST(m_status->text(StatusTexts::NowPlaying), "nowPlaying");
}

void TestBells::blankChooserDoesNothing()
{
    // Tag and text get values from before, so the test can tell that ring left them alone and did
    // not just set them to nothing.
    m_sound.nowPlaying = SoundState::MusicTag;
    m_status->setText(StatusTexts::NowPlaying, QStringLiteral("önceki"));
    for (BellKind kind : { BellKind::Student, BellKind::Teacher, BellKind::Exit }) {
        // Blanks alone count as no choice, although blanks around a real name are kept as part of
        // it.
        m_settings->setText(BellPlayer::bell(kind).melodyField, QStringLiteral("   "));
        m_bells->ring(kind);
    }
    QVERIFY(m_player->calls.isEmpty());
    QCOMPARE(m_sound.nowPlaying, SoundState::MusicTag);
    QCOMPARE(m_status->text(StatusTexts::NowPlaying), QStringLiteral("önceki"));
}

void TestBells::bellCutsOffMusic()
{
    m_sound.nowPlaying = SoundState::MusicTag;
    // Only the address is set to stand for music in progress; no such file is written.
    m_player->setAddress(m_data->folder().musicFolder() + QStringLiteral("parca.mp3"));
    QVERIFY(test::writeMelody(m_data->folder().exitFolder() + QStringLiteral("cikis.wav")));
    m_settings->setText(QStringLiteral("CIKIS_ZIL"), QStringLiteral("cikis.wav"));
    m_bells->ring(BellKind::Exit);
    QCOMPARE(m_player->address(), m_data->folder().exitFolder() + QStringLiteral("cikis.wav"));
    QCOMPARE(m_sound.nowPlaying, SoundState::ExitBellTag);
    QCOMPARE(m_status->text(StatusTexts::NowPlaying), QStringLiteral("Çıkış Zili Çalıyor .."));
}

void TestBells::startLead_data()
{
    QTest::addColumn<QString>("melody");
    QTest::addColumn<QString>("rungBefore"); // a melody the bells played before, or none
    QTest::addColumn<int>("lead");
    // Each row has a new BellPlayer, so with no melody rung before, the first-use extra is added
    // to the lead.
    QTest::newRow("first wav") << "zil.wav"
                               << "" << BellPlayer::WavLeadMs + BellPlayer::FirstWavExtraMs;
    // The format is recognised despite capitals and the blanks around the name.
    QTest::newRow("wav after a wav") << " ZIL.WAV "
                                     << "b.wav" << BellPlayer::WavLeadMs;
    // The extra is counted for each format on its own: a wav rung before does not spare the first
    // mp3 its extra.
    QTest::newRow("first mp3 after a wav")
        << "zil.mp3"
        << "b.wav" << BellPlayer::CompressedLeadMs + BellPlayer::FirstCompressedExtraMs;
    QTest::newRow("mp3 after an mp3") << "zil.mp3"
                                      << "b.mp3" << BellPlayer::CompressedLeadMs;
    QTest::newRow("no extension counts as compressed") << "zil"
                                                       << "b.mp3" << BellPlayer::CompressedLeadMs;
}

void TestBells::startLead()
{
    QFETCH(QString, melody);
    QFETCH(QString, rungBefore);
    // The exit bell rings first and the teacher bell is asked about afterwards, so what was played
    // before counts across the kinds of bell.
    if (!rungBefore.isEmpty()) {
        QVERIFY(test::writeMelody(m_data->folder().exitFolder() + rungBefore));
        m_settings->setText(QStringLiteral("CIKIS_ZIL"), rungBefore);
        m_bells->ring(BellKind::Exit);
    }
    // The melody is put in place before the lead is asked for, and the bell itself is not rung:
    // startLeadMs answers from the chosen name and the formats played so far.
    QVERIFY(test::writeMelody(m_data->folder().teacherFolder() + melody));
    m_settings->setText(QStringLiteral("OGRETMEN_ZIL"), melody);
    QTEST(m_bells->startLeadMs(BellKind::Teacher), "lead");
}

QTEST_GUILESS_MAIN(TestBells)
#include "test_bells.moc"
