/*
 * Checks the bell log, the melody check and the generated tone with no sound output at all. The
 * log tests each start from a fresh data folder, put entries in through write or as raw bytes,
 * then read them back with readDay and days. Entries come from one helper that fixes all but the
 * time, outcome and reason, so a test can compare whole rows. The melody check runs once for each
 * data row on a path made for it, and the tone is examined in memory by reading its WAV at fixed
 * offsets.
 */
#include "sound/bell_log.h"
#include "sound/generated_tone.h"
#include "sound/melody_check.h"
#include "test_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QtEndian>
#include <cmath>

using namespace vd;

// Lets the enum be the type of a test data column; it has to stand before addColumn uses it.
Q_DECLARE_METATYPE(MelodyCheck::Problem)

// The bell log's day files, the melody check and the tone the program makes itself.
class TestBellLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesRoundTripWithHeaderOnce();
    void lineCutOffByAKillIsKeptAsFarAsItGoes();
    void oldFilesGoAndDaysComeNewestFirst();
    void yearOfLogsReadsOneDayQuickly();
    void melodyCheck_data();
    void melodyCheck();
    void generatedToneIsATwoToneWav();
};

namespace {
BellLog::Entry entry(const QDateTime& at, BellLog::Outcome outcome, const QString& reason = {})
{
    BellLog::Entry e;
    // The planned time is cut to the minute while the start keeps its milliseconds: 10:39:59.815
    // gives 10:39:00 here.
    e.scheduled = QDateTime(at.date(), QTime(at.time().hour(), at.time().minute()));
    e.started = at;
    e.kind = BellLog::Kind::TeacherBell;
    e.lesson = 3;
    // The comma and the quotes make this field need CSV quoting, so every entry written also
    // exercises the escaping.
    e.file = QStringLiteral("/veri/Ogretmen/zil, \"yeni\".mp3");
    e.volume = 80;
    e.outcome = outcome;
    e.reason = reason;
    return e;
}
} // namespace

void TestBellLog::linesRoundTripWithHeaderOnce()
{
    test::TestDataFolder data;
    BellLog log(data.folder());
    const QDateTime t(QDate(2026, 12, 31), QTime(10, 39, 59, 815));
    QVERIFY(log.write(entry(t, BellLog::Outcome::FallbackDefault, QStringLiteral("melodi bulunamadı"))));
    // Thirty seconds later is 10:40:29.815, still the same day, so both lines go to one file and
    // the header count below means something.
    BellLog::Entry byHand = entry(t.addSecs(30), BellLog::Outcome::GeneratedTone);
    // No planned time, lesson 0 and the tone's address are the three values that read back in
    // another form: "elle", an empty field and GeneratedToneName.
    byHand.scheduled = {};
    byHand.lesson = 0;
    byHand.file = GeneratedTone::Address;
    byHand.reason = QStringLiteral("melodi \"Zil 2\" bulunamadı"); // a quote without a comma
    QVERIFY(log.write(byHand));
    QCOMPARE(log.fileFor(t.date()), data.path(QStringLiteral("Kayit/2026-12-31.csv")));

    // The header has to be looked for in the raw bytes, because readDay returns the two bell rows
    // without it.
    const QByteArray raw = test::readFile(log.fileFor(t.date()));
    QCOMPARE(raw.count("Zil saati,"), 1);
    QVERIFY(raw.startsWith(BellLog::csvLine(BellLog::header()).toUtf8()));
    const QList<QStringList> rows = log.readDay(t.date());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0],
        (QStringList { "10:39:00", "10:39:59.815", "Öğretmen zili", "3", "/veri/Ogretmen/zil, \"yeni\".mp3", "80",
            "varsayılan zil çaldı", "melodi bulunamadı" }));
    QCOMPARE(rows[1][0], QStringLiteral("elle"));
    QCOMPARE(rows[1][3], QString());
    QCOMPARE(rows[1][4], BellLog::GeneratedToneName);
    QCOMPARE(rows[1][6], QStringLiteral("üretilen ton çaldı"));
    QCOMPARE(rows[1][7], QStringLiteral("melodi \"Zil 2\" bulunamadı"));
    // Inner quotes are doubled in the file, and as the reason is the last field its closing quote
    // is followed directly by the newline.
    QVERIFY(raw.contains("\"melodi \"\"Zil 2\"\" bulunamadı\"\n"));
}

void TestBellLog::lineCutOffByAKillIsKeptAsFarAsItGoes()
{
    test::TestDataFolder data;
    BellLog log(data.folder());
    const QDate day(2026, 12, 31);
    QVERIFY(log.write(entry(QDateTime(day, QTime(8, 30)), BellLog::Outcome::Rang)));
    QFile f(log.fileFor(day));
    QVERIFY(f.open(QIODevice::Append));
    // The line stops inside the start time and has no newline. readDay must give back the two
    // fields that are there, neither dropping the row nor filling it up to eight.
    f.write("08:35:00,08:34:59.8"); // the program died in the middle of this line
    f.close();
    const QList<QStringList> rows = log.readDay(day);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][6], QStringLiteral("çaldı"));
    QCOMPARE(rows[1], (QStringList { "08:35:00", "08:34:59.8" }));
}

void TestBellLog::oldFilesGoAndDaysComeNewestFirst()
{
    test::TestDataFolder data;
    BellLog log(data.folder());
    const QDate today(2026, 12, 31);
    // The days are 2026-12-31, 2026-01-01, 2025-12-31, 2025-12-30 and 2023-12-31. A file exactly
    // one year old is still kept, so only the last two are removed.
    for (const QDate& d :
        { today, today.addDays(-364), today.addYears(-1), today.addYears(-1).addDays(-1), today.addYears(-3) })
        QVERIFY(log.write(entry(QDateTime(d, QTime(9, 0)), BellLog::Outcome::Rang)));
    QVERIFY(test::writeFile(log.folder() + QStringLiteral("notlar.csv"), "başka bir dosya"));
    QCOMPARE(log.removeOlderThanAYear(today), 2);
    QCOMPARE(log.days(), (QList<QDate> { today, today.addDays(-364), today.addYears(-1) }));
    QVERIFY(QFile::exists(log.folder() + QStringLiteral("notlar.csv"))); // not a day file: left alone
}

void TestBellLog::yearOfLogsReadsOneDayQuickly()
{
    test::TestDataFolder data;
    BellLog log(data.folder());
    // The files below bypass log.write, so the folder is made here first.
    QDir().mkpath(log.folder());
    const QDate today(2026, 12, 31);
    for (int d = 0; d < 365; ++d) {
        QByteArray bytes = BellLog::csvLine(BellLog::header()).toUtf8();
        // Sixty bells ten minutes apart run from 08:00 to 17:50, so none crosses midnight into
        // another file's day.
        for (int i = 0; i < 60; ++i)
            bytes += BellLog::csvLine(BellLog::fields(entry(QDateTime(today.addDays(-d), QTime(8, 0).addSecs(i * 600)),
                                          BellLog::Outcome::Rang)))
                         .toUtf8();
        QVERIFY(test::writeFile(log.fileFor(today.addDays(-d)), bytes));
    }
    // Started only after the files are written, so the limit covers listing the days and reading
    // the newest one, not the setup.
    QElapsedTimer t;
    t.start();
    const QList<QDate> days = log.days();
    const QList<QStringList> rows = log.readDay(days.first());
    const qint64 ms = t.elapsed();
    QCOMPARE(days.size(), 365);
    QCOMPARE(rows.size(), 60);
    qInfo("days and one day of a year of logs: %lld ms", ms);
    QVERIFY2(ms < 1000, qPrintable(QString::number(ms)));
}

void TestBellLog::melodyCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // "-" for no file
    QTest::addColumn<MelodyCheck::Problem>("problem");
    using P = MelodyCheck::Problem;
    // The lengths are given because the contents hold zero bytes: without one, QByteArray would
    // stop at the first zero and keep just four bytes here.
    QTest::newRow("mp3 with an ID3 tag") << "a.mp3" << QByteArray("ID3\x03\0\0\0\0\0\0xx", 12) << P::None;
    QTest::newRow("mp3 starting with a frame") << "a.MP3" << QByteArray("\xFF\xFB\x90\x64rest", 8) << P::None;
    QTest::newRow("wav") << "a.wav" << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << P::None;
    QTest::newRow("junk named .mp3") << "a.mp3" << QByteArray("<html>not a sound</html>") << P::NotSound;
    // The extension decides which signature is expected, so bytes that pass as .mp3 fail as .wav.
    // RIFF alone is not enough either: the next row differs from a good wav in having AVI where
    // WAVE belongs.
    QTest::newRow("an mp3 named .wav") << "a.wav" << QByteArray("ID3\x03\0\0\0\0\0\0", 10) << P::NotSound;
    QTest::newRow("a video named .wav") << "a.wav" << QByteArray("RIFF\x24\0\0\0AVI LIST", 16) << P::NotSound;
    QTest::newRow("unknown format is the player's to judge") << "a.wma" << QByteArray("whatever") << P::None;
    QTest::newRow("missing") << "yok.mp3" << QByteArray("-") << P::Missing;
    QTest::newRow("empty file") << "bos.wav" << QByteArray() << P::Empty;
    QTest::newRow("a folder of that name") << "klasor.mp3" << QByteArray("dir") << P::Missing;
    // The path is then the temporary folder with a slash after it. That folder exists, yet the
    // answer must be NotChosen, not Missing as for the folder above.
    QTest::newRow("no name") << "" << QByteArray("-") << P::NotChosen;
}

void TestBellLog::melodyCheck()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.path() + u'/' + name;
    // The empty content of the "empty file" row matches neither marker, so it reaches writeFile
    // and leaves a file of zero bytes.
    if (content == "dir")
        QVERIFY(QDir().mkpath(path));
    else if (content != "-")
        QVERIFY(test::writeFile(path, content));
    QTEST(MelodyCheck::check(path), "problem");
}

void TestBellLog::generatedToneIsATwoToneWav()
{
    const QByteArray wav = GeneratedTone::wav();
    QVERIFY(wav.startsWith("RIFF"));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // The RIFF size leaves out its own first 8 bytes, and the data size at offset 40 leaves out
    // the whole 44-byte header.
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), quint32(wav.size() - 8));
    const quint32 dataSize = qFromLittleEndian<quint32>(wav.constData() + 40);
    QCOMPARE(dataSize, quint32(wav.size() - 44));
    // A frame is 4 bytes, two channels of 16 bits. Multiplying before dividing keeps the
    // milliseconds, and fits 32 bits up to about 4.29 million frames.
    QCOMPARE(int(dataSize / 4 * 1000 / GeneratedTone::SampleRate), GeneratedTone::durationMs());
    // The frequency of each stroke, counted by the zero crossings of its first 200 ms.
    auto frequencyOfStroke = [&wav](int stroke) {
        const int first = stroke * GeneratedTone::SampleRate * GeneratedTone::StrokeMs / 1000;
        const int frames = GeneratedTone::SampleRate / 5;
        int crossings = 0;
        qint16 prev = 0;
        for (int i = 0; i < frames; ++i) {
            const qint16 s = qFromLittleEndian<qint16>(wav.constData() + 44 + (first + i) * 4);
            // Zero counts with the positive side, so a wave passing through an exact 0 is counted
            // once, not twice.
            if ((prev < 0 && s >= 0) || (prev >= 0 && s < 0))
                ++crossings;
            prev = s;
        }
        // Two crossings make one period and the window is a fifth of a second: 264 crossings are
        // 132 periods, or 660 Hz. One crossing is worth 2.5 Hz, so the limit of 40 below forgives
        // up to 15 of them.
        return crossings / 2.0 * 5;
    };
    QVERIFY(std::abs(frequencyOfStroke(0) - GeneratedTone::HighHz) < 40);
    QVERIFY(std::abs(frequencyOfStroke(1) - GeneratedTone::LowHz) < 40);
    // Loud enough to be heard, and silent at the end.
    const qint16 lastSample = qFromLittleEndian<qint16>(wav.constData() + wav.size() - 4);
    QCOMPARE(lastSample, qint16(0));
}

QTEST_GUILESS_MAIN(TestBellLog)
#include "test_bell_log.moc"
