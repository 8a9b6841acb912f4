/*
 * Checks the text format in which DayCopy stores a grid of cells, and the question asked before
 * pasting. Grids are saved and loaded and must come back equal, while malformed bytes must be
 * refused by decode and load alike. A well-formed file has a signature line, the row count, the
 * column count, one line per cell and a closing "end", each ended by a line feed. Errors are told
 * apart by their opening words.
 */
#include "export/day_copy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH pass the
// grids. It has to stand outside any namespace.
Q_DECLARE_METATYPE(vd::CellGrid)

namespace {
// One heading row and 20 numbered rows. Most columns are left unset, so empty cells make the round
// trip too.
CellGrid timetableLike()
{
    CellGrid g(21, 10);
    g.setText(0, 0, QStringLiteral("#"));
    g.setText(0, 2, QStringLiteral("Aktif"));
    g.setText(0, 9, QStringLiteral("Çıkış Mesajı"));
    for (int r = 1; r <= 20; ++r) {
        g.setText(r, 0, QString::number(r));
        g.setText(r, 1, QString::number(r));
        g.setText(r, 2, QString::number(r % 2));
        // The hour runs from 07 to 18 and is padded to two digits: row 1 gives 08:30, row 11 gives
        // 18:30, row 12 starts again at 07:30.
        g.setText(r, 3, QStringLiteral("%1:30").arg(7 + r % 12, 2, 10, QChar(u'0')));
    }
    return g;
}

// Builds file content from its lines. join puts line feeds only between them, so the last one is
// added by hand; a file without it counts as cut short.
QByteArray file(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}
} // namespace

class TestDayCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void brokenContent_data();
    void brokenContent();
    void loadReportsMissingAndUnreadable();
    void saveReplacesTheCopy();
    void pasteQuestion_data();
    void pasteQuestion();
};

void TestDayCopy::roundTrip_data()
{
    QTest::addColumn<CellGrid>("grid");
    QTest::newRow("timetable") << timetableLike();
    CellGrid awkward(2, 3);
    // A real line feed inside a cell must not end the cell's line in the file.
    awkward.setText(0, 0, QStringLiteral("iki\nsatır"));
    // Here the text holds a backslash followed by the letter n, which must not come back as a line
    // feed.
    awkward.setText(0, 1, QStringLiteral("ters \\ bölü \\n değil"));
    awkward.setText(0, 2, QStringLiteral("satır başı\r\n"));
    // This cell and the next look like the format's own lines, so the reader has to go by the cell
    // count and not by what a line says.
    awkward.setText(1, 0, QStringLiteral("end"));
    awkward.setText(1, 1, QStringLiteral("rows 5"));
    // The last character lies outside the 16-bit range: two units in a QString, four bytes in
    // UTF-8.
    awkward.setText(1, 2, QStringLiteral("ĞÜŞİÖÇ ğüşıöç 𝄞"));
    QTest::newRow("texts that look like the layout") << awkward;
    // The smallest grid: its cell is an empty line, which still has to be counted.
    QTest::newRow("one empty cell") << CellGrid(1, 1);
}

void TestDayCopy::roundTrip()
{
    QFETCH(CellGrid, grid);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CPY.VS"));
    QString error;
    QVERIFY2(DayCopy::save(path, grid, &error), qPrintable(error));
    const std::optional<CellGrid> back = DayCopy::load(path, &error);
    QVERIFY2(back, qPrintable(error));
    // The sizes are compared first because a mismatch there prints both numbers, while the
    // comparison of whole grids only says that they differ.
    QCOMPARE(back->rowCount(), grid.rowCount());
    QCOMPARE(back->columnCount(), grid.columnCount());
    QVERIFY(*back == grid);
}

void TestDayCopy::brokenContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString sig = QString::fromLatin1(DayCopy::Signature);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another file") << file({ QStringLiteral("[GENEL]"), QStringLiteral("a=b") });
    QTest::newRow("other version") << file(
        { QStringLiteral("VenrokDorvanta CPY.VS 2"), "rows 1", "columns 1", "x", "end" });
    // Two rows of two columns need four cells, and only three lines stand before "end".
    QTest::newRow("too few cells") << file({ sig, "rows 2", "columns 2", "a", "b", "c", "end" });
    QTest::newRow("too many cells") << file({ sig, "rows 1", "columns 2", "a", "b", "c", "end" });
    QTest::newRow("no end") << file({ sig, "rows 1", "columns 1", "a" });
    // Only the final line feed is missing, so the loss of a single byte is enough for refusal.
    QTest::newRow("cut short") << file({ sig, "rows 1", "columns 1", "a", "end" }).chopped(1);
    QTest::newRow("zero rows") << file({ sig, "rows 0", "columns 1", "end" });
    // QString::toInt would accept "+1", so a count needs a stricter check than a plain conversion.
    QTest::newRow("count with sign") << file({ sig, "rows +1", "columns 1", "a", "end" });
    QTest::newRow("unknown escape") << file({ sig, "rows 1", "columns 1", "a\\tb", "end" });
    QTest::newRow("lone backslash") << file({ sig, "rows 1", "columns 1", "a\\", "end" });
    // Every line now ends in a carriage return and a line feed, and such a file is refused rather
    // than adapted.
    QTest::newRow("windows line ends")
        << QByteArray(file({ sig, "rows 1", "columns 1", "a", "end" })).replace("\n", "\r\n");
    // 0xC7 opens a two-byte UTF-8 sequence, but 0xFD cannot continue it. The layout around the
    // cell is correct, so the encoding alone causes the refusal.
    QTest::newRow("not UTF-8") << (file({ sig, "rows 1", "columns 1" }) + QByteArray("\xC7\xFD\n") + "end\n");
}

void TestDayCopy::brokenContent()
{
    QFETCH(QByteArray, bytes);
    // decode gets the bytes directly; load below gets them from disk and must also name the path
    // in its message.
    QVERIFY(!DayCopy::decode(bytes));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CPY.VS"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QString error;
    QVERIFY(!DayCopy::load(path, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Kopya dosyası bozuk")), qPrintable(error));
    QVERIFY(error.contains(path));
}

void TestDayCopy::loadReportsMissingAndUnreadable()
{
    QTemporaryDir dir;
    QString error;
    QVERIFY(!DayCopy::load(dir.filePath(QStringLiteral("CPY.VS")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("Kopya dosyası bulunamadı")), qPrintable(error));

    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    error.clear();
    QVERIFY(!DayCopy::load(folder, &error));
    // A folder may fail to open or may open and yield no content, so both wordings are accepted.
    QVERIFY2(error.startsWith(QStringLiteral("Kopya dosyası okunamadı"))
            || error.startsWith(QStringLiteral("Kopya dosyası bozuk")),
        qPrintable(error));
}

void TestDayCopy::saveReplacesTheCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CPY.VS"));
    QString error;
    // The two grids differ in shape, 1 x 2 and 3 x 1, so anything left of the first copy would
    // show in the second.
    CellGrid first(1, 2);
    first.setText(0, 0, QStringLiteral("birinci"));
    CellGrid second(3, 1);
    second.setText(2, 0, QStringLiteral("ikinci"));
    QVERIFY(DayCopy::save(path, first, &error));
    QVERIFY(DayCopy::save(path, second, &error));
    const auto back = DayCopy::load(path, &error);
    QVERIFY(back);
    QVERIFY(*back == second);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("CPY.VS") });

    // A copy that cannot be written leaves the old one in place.
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("blocked"))));
    error.clear();
    // A directory already has the target's name, so no file can be put there.
    QVERIFY(!DayCopy::save(dir.filePath(QStringLiteral("blocked")), first, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Kopya dosyası yazılamadı")), qPrintable(error));
}

// The day name is the part of the message before its first blank, and the target goes into the
// question unchanged. With no blank, or with one at the very start, the name is empty and the
// question begins with a blank.
void TestDayCopy::pasteQuestion_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("question");
    QTest::newRow("Monday onto Tuesday")
        << QStringLiteral("Pazartesi Günü Kopyalandı ..") << QStringLiteral("SALI")
        << QStringLiteral("Pazartesi Gününe ait Zil Proğramını SALI Gününe Yapıştırmak İstediğinizden Eminmisiniz ?");
    // The message comes from copyMessage itself, so a change to its wording that moves the day
    // name away from the front fails here.
    QTest::newRow("day as displayed, target by table")
        << DayCopy::copyMessage(QStringLiteral("Çarşamba")) << QStringLiteral("CARSAMBA")
        << QStringLiteral(
               "Çarşamba Gününe ait Zil Proğramını CARSAMBA Gününe Yapıştırmak İstediğinizden Eminmisiniz ?");
    QTest::newRow("no blank: empty name")
        << QStringLiteral("Pazartesi") << QStringLiteral("CUMA")
        << QStringLiteral(" Gününe ait Zil Proğramını CUMA Gününe Yapıştırmak İstediğinizden Eminmisiniz ?");
    QTest::newRow("leading blank: empty name")
        << QStringLiteral(" Cuma Günü") << QStringLiteral("PAZAR")
        << QStringLiteral(" Gününe ait Zil Proğramını PAZAR Gününe Yapıştırmak İstediğinizden Eminmisiniz ?");
}

void TestDayCopy::pasteQuestion()
{
    QFETCH(QString, message);
    QFETCH(QString, target);
    QFETCH(QString, question);
    QCOMPARE(DayCopy::pasteQuestion(message, target), question);
}

QTEST_GUILESS_MAIN(TestDayCopy)
#include "test_day_copy.moc"
