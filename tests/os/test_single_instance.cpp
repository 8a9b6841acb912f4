/*
 * Starts the same data folder twice and checks what each start is told, on a healthy folder and on
 * mounted ones that are read-only or full. A first start that cannot lock in the folder holds a
 * lock elsewhere, and the second start has to find that one too. The two-user case forks, so that
 * only the child gives up root. The signal case stands apart: it raises signals in this very
 * process and expects them back through the event loop.
 */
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
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vd;

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningIsToldFromCannotLock_data();
    void runningIsToldFromCannotLock();
    void anotherUsersRunningProgramIsNotTakenOver();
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
    // Declared after dir, so it is destroyed before dir removes the tree it is mounted in.
    test::FaultMounts mounts;
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta")) + u'/';
    const QString lockFile = root + QStringLiteral("VenrokDorvanta.lock");
    if (fault.isEmpty()) {
        QVERIFY(QDir().mkpath(root));
    } else {
        if (!mounts.isAvailable())
            QSKIP(qPrintable(mounts.why()));
        QVERIFY(mounts.mountTmpfs(root, 256));
        // Written before the next step turns the mount read-only; afterwards the file could not be
        // made.
        if (fault == QLatin1String("stale"))
            QVERIFY(
                test::writeFile(lockFile, "999999\nVenrokDorvanta\n" + QSysInfo::machineHostName().toUtf8() + '\n'));
        // Both "ro" and "stale" end up read-only; only "full" stays writable with no room left.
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
    // AlreadyRunning, not AcquiredElsewhere, shows that the second start looked at the fallback
    // lock as well.
    QCOMPARE(second.acquire(), SingleInstance::Result::AlreadyRunning);
}

// The program runs as one user; a second start as another user, who may not write in the data folder, sees a
// live process it may not signal (EPERM). That process is running: its lock is not taken over.
void TestSingleInstance::anotherUsersRunningProgramIsNotTakenOver()
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        QSKIP("needs root and the user nobody");
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner only; without this the other user could not
    // even reach the data folder inside.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta")) + u'/';
    QVERIFY(QDir().mkpath(root)); // root's folder, read-only to the other user
    QVERIFY(::chmod(QFile::encodeName(root).constData(), 0755) == 0);
    const QString lockFile = root + QStringLiteral("VenrokDorvanta.lock");
    SingleInstance first(root, lockFile);
    QCOMPARE(first.acquire(), SingleInstance::Result::Acquired);

    // Copied out because getpwnam returns a static buffer that a later lookup may overwrite.
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // Groups go first and the user last: after setuid the child no longer has the right to change
    // its groups.
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        // The result travels as the exit status, with 100 kept for a failed change of user. _exit
        // skips destructors, so the child's copies of first and dir do not clean up what the
        // parent still uses.
        SingleInstance second(root, lockFile);
        ::_exit(int(second.acquire()));
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) != 100, "could not become the other user");
    QCOMPARE(SingleInstance::Result(WEXITSTATUS(status)), SingleInstance::Result::AlreadyRunning);
}

void TestSingleInstance::terminationSignalsReachTheEventLoop()
{
    // Has to exist before the signals are raised, since their default action would end the test
    // program.
    TerminationSignals signals;
    QVERIFY(signals.isActive());
    QSignalSpy spy(&signals, &TerminationSignals::requested);
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    // wait() sees only what arrives after it is called, so a signal already counted by the spy is
    // accepted too.
    QVERIFY(spy.wait(2000) || spy.size() > 0);
    QTRY_COMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), int(SIGTERM));
    QCOMPARE(spy.at(1).at(0).toInt(), int(SIGHUP));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
