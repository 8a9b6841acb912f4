/*
 * Puts XlsWriter::save() and DayCopy::save() through the same steps, once for each pairing of
 * writer and fault. A first save to a small tmpfs succeeds and its bytes are kept; then the mount
 * is filled or made read-only, and a save of changed content must fail. The test ends by checking
 * the message and comparing the file with the kept bytes.
 */
#include "export/day_copy.h"
#include "export/xls_writer.h"
#include "fault_mounts.h"
#include "test_data.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// "Excell'e Gönder" and "Kopyala" on a full disk and in a read-only folder: a failed write is told as one,
// and the file of the last export or copy stays whole.
class TestExportFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
};

void TestExportFaults::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");
    for (const char* kind : { "xls", "copy" }) {
        QTest::addRow("%s, full disk", kind) << kind << "full"
                                             << "disk dolu";
        QTest::addRow("%s, read-only folder", kind) << kind << "ro"
                                                    << "klasör salt okunur";
    }
}

void TestExportFaults::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before the temporary folder that holds the mount
    // point.
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QVERIFY(mounts.mountTmpfs(root, 512));
    const bool xls = kind == QLatin1String("xls");
    const QString file = root + (xls ? QStringLiteral("/Excel.XLS") : QStringLiteral("/CPY.VS"));

    // Each text names its cell, such as "3.4" for row 3, column 4, and the workbook gets the same
    // texts as the grid.
    CellGrid grid(21, 10);
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 10; ++c)
            grid.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    XlsWriter book;
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 10; ++c)
            book.setCell(r, c, grid.text(r, c));
    QString error;
    QVERIFY(xls ? book.save(file, &error) : DayCopy::save(file, grid, &error));
    const QByteArray old = test::readFile(file);
    QVERIFY(!old.isEmpty());

    QVERIFY(fault == QLatin1String("full") ? mounts.fill(root) : mounts.makeReadOnly(root));
    // Cell (1, 2) turns from "1.2" into "yeni", so a save that got through in spite of the fault
    // would change the file and show in the last comparison.
    grid.setText(1, 2, QStringLiteral("yeni"));
    book.setCell(1, 2, QStringLiteral("yeni"));
    QVERIFY(!(xls ? book.save(file, &error) : DayCopy::save(file, grid, &error)));
    QVERIFY2(error.contains(file) && error.contains(QStringLiteral("Neden: ") + words), qPrintable(error));
    QVERIFY2(
        error.startsWith(xls ? QStringLiteral("Excel dosyası yazılamadı") : QStringLiteral("Kopya dosyası yazılamadı")),
        qPrintable(error));
    QCOMPARE(test::readFile(file), old);
}

QTEST_GUILESS_MAIN(TestExportFaults)
#include "test_export_faults.moc"
