// GUNCEL.EXE, the updater: run as its own process against a program that is still running.

#include "update/update_check.h"

#include "test_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vd;
using vd::test::readFile;
using vd::test::writeFile;

namespace {

// Names and contents of every file in a folder.
QMap<QString, QByteArray> snapshot(const QString& dir)
{
    QMap<QString, QByteArray> m;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
        m.insert(name, readFile(dir + u'/' + name));
    return m;
}

QString updaterProgram()
{
    return qEnvironmentVariable("VD_BINARY_DIR") + QStringLiteral("/bin/GUNCEL.EXE");
}

} // namespace

class TestUpdater : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void replacesAfterProgramEnds_data();
    void replacesAfterProgramEnds();
    void malformedInstructionsChangeNothing_data();
    void malformedInstructionsChangeNothing();
};

void TestUpdater::initTestCase()
{
    QVERIFY2(QFileInfo(updaterProgram()).isExecutable(), qPrintable(updaterProgram() + " is built with the program"));
}

void TestUpdater::replacesAfterProgramEnds_data()
{
    QTest::addColumn<bool>("byProcess"); // else by the program's single-instance lock
    QTest::newRow("process id") << true;
    QTest::newRow("single-instance lock") << false;
}

void TestUpdater::replacesAfterProgramEnds()
{
    QFETCH(bool, byProcess);
    QTemporaryDir dir;
    const DataFolder data(dir.path());
    const QString installed = data.path(QStringLiteral("VenrokDorvanta.exe"));
    const QString downloaded = data.path(QStringLiteral("Y_VenrokDorvanta.exe"));
    QByteArray release(256 * 1024, Qt::Uninitialized);
    for (char& c : release)
        c = char(QRandomGenerator::global()->bounded(256));
    QVERIFY(writeFile(installed, "old release"));
    const QFileDevice::Permissions exe = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(installed, exe));
    QVERIFY(writeFile(downloaded, release));
    QVERIFY(writeFile(data.path(QStringLiteral("C.INI")), UpdateCheck::instructions(data)));

    // The program still running: a process of its own, or this test holding the program's lock.
    QProcess program;
    QLockFile lock(data.lockFile());
    QStringList args;
    if (byProcess) {
        program.start(QStringLiteral("sleep"), { QStringLiteral("60") });
        QVERIFY(program.waitForStarted(5000));
        args << QStringLiteral("--pid") << QString::number(program.processId());
    } else {
        QVERIFY(lock.tryLock(0));
    }
    QProcess updater;
    updater.start(updaterProgram(), args << data.path(QStringLiteral("C.INI")));
    QVERIFY(updater.waitForStarted(5000));

    QVERIFY2(!updater.waitForFinished(1500), "waits while the program runs");
    QCOMPARE(readFile(installed), QByteArray("old release"));
    QVERIFY(QFileInfo::exists(downloaded));

    QElapsedTimer ended;
    ended.start();
    if (byProcess) {
        program.kill();
        program.waitForFinished(3000);
    } else {
        lock.unlock();
    }
    QVERIFY(updater.waitForFinished(5000));
    const qint64 lag = ended.elapsed();
    QCOMPARE(updater.exitStatus(), QProcess::NormalExit);
    QVERIFY2(updater.exitCode() == 0, updater.readAllStandardError().constData());
    QVERIFY2(lag < 2000, qPrintable(QString::number(lag)));
    QCOMPARE(readFile(installed), release);
    QVERIFY(!QFileInfo::exists(downloaded));
    QCOMPARE(QFile::permissions(installed) & exe, exe);
    QVERIFY2(!QFileInfo::exists(installed + QStringLiteral(".bak")), "the backup goes once the new one is in place");
}

void TestUpdater::malformedInstructionsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("instructions"); // "-" : no C.INI at all; @ stands for the folder
    QTest::newRow("no C.INI") << QByteArray("-");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("one line") << QByteArray("@Y_VenrokDorvanta.exe\r\n");
    QTest::newRow("line feeds only") << QByteArray("@Y_VenrokDorvanta.exe\n@VenrokDorvanta.exe\n");
    QTest::newRow("last line unended") << QByteArray("@Y_VenrokDorvanta.exe\r\n@VenrokDorvanta.exe");
    QTest::newRow("three lines") << QByteArray("@Y_VenrokDorvanta.exe\r\n@VenrokDorvanta.exe\r\n@Settings.mdb\r\n");
    QTest::newRow("empty first line") << QByteArray("\r\n@VenrokDorvanta.exe\r\n");
    QTest::newRow("same file twice") << QByteArray("@VenrokDorvanta.exe\r\n@VenrokDorvanta.exe\r\n");
    QTest::newRow("relative paths") << QByteArray("Y_VenrokDorvanta.exe\r\nVenrokDorvanta.exe\r\n");
    QTest::newRow("new file missing") << QByteArray("@Yok.exe\r\n@VenrokDorvanta.exe\r\n");
}

void TestUpdater::malformedInstructionsChangeNothing()
{
    QFETCH(QByteArray, instructions);
    QTemporaryDir dir;
    const DataFolder data(dir.path());
    QVERIFY(writeFile(data.path(QStringLiteral("VenrokDorvanta.exe")), "old release"));
    QVERIFY(writeFile(data.path(QStringLiteral("Y_VenrokDorvanta.exe")), "new release"));
    QVERIFY(writeFile(data.path(QStringLiteral("Settings.mdb")), "database"));
    if (instructions != "-")
        QVERIFY(
            writeFile(data.path(QStringLiteral("C.INI")), instructions.replace('@', QFile::encodeName(data.root()))));
    const auto before = snapshot(dir.path());

    QProcess updater;
    updater.start(updaterProgram(), { data.path(QStringLiteral("C.INI")) });
    QVERIFY2(updater.waitForFinished(3000), "gives up at once, without waiting");
    QVERIFY(updater.exitCode() != 0);
    QVERIFY(!updater.readAllStandardError().isEmpty());
    QCOMPARE(snapshot(dir.path()), before);
}

QTEST_GUILESS_MAIN(TestUpdater)
#include "test_updater.moc"
