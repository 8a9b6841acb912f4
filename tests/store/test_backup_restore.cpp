// Restoring a daily copy while the program runs, on real database files: the list of copies says which are
// sound, a restore keeps the current file beside it and puts the copy's records in place through the open
// connection, and a copy that is not sound changes nothing.
#include "store/daily_backup.h"
#include "store/database.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace vd;

namespace {
const QDateTime Now(QDate(2026, 12, 30), QTime(10, 42, 5));

QString value(const QString& file, const QString& sql)
{
    Database db;
    if (!db.open(file))
        return QStringLiteral("(açılamadı)");
    QSqlQuery q(db.connection());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("(yok)");
    return q.value(0).toString();
}

QString slot1(const QString& file)
{
    return value(file, QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID = 1"));
}
} // namespace

class TestBackupRestore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesAreListedAndChecked();
    void restoreKeepsTheCurrentFileAndTakesTheCopy();
    void unsoundCopyChangesNothing_data();
    void unsoundCopyChangesNothing();
};

void TestBackupRestore::copiesAreListedAndChecked()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    DailyBackup backups(data.folder());
    QVERIFY(backups.ensure(QDate(2026, 12, 28)));
    QVERIFY(backups.ensure(QDate(2026, 12, 29)));
    QVERIFY(test::writeFile(backups.fileFor(QDate(2026, 12, 27)), QByteArray(4096, 'x')));
    // A copy from a database that lacks a table of the fixed schema.
    QVERIFY(QFile::copy(backups.fileFor(QDate(2026, 12, 28)), backups.fileFor(QDate(2026, 12, 26))));
    {
        Database db;
        QVERIFY(db.open(backups.fileFor(QDate(2026, 12, 26))));
        QVERIFY(QSqlQuery(db.connection()).exec(QStringLiteral("DROP TABLE PAZAR")));
    }
    const QList<DailyBackup::Copy> copies = backups.copies();
    QCOMPARE(copies.size(), 4);
    QCOMPARE(copies[0].date, QDate(2026, 12, 29)); // newest first
    QVERIFY(copies[0].sound);
    QVERIFY(copies[0].problem.isEmpty());
    QCOMPARE(copies[0].size, QFileInfo(backups.fileFor(QDate(2026, 12, 29))).size());
    QVERIFY(copies[0].size > 0);
    QVERIFY(qAbs(copies[0].made.secsTo(QDateTime::currentDateTime())) < 60);
    QVERIFY(copies[1].sound);
    QCOMPARE(copies[2].date, QDate(2026, 12, 27));
    QVERIFY(!copies[2].sound);
    QVERIFY2(copies[2].problem.startsWith(QStringLiteral("bozuk")), qPrintable(copies[2].problem));
    QVERIFY(!copies[3].sound);
    QVERIFY2(copies[3].problem.contains(QStringLiteral("PAZAR")), qPrintable(copies[3].problem));
}

void TestBackupRestore::restoreKeepsTheCurrentFileAndTakesTheCopy()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    DailyBackup backups(data.folder());
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_SES = '70'")));
    QVERIFY(data.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS YENI_TABLO (A TEXT)")));
    QVERIFY(backups.ensure(QDate(2026, 12, 28)));
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '10:00' WHERE ID = 1")));
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_SES = '20'")));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO YENI_TABLO VALUES ('sonradan')")));
    // Made in a table the older copy does not have: it stays.
    QVERIFY(data.exec(QStringLiteral("CREATE TABLE SONRA (B TEXT)")));
    QVERIFY(data.exec(QStringLiteral("INSERT INTO SONRA VALUES ('yerinde')")));

    Database live(data.folder().database());
    QVERIFY(live.isOpen());
    QString kept;
    QVERIFY2(
        backups.restoreInto(live, backups.fileFor(QDate(2026, 12, 28)), Now, &kept), qPrintable(backups.lastError()));
    QCOMPARE(kept, data.folder().database() + QStringLiteral(".eski-2026-12-30-104205"));
    // The current file, whole, beside it.
    QCOMPARE(slot1(kept), QStringLiteral("10:00"));
    QCOMPARE(value(kept, QStringLiteral("SELECT OGRENCI_SES FROM GENEL")), QStringLiteral("20"));
    QVERIFY(!Database::isDamaged(kept));
    // The copy's records, seen through the open connection and by another reader.
    QSqlQuery q(live.connection());
    QVERIFY(q.exec(QStringLiteral("SELECT OGRENCI FROM CARSAMBA WHERE ID = 1")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("08:30"));
    QCOMPARE(slot1(data.folder().database()), QStringLiteral("08:30"));
    QCOMPARE(value(data.folder().database(), QStringLiteral("SELECT OGRENCI_SES FROM GENEL")), QStringLiteral("70"));
    QCOMPARE(value(data.folder().database(), QStringLiteral("SELECT COUNT(*) FROM CARSAMBA")), QStringLiteral("20"));
    QCOMPARE(value(data.folder().database(), QStringLiteral("SELECT COUNT(*) FROM YENI_TABLO")), QStringLiteral("0"));
    QCOMPARE(value(data.folder().database(), QStringLiteral("SELECT B FROM SONRA")), QStringLiteral("yerinde"));
    QVERIFY(!Database::isDamaged(data.folder().database()));

    // A second restore in the same second keeps its own copy of the current file.
    QString keptAgain;
    // The query above is still open on the live connection, as a grid's may be.
    QVERIFY2(backups.restoreInto(live, backups.fileFor(QDate(2026, 12, 28)), Now, &keptAgain),
        qPrintable(backups.lastError()));
    QCOMPARE(keptAgain, kept + QStringLiteral("-2"));
    QCOMPARE(slot1(kept), QStringLiteral("10:00"));
}

void TestBackupRestore::unsoundCopyChangesNothing_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("not a database") << QByteArray("garbage");
    QTest::newRow("a table missing") << QByteArray("DROP TABLE GENEL");
}

void TestBackupRestore::unsoundCopyChangesNothing()
{
    QFETCH(QByteArray, damage);
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    DailyBackup backups(data.folder());
    QVERIFY(backups.ensure(QDate(2026, 12, 28)));
    const QString copy = backups.fileFor(QDate(2026, 12, 28));
    if (damage.startsWith("DROP")) {
        Database db;
        QVERIFY(db.open(copy));
        QVERIFY(QSqlQuery(db.connection()).exec(QString::fromLatin1(damage)));
    } else {
        QVERIFY(test::writeFile(copy, damage.repeated(1000)));
    }
    QVERIFY(data.exec(QStringLiteral("UPDATE CARSAMBA SET OGRENCI = '10:00' WHERE ID = 1")));
    Database live(data.folder().database());
    QString kept = QStringLiteral("unchanged");
    QVERIFY(!backups.restoreInto(live, copy, Now, &kept));
    QVERIFY2(backups.lastError().startsWith(QStringLiteral("Yedek kullanılamıyor")), qPrintable(backups.lastError()));
    QCOMPARE(kept, QStringLiteral("unchanged"));
    QCOMPARE(slot1(data.folder().database()), QStringLiteral("10:00"));
    const QStringList beside = QDir(data.root()).entryList({ QStringLiteral("Settings.mdb.eski-*") });
    QVERIFY2(beside.isEmpty(), qPrintable(beside.join(u' ')));
}

QTEST_GUILESS_MAIN(TestBackupRestore)
#include "test_backup_restore.moc"
