#include "fault_mounts.h"
#include "os/single_instance.h"
#include "os/termination_signals.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace vd;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningIsToldFromCannotLock_data();
    void runningIsToldFromCannotLock();
    void terminationSignalsReachTheEventLoop();
};

void TestSingleInstance::runningIsToldFromCannotLock_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("words");
    QTest::newRow("writable folder") << ""
                                     << "";
    QTest::newRow("read-only folder") << "ro"
                                      << "klasör salt okunur";
    QTest::newRow("full disk") << "full"
                               << "disk dolu";
    // A crash left a lock; the folder has become read-only since, so it cannot be taken over.
    QTest::newRow("stale lock in a read-only folder") << "stale"
                                                      << "klasör salt okunur";
}

void TestSingleInstance::runningIsToldFromCannotLock()
{
    QFETCH(QString, fault);
    QFETCH(QString, words);
    QTemporaryDir dir;
    test::FaultMounts mounts;
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta")) + u'/';
    const QString lockFile = root + QStringLiteral("VenrokDorvanta.lock");
    if (fault.isEmpty()) {
        QVERIFY(QDir().mkpath(root));
    } else {
        if (!mounts.isAvailable())
            QSKIP(qPrintable(mounts.why()));
        QVERIFY(mounts.mountTmpfs(root, 256));
        if (fault == QLatin1String("stale"))
            QVERIFY(
                test::writeFile(lockFile, "999999\nVenrokDorvanta\n" + QSysInfo::machineHostName().toUtf8() + '\n'));
        QVERIFY(fault == QLatin1String("full") ? mounts.fill(root) : mounts.makeReadOnly(root));
    }

    SingleInstance first(root, lockFile);
    const SingleInstance::Result got = first.acquire();
    if (fault.isEmpty()) {
        QCOMPARE(got, SingleInstance::Result::Acquired);
        QVERIFY(first.problem().isEmpty());
    } else {
        QCOMPARE(got, SingleInstance::Result::AcquiredElsewhere);
        QCOMPARE(first.problem(), words);
        QVERIFY(first.cannotLockMessage().startsWith(QStringLiteral("Kilit dosyası oluşturulamadı: ") + root));
        QVERIFY(QFile::exists(first.fallbackLockFile()));
    }
    // A second start on the same folder, wherever the first holds its lock.
    SingleInstance second(root, lockFile);
    QCOMPARE(second.acquire(), SingleInstance::Result::AlreadyRunning);
}

void TestSingleInstance::terminationSignalsReachTheEventLoop()
{
    TerminationSignals signals;
    QVERIFY(signals.isActive());
    QSignalSpy spy(&signals, &TerminationSignals::requested);
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    QVERIFY(spy.wait(2000) || spy.size() > 0);
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
    QCOMPARE(spy.at(1).at(0).toInt(), int(SIGHUP));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
