/*
 * Checks XlsWriter from two sides: the bytes of workbookStream() are cut into BIFF records and
 * examined directly, and files written by save() are read back by xlrd and compared cell by cell.
 * records() gives the stream tests the type, data and position of each record, from which they
 * check sizes, counts and the link from the workbook globals to the sheet. The stream starts
 * straight with a record, while the saved file wraps it in an OLE2 container. The last test saves
 * over an older file and then onto a target that cannot be replaced.
 */
#include "export/xls_writer.h"
#include "xls_read_back.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vd;
using namespace vd::test;

namespace {
// The offset is that of the record's 4-byte header, not of its data, because BOUNDSHEET refers to
// a sheet by the place where its BOF header starts. Type 0xFFFF is no real record but the mark
// records() sets for a broken end.
struct Record {
    quint16 type;
    QByteArray data;
    qsizetype offset;
};

// A record is a 2-byte type and a 2-byte data size, both little-endian, followed by the data. With
// 6 bytes of data at offset 0, the next record starts at 4 + 6 = 10.
QList<Record> records(const QByteArray& stream)
{
    QList<Record> out;
    qsizetype at = 0;
    while (at + 4 <= stream.size()) {
        const quint16 type = qFromLittleEndian<quint16>(stream.constData() + at);
        const quint16 size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        out << Record { type, stream.mid(at + 4, size), at };
        at += 4 + size;
    }
    // The walk ends exactly at the stream's size only if the last record is whole. One to three
    // stray bytes leave it short of the end, and a size that reaches past the end carries it
    // beyond; both add the mark.
    if (at != stream.size())
        out << Record { 0xFFFF, {}, at }; // a cut record
    return out;
}
} // namespace

class TestXlsWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readBackByXlrd();
    void longStringsContinueAcrossRecords();
    void streamHasTheRecordsExcelExpects();
    void saveReplacesAndReportsFailure();
};

void TestXlsWriter::readBackByXlrd()
{
    QTemporaryDir dir;
    XlsWriter w;
    w.setSheetName(QStringLiteral("Çarşamba"));
    w.setCell(0, 0, QStringLiteral("#"), XlsWriter::Style::Header);
    w.setCell(0, 1, QStringLiteral("Öğretmen Mesajı"), XlsWriter::Style::Header);
    w.setCell(0, 2, QStringLiteral("Aktif"), XlsWriter::Style::Header);
    // The argument's type decides the cell's type: this 1 must come back as a number, the true
    // below as a boolean, although xlrd reports the value 1 for both.
    w.setCell(1, 0, 1, XlsWriter::Style::Centred);
    w.setCell(1, 1, QStringLiteral("İyi dersler, ğüşıöç ĞÜŞİÖÇ"));
    w.setCell(1, 2, true, XlsWriter::Style::Centred);
    w.setCell(2, 0, 2.5);
    w.setCell(2, 1, QString()); // blank
    w.setCell(2, 2, false);
    w.setCell(3, 1, QStringLiteral("İyi dersler, ğüşıöç ĞÜŞİÖÇ")); // the same string twice
    w.setColumnWidth(1, 76);
    const QString file = dir.filePath(QStringLiteral("Excel.XLS"));
    QString error;
    QVERIFY2(w.save(file, &error), qPrintable(error));

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(8), QByteArray::fromHex("D0CF11E0A1B11AE1")); // OLE2 signature

    const QJsonObject book = readWorkbook(file, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // xlrd writes BIFF8 as 80. Code page 1200 is UTF-16, which the Turkish letters outside Latin-1
    // need.
    QCOMPARE(book["biff"].toInt(), 80);
    QCOMPARE(book["codepage"].toInt(), 1200);
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    QCOMPARE(sheet["name"].toString(), QStringLiteral("Çarşamba"));
    // The counts are the highest index used plus one: row 3 gives 4 and column 2 gives 3.
    QCOMPARE(sheet["rows"].toInt(), 4);
    QCOMPARE(sheet["cols"].toInt(), 3);

    QCOMPARE(cellOf(sheet, 0, 1)["value"].toString(), QStringLiteral("Öğretmen Mesajı"));
    QVERIFY(cellOf(sheet, 0, 1)["bold"].toBool());
    QCOMPARE(cellOf(sheet, 0, 1)["align"].toInt(), 2); // centred
    QCOMPARE(cellOf(sheet, 1, 0)["type"].toInt(), int(XlNumber));
    QCOMPARE(cellOf(sheet, 1, 0)["value"].toDouble(), 1.0);
    QVERIFY(!cellOf(sheet, 1, 0)["bold"].toBool());
    QCOMPARE(cellOf(sheet, 2, 0)["value"].toDouble(), 2.5);
    QCOMPARE(cellOf(sheet, 1, 1)["type"].toInt(), int(XlText));
    QCOMPARE(cellOf(sheet, 1, 1)["value"].toString(), QStringLiteral("İyi dersler, ğüşıöç ĞÜŞİÖÇ"));
    QCOMPARE(cellOf(sheet, 3, 1)["value"].toString(), QStringLiteral("İyi dersler, ğüşıöç ĞÜŞİÖÇ"));
    QCOMPARE(cellOf(sheet, 1, 1)["align"].toInt(), 0); // general
    // A cell set to an empty string must not turn into a text cell of length zero.
    QCOMPARE(cellOf(sheet, 2, 1)["type"].toInt(), int(XlEmpty));
    QCOMPARE(cellOf(sheet, 1, 2)["type"].toInt(), int(XlBoolean));
    QCOMPARE(cellOf(sheet, 1, 2)["value"].toInt(), 1);
    QCOMPARE(cellOf(sheet, 2, 2)["value"].toInt(), 0);
}

void TestXlsWriter::longStringsContinueAcrossRecords()
{
    // More text than one record holds, and one string longer than a record: the shared string
    // table must continue in CONTINUE records without losing or garbling a character.
    QTemporaryDir dir;
    XlsWriter w;
    QStringList expected;
    for (int r = 0; r < 300; ++r) {
        // Rows 0, 1 and 2 hold one, two and three copies of the text, and so on in turn, so record
        // ends fall at different places within the strings. Letters such as ğ do not fit in
        // Latin-1 and force two bytes per character.
        const QString s = QStringLiteral("Satır %1 — öğrenci mesajı ğĞşŞıİ").arg(r).repeated(1 + r % 3);
        expected << s;
        w.setCell(r, 0, s);
    }
    // The letters run through the alphabet, with an extra "ş" at every seventh index: 9000 + 1286
    // = 10286 characters. At two bytes each that is 20572 bytes, which needs at least three
    // records for this string alone.
    QString huge;
    for (int i = 0; i < 9000; ++i)
        huge += QChar(u'a' + i % 26) + (i % 7 == 0 ? QStringLiteral("ş") : QString());
    w.setCell(300, 0, huge);
    expected << huge;

    const QByteArray stream = w.workbookStream();
    int continues = 0;
    for (const Record& rec : records(stream)) {
        // 8224 bytes is the most data a BIFF8 record may carry. 0x003C is CONTINUE, and three
        // pieces of the long string mean at least two of them.
        QVERIFY(rec.data.size() <= 8224);
        continues += rec.type == 0x003C;
    }
    QVERIFY(continues >= 2);

    const QString file = dir.filePath(QStringLiteral("long.xls"));
    QString error;
    QVERIFY2(w.save(file, &error), qPrintable(error));
    const QJsonObject sheet = readWorkbook(file, &error)["sheets"].toArray()[0].toObject();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sheet["rows"].toInt(), expected.size());
    for (int r = 0; r < expected.size(); ++r)
        QCOMPARE(cellOf(sheet, r, 0)["value"].toString(), expected[r]);
}

void TestXlsWriter::streamHasTheRecordsExcelExpects()
{
    XlsWriter w;
    w.setSheetName(QStringLiteral("Pazar"));
    // Only two opposite corners are set, so the sheet's extent has to come from the farthest cell
    // and not from the number of cells.
    w.setCell(0, 0, QStringLiteral("#"));
    w.setCell(20, 9, 7);
    const QByteArray stream = w.workbookStream();
    const QList<Record> recs = records(stream);
    QVERIFY(!recs.isEmpty());
    // 0x0809 is BOF. Its data starts with the BIFF version, followed by the kind of substream:
    // 0x0005 for the globals, 0x0010 for a worksheet.
    QCOMPARE(recs.first().type, quint16(0x0809));
    QCOMPARE(qFromLittleEndian<quint16>(recs.first().data.constData()), quint16(0x0600)); // BIFF8
    QCOMPARE(qFromLittleEndian<quint16>(recs.first().data.constData() + 2), quint16(0x0005)); // globals

    QHash<quint16, int> seen;
    qsizetype sheetOffset = -1;
    // Stays negative until the first EOF (0x000A). Up to there records are counted in seen, so the
    // counts below cover the globals and leave out the sheet's own records.
    int globalsEnd = -1;
    for (int i = 0; i < recs.size(); ++i) {
        QVERIFY2(recs[i].type != 0xFFFF, "cut record");
        if (globalsEnd < 0) {
            ++seen[recs[i].type];
            if (recs[i].type == 0x0042) // CODEPAGE
                QCOMPARE(qFromLittleEndian<quint16>(recs[i].data.constData()), quint16(1200));
            // The first four bytes of BOUNDSHEET are the stream offset of the sheet's BOF.
            if (recs[i].type == 0x0085) // BOUNDSHEET
                sheetOffset = qFromLittleEndian<quint32>(recs[i].data.constData());
            if (recs[i].type == 0x000A)
                globalsEnd = i;
        }
    }
    QCOMPARE(seen.value(0x003D), 1); // WINDOW1
    // BIFF leaves out font index 4, so the fifth FONT record is addressed as font 5.
    QVERIFY(seen.value(0x0031) >= 5); // FONT 0..3 and 5
    QVERIFY(seen.value(0x00E0) >= 16); // 15 style XFs + cell XFs
    QVERIFY(seen.value(0x0293) >= 1); // STYLE
    QCOMPARE(seen.value(0x0085), 1);
    QCOMPARE(seen.value(0x00FC), 1); // SST
    QCOMPARE(seen.value(0x00FF), 1); // EXTSST

    // BOUNDSHEET points at the worksheet's BOF, right after the globals' EOF.
    QVERIFY(globalsEnd > 0);
    QCOMPARE(sheetOffset, recs[globalsEnd + 1].offset);
    QCOMPARE(recs[globalsEnd + 1].type, quint16(0x0809));
    QCOMPARE(qFromLittleEndian<quint16>(recs[globalsEnd + 1].data.constData() + 2), quint16(0x0010));
    QCOMPARE(recs.last().type, quint16(0x000A));

    QSet<quint16> sheetTypes;
    for (int i = globalsEnd + 1; i < recs.size(); ++i) {
        sheetTypes << recs[i].type;
        // The data holds first row, last row + 1, first column and last column + 1. The rows take
        // four bytes each and the columns two, which puts the two ends at bytes 4 and 10. The
        // corner cell (20, 9) gives 21 and 10.
        if (recs[i].type == 0x0200) { // DIMENSIONS: rows 0..21, columns 0..10 (last + 1)
            QCOMPARE(qFromLittleEndian<quint32>(recs[i].data.constData() + 4), quint32(21));
            QCOMPARE(qFromLittleEndian<quint16>(recs[i].data.constData() + 10), quint16(10));
        }
    }
    QVERIFY(sheetTypes.contains(0x0200));
    QVERIFY(sheetTypes.contains(0x023E)); // WINDOW2
    // The "#" cell refers to the shared string table through LABELSST; the 7 is stored in place as
    // a NUMBER.
    QVERIFY(sheetTypes.contains(0x00FD)); // LABELSST
    QVERIFY(sheetTypes.contains(0x0203)); // NUMBER
}

void TestXlsWriter::saveReplacesAndReportsFailure()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Excel.XLS"));
    QString error;
    XlsWriter first;
    first.setCell(0, 0, QStringLiteral("birinci"));
    QVERIFY(first.save(file, &error));
    XlsWriter second;
    second.setCell(0, 0, QStringLiteral("ikinci"));
    QVERIFY(second.save(file, &error));
    const QJsonObject sheet = readWorkbook(file, &error)["sheets"].toArray()[0].toObject();
    QCOMPARE(cellOf(sheet, 0, 0)["value"].toString(), QStringLiteral("ikinci"));
    // A temporary file left beside the target by either save would appear in this list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Excel.XLS") }); // no leftovers

    // A target that cannot be replaced (a folder of that name; root ignores permission bits).
    const QString blocked = dir.filePath(QStringLiteral("Blocked.XLS"));
    QVERIFY(QDir().mkdir(blocked));
    // With a file inside, the folder cannot be removed as an empty one could, and the file shows
    // below that the failed save left the contents alone.
    QFile(blocked + QStringLiteral("/inside")).open(QIODevice::WriteOnly);
    // Emptied so that the text checked next can only come from the failing save.
    error.clear();
    QVERIFY(!second.save(blocked, &error));
    QVERIFY(error.startsWith(QStringLiteral("Excel dosyası yazılamadı")));
    QVERIFY(QFileInfo(blocked).isDir());
    QVERIFY(QFileInfo::exists(blocked + QStringLiteral("/inside")));
}

QTEST_GUILESS_MAIN(TestXlsWriter)
#include "test_xls_writer.moc"
