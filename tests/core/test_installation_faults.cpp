/*
 * Runs InstallationSettings against a real ini file: defaults are written first, then single
 * values are changed and read back. What is on disk and what the object answers must agree, after
 * a successful write, after one refused by a full disk, and during a fast run of changes. The full
 * disk is a filled tmpfs, and that test is skipped where mounting is not possible.
 */
#include "core/installation_settings.h"
#include "fault_mounts.h"
#include "test_data.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace vd;

// VenrokDorvanta.ini is replaced as a whole, readable by its owner only, and never left short.
class TestInstallationFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesAreWrittenWholeForTheOwner();
    void fullDiskLeavesTheOldFile();
    void quickChangesAreReadBack();
};

void TestInstallationFaults::valuesAreWrittenWholeForTheOwner()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VenrokDorvanta.ini"));
    QVERIFY(InstallationSettings::writeDefaults(file));
    InstallationSettings ini(file);
    // The value holds a semicolon, an equals sign, quotes and a non-ASCII letter, which an ini
    // file can only give back unchanged if they are escaped or quoted properly.
    QVERIFY(ini.setValue(QStringLiteral("Update/Password"), QStringLiteral("gizli; = \"tırnak\"")));
    QCOMPARE(ini.value(QStringLiteral("Update/Password")), QStringLiteral("gizli; = \"tırnak\""));
    // A default that was not touched must survive the rewriting of the file for another key.
    QCOMPARE(ini.shutdownCommand(), QStringLiteral("systemctl poweroff"));
    // The mask keeps just the group and other read bits, and none of them may be set, as the file
    // holds a password.
    QCOMPARE(
        QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("VenrokDorvanta.ini") });
}

void TestInstallationFaults::fullDiskLeavesTheOldFile()
{
    QTemporaryDir dir;
    // Declared after dir and so destroyed before it: the mount is gone when the directory is
    // removed.
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QVERIFY(mounts.mountTmpfs(root, 256));
    const QString file = root + QStringLiteral("/VenrokDorvanta.ini");
    QVERIFY(InstallationSettings::writeDefaults(file));
    InstallationSettings ini(file);
    QVERIFY(ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("guncelleme.example.org")));
    // Taken from disk after the last good write, so the later comparison covers every byte and not
    // just the one key.
    const QByteArray old = test::readFile(file);
    QVERIFY(mounts.fill(root));
    QString reason;
    QVERIFY(!ini.setValue(QStringLiteral("Update/Host"), QStringLiteral("baska.example.org"), &reason));
    QVERIFY2(reason.startsWith(QStringLiteral("disk dolu")), qPrintable(reason));
    QCOMPARE(test::readFile(file), old);
    // The object must answer with the value still on disk, not with the refused one kept in
    // memory.
    QCOMPARE(ini.value(QStringLiteral("Update/Host")), QStringLiteral("guncelleme.example.org"));
}

void TestInstallationFaults::quickChangesAreReadBack()
{
    // Values of the same length written one right after the other, as a box ticked and unticked: every reader
    // in the process sees the last one, however close in time the writes are.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("VenrokDorvanta.ini"));
    QVERIFY(InstallationSettings::writeDefaults(file));
    InstallationSettings ini(file);
    for (int i = 0; i < 200; ++i) {
        // Even rounds write true and odd rounds false, so each write changes the value and a stale
        // answer is wrong at once.
        const bool on = i % 2 == 0;
        ini.setAmplifierAutomatic(on);
        // A new object and the long-lived one are both asked. A cache that judged the file by size
        // and modification time could still return the previous round's value here.
        QVERIFY2(InstallationSettings(file).amplifierAutomatic() == on, qPrintable(QString::number(i)));
        QCOMPARE(ini.amplifierAutomatic(), on);
    }
}

QTEST_GUILESS_MAIN(TestInstallationFaults)
#include "test_installation_faults.moc"
