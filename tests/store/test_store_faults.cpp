/*
 * These tests put the store through real faults: a full, read-only or locked data file, damaged
 * bytes, missing columns, and a process killed in mid-edit. Most tests build a data folder of
 * their own, cause one fault, call the store class under test, and then look at the file through a
 * fresh connection, so they judge what reached the disk and not what a model holds in memory. The
 * kill test needs a second process, so the program starts itself again with a flag that main()
 * turns into an endless edit loop. The mount tests skip where mounts cannot be made.
 */
#include "fault_mounts.h"
#include "store/daily_backup.h"
#include "store/database.h"
#include "store/record_source.h"
#include "store/settings_model.h"
#include "store/store_health.h"
#include "test_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>

using namespace vd;

namespace {

// Gives the first column of the first row, read over a connection of its own, so it sees committed
// data only. A failed query or an empty result gives an invalid QVariant, which turns into 0 or an
// empty string and fails the caller's comparison.
QVariant valueIn(const QString& file, const QString& sql)
{
    Database db(file);
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// Runs one statement over a fresh connection and tells only whether it ran, not how many rows it
// changed.
bool execIn(const QString& file, const QString& sql)
{
    Database db(file);
    QSqlQuery q(db.connection());
    return q.exec(sql);
}

// Child mode of this test program: edits the settings record and a day table as fast as it can and prints
// the number of every edit once it is committed, until it is killed.
int editUntilKilled(const QString& file)
{
    Database db(file);
    SettingsModel settings;
    // Exit code 2 means the set-up failed and 3 that an edit failed. The parent sees either as a
    // child that is no longer running.
    if (!settings.load(db))
        return 2;
    RecordSource day(db);
    if (!day.setTable(QStringLiteral("PAZARTESI")) || !day.refresh())
        return 2;
    // Both fields get the same n, so the parent can compare each of them with the last number
    // printed. The name is stored first: a kill between the two stores leaves the name at n and
    // the message at n - 1.
    for (int n = 1;; ++n) {
        settings.setText(QStringLiteral("KURUMADI"), QString::number(n));
        if (!settings.store())
            return 3;
        // The parent reads the message back from the row with ID 1, so each edit has to land on
        // that same row.
        day.moveFirst();
        day.setValue(QStringLiteral("OGRENCI_MESAJ"), QString::number(n));
        if (!day.update())
            return 3;
        // Printed only after both stores succeeded: a number on the pipe is a promise that the
        // file already holds it. Printing earlier would make the parent expect edits that were
        // never committed.
        std::printf("%d\n", n);
        // Standard output to a pipe is block buffered. Without the flush the parent would see
        // nothing for a long time, and the kill would throw the buffered numbers away.
        std::fflush(stdout);
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestStoreFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedStoreIsToldOnceAndRetried_data();
    void failedStoreIsToldOnceAndRetried();
    void damagedFileIsToldApart_data();
    void damagedFileIsToldApart();
    void installGivesAMissingFieldItsInitialValue();
    void dailyBackupIsAConsistentCopyAndKeepsFourteen();
    void backupOnAFullDiskLeavesNoHalfCopy();
    void restoreKeepsTheDamagedFile();
    void killDuringEditsLosesNoCommittedChange();
};

// "tries" is the number of failing stores in each round, and "words" is the reason the user has to
// read in the alert, the band and the exit note.
void TestStoreFaults::failedStoreIsToldOnceAndRetried_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("tries");
    QTest::addColumn<QString>("words");
    QTest::newRow("read-only folder") << "ro" << 5 << "klasör salt okunur";
    QTest::newRow("full disk") << "full" << 5 << "disk dolu";
    // Each try waits out SQLite's busy time (3 s).
    QTest::newRow("locked by another program") << "locked" << 2 << "dosya kilitli";
}

// Runs two rounds of fault, repeated failing stores, repair and one good store on the same open
// connection. The second round shows that a success arms the alert again.
void TestStoreFaults::failedStoreIsToldOnceAndRetried()
{
    QFETCH(QString, fault);
    QFETCH(int, tries);
    QFETCH(QString, words);
    // Declared before the mounts, so it is destroyed after them: the folder can only be removed
    // once nothing is mounted inside it.
    QTemporaryDir dir;
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QVERIFY(mounts.mountDataFolder(root, 1024));
    const QString file = DataFolder(root).database();

    // Opened and loaded before the fault starts, so the fault meets a program that is already
    // running.
    Database db(file);
    SettingsModel settings;
    QVERIFY(settings.load(db));
    StoreHealth health;
    // The model and the health object are joined only by these two connections. Without the second
    // one a success would never end the failure, and the next round would raise no alert.
    connect(&settings, &SettingsModel::storeFailed, &health,
        [&](const StoreError& e) { health.failed(StoreHealth::Target::Settings, e); });
    connect(&settings, &SettingsModel::stored, &health, [&] { health.succeeded(StoreHealth::Target::Settings); });
    QSignalSpy alerts(&health, &StoreHealth::alert);

    // Used by the "locked" row only. It is opened when the fault starts and closed when it ends,
    // so each round takes a new lock.
    Database other;
    // Starts the fault of this row and tells whether it took hold. The temporary query may go at
    // once, because the transaction belongs to the connection and holds the lock until the
    // rollback.
    auto startFault = [&] {
        if (fault == QLatin1String("ro"))
            return mounts.makeReadOnly(root);
        if (fault == QLatin1String("full"))
            return mounts.fill(root);
        // Another program holds the file with a write transaction of its own.
        return other.open(file) && QSqlQuery(other.connection()).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    };
    auto endFault = [&] {
        if (fault == QLatin1String("ro"))
            return mounts.makeWritable(root);
        if (fault == QLatin1String("full"))
            return mounts.unfill(root);
        // The rollback has to come before the close, as it needs the open connection. Its result
        // is kept so that a lock that was not released fails the test here.
        const bool ok = QSqlQuery(other.connection()).exec(QStringLiteral("ROLLBACK"));
        other.close();
        return ok;
    };

    // The second round follows a start-up problem shown in the band: a real failure is told over it.
    const QString startProblem = QStringLiteral("kilit dosyası oluşturulamadı");
    for (int round = 1; round <= 2; ++round) {
        if (round == 2)
            health.setStartProblem(startProblem);
        QVERIFY(startFault());
        for (int i = 0; i < tries; ++i) {
            // Each keystroke is a change that is tried again.
            settings.setText(QStringLiteral("KURUMADI"), QStringLiteral("Okul %1.%2").arg(round).arg(i));
            QVERIFY(!settings.store());
            // A failed store must keep the edit pending, or the user's text would be lost without
            // a further try.
            QVERIFY(settings.hasUnsavedChanges());
        }
        // The spy is never cleared, so it counts over both rounds: five failures in round 1 leave
        // 1 alert, five more in round 2 leave 2.
        QCOMPARE(alerts.size(), round); // once per failure, not once per keystroke
        const QString message = alerts.last().at(0).toString();
        QVERIFY2(message.contains(file) && message.contains(QStringLiteral("Neden: ") + words), qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("Ayarlar kaydedilemedi")), qPrintable(message));
        QCOMPARE(health.warning(), QStringLiteral("Değişiklikler kaydedilemiyor: ") + words);
        QVERIFY2(health.exitNote().contains(words), qPrintable(health.exitNote()));
        QVERIFY(health.lastSaveFailed());

        QVERIFY(endFault());
        settings.setText(QStringLiteral("KURUMADI"), QStringLiteral("Okul %1").arg(round));
        QVERIFY(settings.store());
        QVERIFY(!settings.hasUnsavedChanges());
        // Success clears the failure but not the start-up problem. Round 1 ends with no warning,
        // and round 2 falls back to the milder "may not be saved" text.
        QCOMPARE(health.warning(),
            round == 2 ? QStringLiteral("Değişiklikler kaydedilemeyebilir: ") + startProblem : QString());
        QVERIFY(health.exitNote().isEmpty());
        // Read over a second connection, which proves that the text is in the file and not just in
        // the model.
        QCOMPARE(valueIn(file, QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(),
            QStringLiteral("Okul %1").arg(round));
    }
    db.close();
}

void TestStoreFaults::damagedFileIsToldApart_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("sound") << "none" << false;
    QTest::newRow("empty") << "empty" << true;
    QTest::newRow("random bytes") << "random" << true;
    QTest::newRow("cut to half") << "half" << true;
    QTest::newRow("a page overwritten") << "page" << true;
}

// Damages the raw bytes of a good database in the way the row names, writes them back, and checks
// the verdict. The "sound" row goes through the same rewrite, so the rewriting itself is shown to
// do no harm.
void TestStoreFaults::damagedFileIsToldApart()
{
    QFETCH(QString, damage);
    QFETCH(bool, damaged);
    test::TestDataFolder data;
    const QString file = data.folder().database();
    QByteArray bytes = test::readFile(file);
    // The "page" row replaces bytes 4096 to 8191, so the file has to reach beyond them for the
    // damage to lie inside it.
    QVERIFY(bytes.size() > 8192);
    if (damage == QLatin1String("empty"))
        bytes.clear();
    else if (damage == QLatin1String("random"))
        for (char& c : bytes)
            c = char(QRandomGenerator::global()->generate());
    else if (damage == QLatin1String("half"))
        bytes.truncate(bytes.size() / 2);
    else if (damage == QLatin1String("page"))
        bytes.replace(4096, 4096, QByteArray(4096, '\x5a'));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    QString detail;
    QCOMPARE(Database::isDamaged(file, &detail), damaged);
    // The detail text is filled exactly when the file is damaged.
    QCOMPARE(detail.isEmpty(), !damaged);
    QCOMPARE(Database::damagedMessage(file), file + QStringLiteral(" bozuk, bir veritabanı değil"));
    // A missing file is not damaged: it is told as missing.
    QVERIFY(!Database::isDamaged(data.path(QStringLiteral("yok.mdb"))));
}

// Drops columns from a complete database and lets installSchema() put them back, then reads the
// values through the settings model.
void TestStoreFaults::installGivesAMissingFieldItsInitialValue()
{
    test::TestDataFolder data;
    for (const char* column : { "OGRENCI_SES", "MARS_SES", "KURUMADI", "OGRENCI_ANONS", "OGRENCI_ZIL" })
        QVERIFY(data.exec(QStringLiteral("ALTER TABLE GENEL DROP COLUMN %1").arg(QLatin1String(column))));
    QVERIFY(data.exec(QStringLiteral("ALTER TABLE PAZAR DROP COLUMN CIKIS_MESAJ")));
    Database db(data.folder().database());
    // Proves that the drops took effect. Otherwise the checks below could pass on columns that
    // were there all along.
    QVERIFY(!db.missingParts().isEmpty());
    // The map gives an initial value for one column by name. The volumes checked below are not in
    // it, so their 80 and 70 come from the schema itself.
    QVERIFY(db.installSchema({ { QStringLiteral("OGRENCI_ZIL"), QStringLiteral("Ogrenci_Zili.wav") } }));
    QVERIFY(db.missingParts().isEmpty());
    SettingsModel m;
    QVERIFY(m.load(db));
    QCOMPARE(m.text(QStringLiteral("OGRENCI_SES")), QStringLiteral("80"));
    QCOMPARE(m.number(QStringLiteral("OGRENCI_SES")), 80);
    QCOMPARE(m.text(QStringLiteral("MARS_SES")), QStringLiteral("70"));
    QCOMPARE(m.text(QStringLiteral("OGRENCI_ZIL")), QStringLiteral("Ogrenci_Zili.wav"));
    QCOMPARE(m.text(QStringLiteral("KURUMADI")), QString());
    QCOMPARE(m.flag(QStringLiteral("OGRENCI_ANONS")), false);
    // The values that were there stay.
    QCOMPARE(m.text(QStringLiteral("OGRETMEN_SES")), QStringLiteral("80"));
}

// Follows one backup folder through 16 days, from 1 to 16 December, checking in turn what a copy
// holds, when it is made, which copies are dropped and which one is chosen for a restore.
void TestStoreFaults::dailyBackupIsAConsistentCopyAndKeepsFourteen()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PAZARTESI SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    const QString file = data.folder().database();
    DailyBackup backups(data.folder());
    const QDate day(2026, 12, 1);

    // Another connection is half-way through a change: the copy holds only what is committed.
    {
        Database writer(file);
        QSqlQuery q(writer.connection());
        // A plain BEGIN still lets other connections read, so the backup can run while this change
        // is open.
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        QVERIFY(q.exec(QStringLiteral("UPDATE PAZARTESI SET OGRENCI = '09:99' WHERE ID = 1")));
        QVERIFY2(backups.ensure(day), qPrintable(backups.lastError()));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
    const QString copy = backups.fileFor(day);
    QCOMPARE(copy, data.path(QStringLiteral("Yedek/Settings-2026-12-01.mdb")));
    QVERIFY(!Database::isDamaged(copy));
    QCOMPARE(valueIn(copy, QStringLiteral("SELECT OGRENCI FROM PAZARTESI WHERE ID = 1")).toString(),
        QStringLiteral("08:30"));
    {
        Database db(copy);
        QVERIFY(db.missingParts().isEmpty());
    }

    // The first start of a day makes the copy; later starts that day leave it.
    QVERIFY(data.exec(QStringLiteral("UPDATE PAZARTESI SET OGRENCI = '08:40' WHERE ID = 1")));
    QVERIFY(backups.ensure(day));
    QCOMPARE(valueIn(copy, QStringLiteral("SELECT OGRENCI FROM PAZARTESI WHERE ID = 1")).toString(),
        QStringLiteral("08:30"));

    // Fifteen more days make 16 copies in all. Fourteen stay, so those of 1 and 2 December go.
    for (int i = 1; i < 16; ++i)
        QVERIFY(backups.ensure(day.addDays(i)));
    const QStringList kept = backups.backups();
    QCOMPARE(kept.size(), DailyBackup::Kept);
    // The list runs from newest to oldest: 16 December comes first and 3 December last.
    QCOMPARE(kept.first(), backups.fileFor(day.addDays(15)));
    QCOMPARE(kept.last(), backups.fileFor(day.addDays(2)));
    QVERIFY(!QFileInfo::exists(copy));
    QCOMPARE(valueIn(kept.first(), QStringLiteral("SELECT OGRENCI FROM PAZARTESI WHERE ID = 1")).toString(),
        QStringLiteral("08:40"));

    // The newest good copy passes over a damaged one, and over a sound file that lacks a table.
    QVERIFY(test::writeFile(kept.first(), QByteArray(8192, 'x')));
    // Index 0 is now garbage, so the choice moves to index 1, the copy of 15 December.
    QCOMPARE(backups.newestGood(), kept.at(1));
    {
        Database short_(kept.at(1));
        QVERIFY(QSqlQuery(short_.connection()).exec(QStringLiteral("DROP TABLE CARSAMBA")));
    }
    QVERIFY(!Database::isDamaged(kept.at(1)));
    // Index 1 is a readable database without one of its tables, so soundness alone is not enough
    // and the copy of 14 December is chosen.
    QCOMPARE(backups.newestGood(), kept.at(2));
}

void TestStoreFaults::backupOnAFullDiskLeavesNoHalfCopy()
{
    QTemporaryDir dir;
    test::FaultMounts mounts;
    if (!mounts.isAvailable())
        QSKIP(qPrintable(mounts.why()));
    const QString root = dir.filePath(QStringLiteral("VenrokDorvanta"));
    QVERIFY(mounts.mountDataFolder(root, 1024));
    // Made while there is still room, so that the failure comes from writing the copy and not from
    // creating the folder.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Yedek")));
    QVERIFY(mounts.fill(root));
    DailyBackup backups { DataFolder(root) };
    QVERIFY(!backups.ensure(QDate(2026, 12, 31)));
    QVERIFY2(backups.lastError().contains(QStringLiteral("disk dolu")), qPrintable(backups.lastError()));
    QCOMPARE(QDir(root + QStringLiteral("/Yedek")).entryList(QDir::Files), QStringList());
}

void TestStoreFaults::restoreKeepsTheDamagedFile()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE SALI SET AKTIF = 1, CIKIS = '12:10' WHERE ID = 3")));
    DailyBackup backups(data.folder());
    // This copy holds the 12:10 set above, the value by which the restored file is recognised.
    QVERIFY(backups.ensure(QDate(2026, 12, 30)));
    const QString file = data.folder().database();
    const QByteArray damaged = test::readFile(file).left(5000);
    QVERIFY(test::writeFile(file, damaged));
    QVERIFY(Database::isDamaged(file));
    QVERIFY(test::writeFile(file + QStringLiteral("-journal"), "old journal"));

    const QDate today(2026, 12, 31);
    QString kept;
    QVERIFY2(backups.restore(backups.newestGood(), today, &kept), qPrintable(backups.lastError()));
    // The name carries the date passed in, not the system's date, so the result does not depend on
    // when the test runs.
    QCOMPARE(kept, file + QStringLiteral(".bozuk-2026-12-31"));
    QCOMPARE(test::readFile(kept), damaged);
    // The journal went with the damaged file, so it can never roll back into the restored one.
    QCOMPARE(test::readFile(kept + QStringLiteral("-journal")), QByteArray("old journal"));
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
    QVERIFY(!Database::isDamaged(file));
    QCOMPARE(valueIn(file, QStringLiteral("SELECT CIKIS FROM SALI WHERE ID = 3")).toString(), QStringLiteral("12:10"));

    // Damaged again the same day: the first damaged file stays, the second gets a name of its own.
    QVERIFY(test::writeFile(file, "bozuk"));
    QVERIFY(backups.restore(backups.newestGood(), today, &kept));
    QCOMPARE(kept, file + QStringLiteral(".bozuk-2026-12-31-2"));
    QCOMPARE(test::readFile(file + QStringLiteral(".bozuk-2026-12-31")), damaged);
    // The copy has served two restores and is still there: restoring must not use it up.
    QVERIFY(QFileInfo::exists(backups.fileFor(QDate(2026, 12, 30))));
}

// Kills a child process in the middle of its edits and compares the file with the last number the
// child reported.
void TestStoreFaults::killDuringEditsLosesNoCommittedChange()
{
    for (int run = 0; run < 3; ++run) {
        test::TestDataFolder data;
        const QString file = data.folder().database();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--edit-until-killed"), file });
        QVERIFY(child.waitForStarted(5000));
        int committed = 0;
        QByteArray out;
        // A different moment in each run.
        const int wanted = 20 + run * 37;
        // The runs wait for 20, 57 and 94 edits. The wait also ends when the child stops by
        // itself, so a failed child does not use up the whole 20 seconds.
        QVERIFY(test::waitFor(
            [&] {
                // Output arrives in chunks that may end inside a number, so it is collected and
                // split again each time. The piece after the last newline is empty or incomplete:
                // "19\n20\n2" splits into 19, 20 and 2, and the last but one, 20, counts.
                out += child.readAllStandardOutput();
                const QList<QByteArray> lines = out.split('\n');
                if (lines.size() >= 2)
                    committed = lines.at(lines.size() - 2).toInt();
                return committed >= wanted || child.state() != QProcess::Running;
            },
            20000));
        QCOMPARE(child.state(), QProcess::Running);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        // Numbers printed between the last read and the kill are still in the pipe. They count as
        // committed, so they are read once the child has ended.
        out += child.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        committed = lines.size() >= 2 ? lines.at(lines.size() - 2).toInt() : committed;

        QVERIFY(!Database::isDamaged(file));
        // What was reported committed is in the file; at most the edit under way when killed is more.
        const int name = valueIn(file, QStringLiteral("SELECT KURUMADI FROM GENEL")).toInt();
        const int message = valueIn(file, QStringLiteral("SELECT OGRENCI_MESAJ FROM PAZARTESI WHERE ID = 1")).toInt();
        // If 20 was the last number read, 20 and 21 are both right, since edit 21 may have been
        // stored but not yet printed.
        QVERIFY2(
            name >= committed && name <= committed + 1, qPrintable(QStringLiteral("%1 %2").arg(name).arg(committed)));
        QVERIFY2(message >= committed && message <= committed + 1,
            qPrintable(QStringLiteral("%1 %2").arg(message).arg(committed)));
        // The file must also accept a new change after the kill, with no lock left behind.
        QVERIFY(execIn(file, QStringLiteral("UPDATE GENEL SET KURUMADI = 'sonra'")));
    }
}

// A main of its own, since the child mode has to branch off before Qt Test reads the arguments.
// The application object comes first because the tests ask it for the path of this program.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--edit-until-killed")
        return editUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestStoreFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_store_faults.moc"
