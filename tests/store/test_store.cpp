/*
 * Checks the store classes against real SQLite files, each in a temporary data folder of its own.
 * A test prepares or damages the file with plain SQL through the folder, opens a Database on it
 * and hands that to a RecordSource or a SettingsModel. What those write is mostly read back with
 * plain SQL, so a value that only reached memory does not pass. A RecordSource needs its table or
 * theme query set and then refresh() before it has records, and field edits reach the file with
 * update(); a SettingsModel is filled by load() and written by store().
 */
#include "store/database.h"
#include "store/record_source.h"
#include "store/schema.h"
#include "store/settings_model.h"
#include "test_data.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace vd;

// The class has no members, so the test functions share nothing and can run alone or in any order.
// Those with a _data partner run once for each of its rows.
class TestStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installedSchemaHasEveryTableAndField();
    void missingTableOrFieldIsNamed_data();
    void missingTableOrFieldIsNamed();
    void installNeverOverwritesValues();
    void recordSourceReadsWritesAndDeletes();
    void themeQueryBindsTheName();
    void recordsComeInKeyOrder();
    void removingKeepsACurrentRecord();
    void yesNoAsStored_data();
    void yesNoAsStored();
    void secondViewsOfOneField_data();
    void secondViewsOfOneField();
};

// Looks at a new folder from two sides: missingParts() must find nothing to name, and the columns
// the SQLite driver reports must include each field of the schema.
void TestStore::installedSchemaHasEveryTableAndField()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    Database db(data.folder().database());
    QVERIFY(db.missingParts().isEmpty());
    for (const QString& table : schema::allTableNames()) {
        // For a table that does not exist the driver gives an empty record, so indexOf() is -1 and
        // the message names the table and field.
        const QSqlRecord rec = db.connection().record(table);
        for (const FieldDef& f : schema::find(table)->fields)
            QVERIFY2(rec.indexOf(f.name) >= 0, qPrintable(table + u'.' + f.name));
    }
    // The settings live in a single record; a second one would leave open which of them counts.
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM GENEL")).toInt(), 1);
    QCOMPARE(data.query(QStringLiteral("SELECT OGRENCI_SES FROM GENEL")).toString(), QStringLiteral("80"));
    QCOMPARE(data.query(QStringLiteral("SELECT MARS_SES FROM GENEL")).toString(), QStringLiteral("70"));
    for (const QString& day : schema::dayTableNames()) {
        QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(day)).toInt(), 20);
        // SUM over no rows is NULL and would also read as 0; the count checked just before rules
        // that out.
        QCOMPARE(data.query(QStringLiteral("SELECT SUM(AKTIF) FROM %1").arg(day)).toInt(), 0);
        // Joined into one text, so that one comparison covers both ends. With 20 rows and no ID
        // used twice, 1-20 leaves no gap in the slots.
        QCOMPARE(data.query(QStringLiteral("SELECT MIN(ID) || '-' || MAX(ID) FROM %1").arg(day)).toString(),
            QStringLiteral("1-20"));
    }
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM TEMA")).toInt(), 0);
}

void TestStore::missingTableOrFieldIsNamed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("named");
    QTest::newRow("table") << "DROP TABLE CARSAMBA"
                           << "CARSAMBA";
    QTest::newRow("field") << "ALTER TABLE GENEL DROP COLUMN HIZI"
                           << "GENEL.HIZI";
    // The table and its columns are all there, yet without its one record GENEL counts as missing.
    QTest::newRow("record") << "DELETE FROM GENEL"
                            << "GENEL";
}

void TestStore::missingTableOrFieldIsNamed()
{
    QFETCH(QString, damage);
    QFETCH(QString, named);
    test::TestDataFolder data;
    // The damage is done before the Database is opened, as if the program started on such a file.
    QVERIFY(data.exec(damage));
    Database db(data.folder().database());
    const QString missing = db.missingParts().join(u'\n');
    // Looks for the name within the joined list, so the wording around it and further entries are
    // free to change.
    QVERIFY2(missing.contains(named), qPrintable(missing));
}

// Installs the schema a second time over a file that holds values and lacks one column: the column
// must be added, and the values and the number of records must stay as they were.
void TestStore::installNeverOverwritesValues()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET KURUMADI = 'Atatürk Ortaokulu'")));
    QVERIFY(data.exec(QStringLiteral("UPDATE SALI SET AKTIF = 1, OGRENCI = '08:30' WHERE ID = 1")));
    // Gives installSchema() something to repair; without it the test would only show that a
    // complete file is left alone.
    QVERIFY(data.exec(QStringLiteral("ALTER TABLE TEMA DROP COLUMN BUTON_RENK")));
    Database db(data.folder().database());
    QVERIFY(db.installSchema());
    QCOMPARE(data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Atatürk Ortaokulu"));
    QCOMPARE(data.query(QStringLiteral("SELECT OGRENCI FROM SALI WHERE ID = 1")).toString(), QStringLiteral("08:30"));
    // Still 20: the default slots are not added again to a day that has them.
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM SALI")).toInt(), 20);
    QVERIFY(db.missingParts().isEmpty()); // the dropped field came back
}

void TestStore::recordSourceReadsWritesAndDeletes()
{
    test::TestDataFolder data;
    Database db(data.folder().database());
    RecordSource days(db);
    QVERIFY(days.setTable(QStringLiteral("PAZARTESI")));
    // A table name cannot be bound as a parameter, so it must be one that setTable() accepts. A
    // refused name returns false and leaves the former source in place, as the next check shows.
    QVERIFY(!days.setTable(QStringLiteral("PAZARTESI; DROP TABLE GENEL")));
    QCOMPARE(days.source(), QStringLiteral("PAZARTESI"));
    QVERIFY(days.refresh());
    QCOMPARE(days.recordCount(), 20);
    // refresh() puts the source on its first record, which is slot 1 here.
    QCOMPARE(days.value(QStringLiteral("ID")).toInt(), 1);
    // One step on is slot 2, the record the SQL below asks for by ID.
    days.moveNext();
    days.setValue(QStringLiteral("OGRETMEN"), QStringLiteral("09:05"));
    days.setValue(QStringLiteral("NO_SUCH_FIELD"), 1); // ignored, never reaches SQL
    // The unknown field must not make the update of the known one fail.
    QVERIFY(days.update());
    QCOMPARE(
        data.query(QStringLiteral("SELECT OGRETMEN FROM PAZARTESI WHERE ID = 2")).toString(), QStringLiteral("09:05"));

    RecordSource list(db);
    QVERIFY(list.setTable(QStringLiteral("TBLAMENU")));
    QVERIFY(list.refresh());
    // Unlike the day tables, which are installed with 20 slots, a list table starts without
    // records.
    QCOMPARE(list.recordCount(), 0);
    QVERIFY(list.eof());
    QVERIFY(!list.remove()); // nothing to delete
    QVERIFY(list.addNew());
    list.setValue(QStringLiteral("ALAN"), QStringLiteral("Birinci satır"));
    QVERIFY(list.update());
    // addNew() makes the new record the current one, so the text set next goes to it and not to
    // the first line.
    QVERIFY(list.addNew());
    list.setValue(QStringLiteral("ALAN"), QStringLiteral("İkinci satır"));
    QVERIFY(list.update());
    // Back to the first record; until here the second, just added, was current.
    QVERIFY(list.refresh());
    QCOMPARE(list.text(QStringLiteral("ALAN")), QStringLiteral("Birinci satır"));
    QVERIFY(list.remove());
    // After remove() the following record is current at once, without another refresh().
    QCOMPARE(list.text(QStringLiteral("ALAN")), QStringLiteral("İkinci satır"));
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM TBLAMENU")).toInt(), 1);
}

void TestStore::themeQueryBindsTheName()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("INSERT INTO TEMA (TEMA_ADI, FONT) VALUES ('Genel Tema', 'Verdana')")));
    Database db(data.folder().database());
    RecordSource theme(db);
    // Joined into the SQL as it stands, this text would select every theme. Bound as a value it is
    // merely a name that no theme has, so the one stored row is not found.
    theme.setThemeQuery(QStringLiteral("x' OR '1'='1"));
    QVERIFY(theme.refresh());
    QCOMPARE(theme.recordCount(), 0);
    // A new name takes effect with the refresh() after it.
    theme.setThemeQuery(QStringLiteral("Genel Tema"));
    QVERIFY(theme.refresh());
    QCOMPARE(theme.recordCount(), 1);
    QCOMPARE(theme.text(QStringLiteral("FONT")), QStringLiteral("Verdana"));
    // A new row through the query carries its name.
    theme.setThemeQuery(QStringLiteral("Pano 'Saat'"));
    QVERIFY(theme.refresh());
    // No update() follows: the record must be in the file, with its name, as soon as addNew()
    // returns. The quotes in the name show that it is bound here too.
    QVERIFY(theme.addNew());
    QCOMPARE(
        data.query(QStringLiteral("SELECT COUNT(*) FROM TEMA WHERE TEMA_ADI = ?"), { QStringLiteral("Pano 'Saat'") })
            .toInt(),
        1);
}

void TestStore::recordsComeInKeyOrder()
{
    // A day table written by another tool: its key is no alias of SQLite's rowid, and the records were
    // stored last slot first. The slots still come in key order; a list table keeps the order of writing.
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("DROP TABLE SALI")));
    // SQLite makes only a column declared INTEGER PRIMARY KEY an alias of the rowid; INT is not
    // enough. ID 20 thus gets rowid 1, and reading without an order by key may start with the last
    // slot.
    QVERIFY(data.exec(QStringLiteral("CREATE TABLE SALI (ID INT PRIMARY KEY, AKTIF INTEGER NOT NULL DEFAULT 0, "
                                     "OGRENCI TEXT, OGRETMEN TEXT, CIKIS TEXT, MUZIK INTEGER NOT NULL DEFAULT 0, "
                                     "OGRENCI_MESAJ TEXT, OGRETMEN_MESAJ TEXT, CIKIS_MESAJ TEXT)")));
    // The time repeats the ID, padded to two digits: slot 7 holds 07:00. That way the texts read
    // later show the order of the records.
    for (int id = 20; id >= 1; --id)
        QVERIFY(data.exec(QStringLiteral("INSERT INTO SALI (ID, OGRENCI) VALUES (?, ?)"),
            { id, QStringLiteral("%1:00").arg(id, 2, 10, QLatin1Char('0')) }));
    // Written in an order that is not alphabetical either, so sorting by the text would show up as
    // well as any other reordering.
    for (const char* line : { "üçüncü yazılan", "ilk yazılan", "ikinci yazılan" })
        QVERIFY(data.exec(QStringLiteral("INSERT INTO TBLBMENU (ALAN) VALUES (?)"), { QString::fromUtf8(line) }));
    Database db(data.folder().database());
    // The other tool's key declaration is no reason to report the table as incomplete.
    QVERIFY(db.missingParts().isEmpty());

    RecordSource days(db);
    QVERIFY(days.setTable(QStringLiteral("SALI")));
    QVERIFY(days.refresh());
    QStringList times;
    for (; !days.eof(); days.moveNext())
        times << days.text(QStringLiteral("OGRENCI"));
    QCOMPARE(times.size(), 20);
    QCOMPARE(times.first(), QStringLiteral("01:00"));
    // In the order of writing, index 9 would hold 11:00, since 20 - 9 = 11.
    QCOMPARE(times[9], QStringLiteral("10:00"));
    QCOMPARE(times.last(), QStringLiteral("20:00"));

    RecordSource list(db);
    QVERIFY(list.setTable(QStringLiteral("TBLBMENU")));
    QVERIFY(list.refresh());
    QStringList lines;
    for (; !list.eof(); list.moveNext())
        lines << list.text(QStringLiteral("ALAN"));
    QCOMPARE(lines, (QStringList { "üçüncü yazılan", "ilk yazılan", "ikinci yazılan" }));
}

// Follows the current record through deletions at the end, at the front and down to an empty list.
// A list on screen relies on it: after each deletion the source must stand on a real record or at
// the end.
void TestStore::removingKeepsACurrentRecord()
{
    test::TestDataFolder data;
    for (const char* line : { "bir", "iki", "üç", "dört" })
        QVERIFY(data.exec(QStringLiteral("INSERT INTO TBLCMENU (ALAN) VALUES (?)"), { QString::fromUtf8(line) }));
    Database db(data.folder().database());
    RecordSource list(db);
    QVERIFY(list.setTable(QStringLiteral("TBLCMENU")));
    QVERIFY(list.refresh());

    // The last record: the new last one becomes current.
    while (list.currentIndex() < list.recordCount() - 1)
        list.moveNext();
    QCOMPARE(list.text(QStringLiteral("ALAN")), QStringLiteral("dört"));
    QVERIFY(list.remove());
    QVERIFY(!list.eof());
    // Four records with index 3 current become three, so the index steps back to 2 and does not
    // point past the end.
    QCOMPARE(list.currentIndex(), 2);
    QCOMPARE(list.text(QStringLiteral("ALAN")), QStringLiteral("üç"));
    // Its fields can be set and stored: it is a real current record.
    list.setValue(QStringLiteral("ALAN"), QStringLiteral("üç (son)"));
    QVERIFY(list.update());
    // Among the records left, the highest rowid belongs to the one written last. Finding the new
    // text there shows that the update went to this record.
    QCOMPARE(data.query(QStringLiteral("SELECT ALAN FROM TBLCMENU ORDER BY rowid DESC LIMIT 1")).toString(),
        QStringLiteral("üç (son)"));

    // One in the middle: the one after it becomes current.
    list.moveFirst();
    // The record at index 0 goes and the one after it takes its place, so the index can stay while
    // the text changes.
    QVERIFY(list.remove());
    QCOMPARE(list.text(QStringLiteral("ALAN")), QStringLiteral("iki"));
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM TBLCMENU")).toInt(), 2);

    // The only record left: none is current afterwards.
    QVERIFY(list.remove());
    // The removal just before took "iki" and left "üç (son)" current; this one empties the list.
    QVERIFY(list.remove());
    QVERIFY(list.eof());
    // With no current record remove() returns false and may be called without a check beforehand.
    QVERIFY(!list.remove());
    QCOMPARE(data.query(QStringLiteral("SELECT COUNT(*) FROM TBLCMENU")).toInt(), 0);
}

void TestStore::yesNoAsStored_data()
{
    // A QVariant column keeps each value's type, so that number, real and text reach the database
    // as different things.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("yes");
    // Any number other than 0 means yes; a test for 1 alone would lose every yes of such a
    // database.
    QTest::newRow("-1, the yes of older databases") << QVariant(-1) << true;
    QTest::newRow("1") << QVariant(1) << true;
    QTest::newRow("0") << QVariant(0) << false;
    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("-1 as text") << QVariant(QStringLiteral("-1")) << true;
    QTest::newRow("-1 as text, blanks") << QVariant(QStringLiteral(" -1 ")) << true;
    QTest::newRow("-1 as real") << QVariant(-1.0) << true;
    QTest::newRow("0 as text") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
    QTest::newRow("Evet") << QVariant(QStringLiteral("Evet")) << true;
    QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
    QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false;
}

// A yes/no field reads the same wherever it is read: the settings record, a record source, and a value
// put into the settings record as text.
void TestStore::yesNoAsStored()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, yes);
    // The rule itself comes first; the rest shows that each reader follows it.
    QCOMPARE(schema::yesNoValue(stored), yes);
    if (stored.isNull())
        return; // the program's own tables keep yes/no fields NOT NULL

    test::TestDataFolder data;
    // Unless a table is STRICT, SQLite keeps a word such as Evet even in a column declared as a
    // number, so these values can be in a real file.
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET OGRENCI_ANONS = ?, MUZIK_TUMCAL = ?"), { stored, stored }));
    QVERIFY(data.exec(QStringLiteral("UPDATE PAZARTESI SET AKTIF = ?, MUZIK = ? WHERE ID = 2"), { stored, stored }));
    Database db(data.folder().database());

    SettingsModel settings;
    QVERIFY(settings.load(db));
    QCOMPARE(settings.flag(QStringLiteral("OGRENCI_ANONS")), yes);
    QCOMPARE(settings.flag(QStringLiteral("MUZIK_TUMCAL")), yes);
    // Stored back in the program's own form, the meaning kept.
    QVERIFY(settings.store());
    // Nothing was edited between load() and store(), yet a stored -1 or Evet must now be 1.
    QCOMPARE(data.query(QStringLiteral("SELECT OGRENCI_ANONS FROM GENEL")).toInt(), yes ? 1 : 0);

    // This model was never loaded: setText() and flag() work without a database.
    SettingsModel typed;
    typed.setText(QStringLiteral("CIKIS_ANONS"), stored.toString());
    QCOMPARE(typed.flag(QStringLiteral("CIKIS_ANONS")), yes);

    RecordSource day(db);
    QVERIFY(day.setTable(QStringLiteral("PAZARTESI")));
    QVERIFY(day.refresh());
    // Only ID 2 was changed, so a no here shows that flag() reads the current record and not just
    // any one.
    QVERIFY(!day.flag(QStringLiteral("AKTIF"))); // record 1 is untouched
    day.moveNext();
    QCOMPARE(day.flag(QStringLiteral("AKTIF")), yes);
    QCOMPARE(day.flag(QStringLiteral("MUZIK")), yes);
}

void TestStore::secondViewsOfOneField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("stored"); // in the file before
    QTest::addColumn<QString>("fieldEdit");
    QTest::addColumn<QString>("viewEdit");
    // The columns are stored, fieldEdit, viewEdit, but the test edits the view first: 65 becomes
    // 35, then 48. Three different values, so a stale one cannot pass for a new one.
    QTest::newRow("volume") << "ANONS_SES" << SettingsModel::MusicVolumeView << "65"
                            << "48"
                            << "35";
    // With only two values to choose from, each edit has to flip the last: 1 becomes 0 through the
    // view, then 1 again through the field.
    QTest::newRow("Bitince Başlat") << "ANONS_BASLAT" << SettingsModel::MusicRestartView << "1"
                                    << "1"
                                    << "0";
}

// The music row's boxes show the announcement row's settings: both start from the stored value, an edit in
// either is the value of both at once (each told by changed()), and it is stored, so it is there after a restart.
void TestStore::secondViewsOfOneField()
{
    QFETCH(QString, field);
    QFETCH(QString, view);
    QFETCH(QString, stored);
    QFETCH(QString, fieldEdit);
    QFETCH(QString, viewEdit);
    test::TestDataFolder data;
    // The column name has to be put into the SQL text, since only values can be bound; the value
    // is.
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET %1 = ?").arg(field), { stored }));
    Database db(data.folder().database());
    SettingsModel model;
    QVERIFY(model.load(db));
    QCOMPARE(model.text(view), stored);
    // A view is a second name for a field and not a field itself, so it must not be listed among
    // them.
    QVERIFY(!model.fields().contains(view));
    QSignalSpy changed(&model, &SettingsModel::changed);
    // Who hears of an edit can tell the box edited from the echo in the other box, also for an edit made
    // while it hears (as the music row's rules do).
    QStringList heard;
    // Runs inside setText(), while the change is being told, which is the only time isEcho() says
    // anything about that change.
    QObject::connect(&model, &SettingsModel::changed, &model, [&](const QString& f) {
        heard << f + (model.isEcho() ? QStringLiteral(" echo") : QString());
        // An edit made in the middle of an echo. It is a real edit of another field, so its own
        // signal must not be marked as an echo although the outer one still is.
        if (f == field && model.isEcho())
            model.setText(QStringLiteral("MUZIK_KARISIK"), QStringLiteral("1"));
    });

    model.setText(view, viewEdit);
    QCOMPARE(model.text(field), viewEdit);
    // One signal for the view that was edited, one for the echo in the field, one for the edit
    // made by the handler.
    QCOMPARE(changed.size(), 3);
    QCOMPARE(heard, (QStringList { view, field + QStringLiteral(" echo"), QStringLiteral("MUZIK_KARISIK") }));
    // The mark must be gone once setText() returns, or the next edit would be taken for an echo.
    QVERIFY(!model.isEcho());
    heard.clear();
    // An edit waits in the model until store() writes it.
    QVERIFY(model.hasPendingStore());
    QVERIFY(model.store());
    QCOMPARE(data.query(QStringLiteral("SELECT %1 FROM GENEL").arg(field)).toString(), viewEdit);
    {
        // A restart shows the music row's edit in both rows.
        SettingsModel restarted;
        // A second model on the same database has only the file to go by, so both texts must come
        // from the one stored column.
        QVERIFY(restarted.load(db));
        QCOMPARE(restarted.text(view), viewEdit);
        QCOMPARE(restarted.text(field), viewEdit);
    }

    // Now the other way round. The field is the one edited, so its signal is no echo and the
    // handler above adds no edit of its own.
    model.setText(field, fieldEdit);
    QCOMPARE(model.text(view), fieldEdit);
    QVERIFY(model.store());
    QCOMPARE(data.query(QStringLiteral("SELECT %1 FROM GENEL").arg(field)).toString(), fieldEdit);
    // Loading again into the model that was edited must fill the view from the file too.
    QVERIFY(model.load(db));
    QCOMPARE(model.text(view), fieldEdit);
}

QTEST_GUILESS_MAIN(TestStore)
#include "test_store.moc"
