/*
 * Checks that writeFileAtomically leaves either the complete new content or the untouched old
 * file. The success case runs in an ordinary temporary directory. The failure cases run on a small
 * tmpfs that already holds an old file and is then filled or made read-only, and they are skipped
 * where such mounts cannot be had. Both list the directory afterwards, so a temporary file left
 * behind fails the test as well.
 */
#include "core/atomic_file.h"
#include "core/write_problem.h"
#include "fault_mounts.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// Files the program writes (the spreadsheet, the day copy, the ini) on a full disk and in a read-only folder.
class TestAtomicFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replacesTheWholeFile();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
};

void TestAtomicFile::replacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Excel.XLS"));
    // The old content is far longer than the new one, so a write over it without truncation would
    // leave a tail of 'a' and fail the comparison.
    QVERIFY(test::writeFile(file, QByteArray(50000, 'a')));
    QString reason;
    QVERIFY(writeFileAtomically(file, "kısa", &reason, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(test::readFile(file), QByteArray("kısa"));
    // Qt reports the current user's rights beside the owner's, so the two flags asked for come
    // back as four.
    QCOMPARE(QFile::permissions(file),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Excel.XLS") });
    QCOMPARE(probeWriteProblem(file), WriteProblem::None);
}

void TestAtomicFile::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("words");
    QTest::addColumn<int>("problem");
    // A small file fits the write buffer: the failure only shows at the flush, which Qt's own commit misses.
    QTest::newRow("full disk, small file") << "full" << 3000 << "disk dolu" << int(WriteProblem::DiskFull);
    QTest::newRow("full disk, large file") << "full" << 200000 << "disk dolu" << int(WriteProblem::DiskFull);
    QTest::newRow("read-only folder") << "ro" << 3000 << "klasör salt okunur" << int(WriteProblem::ReadOnlyFolder);
}

void TestAtomicFile::failedWriteLeavesTheOldFile()
{
    QFETCH(QString, fault);
    QFETCH(int, bytes);
    QFETCH(QString, words);
    QFETCH(int, problem);
    QTemporaryDir dir;
    test::FaultMounts mounts; // unmounted before the directory goes
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString mount = dir.filePath(QStringLiteral("disk"));
    QVERIFY(mounts.mountTmpfs(mount, 256));
    const QString file = mount + QStringLiteral("/Excel.XLS");
    const QByteArray old(10000, 'o');
    // The old file has to be written before the fault is set up, since neither a full nor a
    // read-only mount would take it afterwards.
    QVERIFY(test::writeFile(file, old));
    if (fault == QLatin1String("full"))
        QVERIFY(mounts.fill(mount));
    else
        QVERIFY(mounts.makeReadOnly(mount));
    // The probe runs with the fault already in place and must name the same problem the write
    // below runs into.
    QCOMPARE(int(probeWriteProblem(file)), problem);

    QString reason;
    QVERIFY(!writeFileAtomically(file, QByteArray(bytes, 'n'), &reason));
    QVERIFY2(reason.startsWith(words), qPrintable(reason));
    QCOMPARE(test::readFile(file), old);
    // Hidden files are listed too, so that a leftover with a dot name is noticed. The filler is
    // taken out of the list; where there is none, removeAll changes nothing.
    QStringList left = QDir(mount).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral(".vd-filler"));
    QCOMPARE(left, QStringList { QStringLiteral("Excel.XLS") });
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
