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
#include <sys/stat.h>
#include <unistd.h>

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

constexpr int NotReplaced = 5; // GUNCEL.EXE's exit code when the old file stays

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
    void oldProgramStaysWhenTheNewCannotGoIn();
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
    QTest::addColumn<bool>("programElsewhere"); // the program in a folder of its own, as an installed one is
    QTest::newRow("process id") << true << false;
    QTest::newRow("single-instance lock") << false << false;
    QTest::newRow("program outside the data folder") << true << true;
}

void TestUpdater::replacesAfterProgramEnds()
{
    QFETCH(bool, byProcess);
    QFETCH(bool, programElsewhere);
    QTemporaryDir dir;
    const DataFolder data(dir.filePath(QStringLiteral("veri")));
    QVERIFY(QDir().mkpath(data.root()));
    const QString programDir = programElsewhere ? dir.filePath(QStringLiteral("program klasörü")) : data.root();
    QVERIFY(QDir().mkpath(programDir));
    const QString installed = programDir + QStringLiteral("/VenrokDorvanta");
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
    QVERIFY(writeFile(data.path(QStringLiteral("C.INI")), UpdateCheck::instructions(data, installed)));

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
    QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden).size(), programElsewhere ? 1 : 2); // + C.INI
}

// The program's folder lets the new release be written but not be renamed over the old program (a folder with
// the sticky bit, the program owned by root, the updater run as an ordinary user), or not be written at all
// (a read-only folder, when the test itself is not root). Either way the old program stays as it was.
void TestUpdater::oldProgramStaysWhenTheNewCannotGoIn()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(
        dir.path(), QFile::permissions(dir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther));
    const DataFolder data(dir.filePath(QStringLiteral("veri")));
    const QString programDir = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(data.root()) && QDir().mkpath(programDir));
    const QString installed = programDir + QStringLiteral("/VenrokDorvanta");
    const QString downloaded = data.path(QStringLiteral("Y_VenrokDorvanta.exe"));
    QVERIFY(writeFile(installed, "old release"));
    QVERIFY(writeFile(downloaded, "new release"));
    QVERIFY(writeFile(data.path(QStringLiteral("C.INI")), UpdateCheck::instructions(data, installed)));
    const QFileDevice::Permissions exe = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(installed, exe));
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;

    QString program = updaterProgram();
    QStringList args { data.path(QStringLiteral("C.INI")) };
    const bool root = ::geteuid() == 0;
    if (root) {
        // Everyone may write in both folders; only the owner of a file may rename over it in the program's.
        QVERIFY(::chmod(QFile::encodeName(programDir).constData(), 01777) == 0);
        QVERIFY(QFile::setPermissions(data.root(), all));
        for (const QString& f : { downloaded, data.path(QStringLiteral("C.INI")) })
            QVERIFY(QFile::setPermissions(f, QFile::permissions(f) | QFileDevice::ReadOther | QFileDevice::WriteOther));
        args = QStringList {
            QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), program
        } + args;
        program = QStringLiteral("setpriv");
    } else {
        QVERIFY(QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QProcess updater;
    updater.start(program, args);
    QVERIFY(updater.waitForFinished(10000));
    QFile::setPermissions(programDir, all); // so the temporary folder can go
    const QString err = QString::fromUtf8(updater.readAllStandardError());
    QCOMPARE(updater.exitCode(), NotReplaced);
    QVERIFY2(err.contains(QStringLiteral("VenrokDorvanta")), qPrintable(err));
    QCOMPARE(readFile(installed), QByteArray("old release"));
    QCOMPARE(QFile::permissions(installed) & exe, exe);
    QCOMPARE(QDir(programDir).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("VenrokDorvanta") });
    QVERIFY2(QFileInfo::exists(downloaded), "the download stays for another try");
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
