// The paste of a copied day onto a day table of a real database: the copy is checked whole before the first
// cell is written, and a store that refuses a cell halfway leaves the day as it was.
#include "export/day_copy.h"
#include "export/day_sheet.h"
#include "schedule/day_table_model.h"
#include "store/database.h"
#include "store/store_error.h"
#include "test_data.h"

#include <QFile>
#include <QTest>

using namespace vd;

namespace {
// The day table's rows as "ID|AKTIF|OGRENCI|..." lines, to compare before and after.
QStringList rowsOf(test::TestDataFolder& data, const QString& table)
{
    QStringList rows;
    for (int id = 1; id <= 20; ++id) {
        QStringList fields;
        for (const char* f : { "AKTIF", "OGRENCI", "OGRETMEN", "CIKIS", "MUZIK", "CIKIS_MESAJ" })
            fields << data.query(QStringLiteral("SELECT %1 FROM %2 WHERE ID = ?").arg(QLatin1String(f), table), { id })
                          .toString();
        rows << fields.join(u'|');
    }
    return rows;
}
} // namespace

class TestDaySheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasteIsWholeOrNothing_data();
    void pasteIsWholeOrNothing();
};

void TestDaySheet::pasteIsWholeOrNothing_data()
{
    QTest::addColumn<QString>("fault"); // "" for none
    QTest::addColumn<QString>("words"); // of the message
    QTest::newRow("a good copy is pasted") << ""
                                           << "";
    QTest::newRow("a damaged cell") << "cell"
                                    << "Kopya dosyası bozuk: 7. satırın \"Öğretmen\" hücresi geçersiz (\"25:99\")";
    QTest::newRow("another shape") << "shape"
                                   << "Kopya dosyası bu günün çizelgesine uymuyor";
    QTest::newRow("the store refuses a row halfway") << "store"
                                                     << "Yapıştırılan gün veritabanına yazılamadı";
    QTest::newRow("no copy file") << "missing"
                                  << "";
}

void TestDaySheet::pasteIsWholeOrNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, words);
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE PAZARTESI SET AKTIF = 1, OGRENCI = '08:30', OGRETMEN = '08:35', "
                                     "CIKIS = '09:15', CIKIS_MESAJ = 'pazartesi'")));
    QVERIFY(data.exec(QStringLiteral("UPDATE SALI SET OGRENCI = '10:00', CIKIS_MESAJ = 'salı'")));
    Database db(data.folder().database());
    DayTableModel model(db.connection());
    const QString copyFile = data.folder().copyFile();

    QVERIFY(model.showTable(QStringLiteral("PAZARTESI")));
    QVERIFY(day_sheet::copy(model, copyFile).ok());
    std::optional<CellGrid> copy = DayCopy::load(copyFile, nullptr);
    QVERIFY(copy);
    if (fault == QLatin1String("cell")) {
        copy->setText(7, 1 + DayTableModel::Teacher, QStringLiteral("25:99"));
        QVERIFY(DayCopy::save(copyFile, *copy, nullptr));
    } else if (fault == QLatin1String("shape")) {
        CellGrid narrow(copy->rowCount(), copy->columnCount() - 1);
        QVERIFY(DayCopy::save(copyFile, narrow, nullptr));
    } else if (fault == QLatin1String("store")) {
        // The twelfth slot cannot be written: the eleven before it must not stay written either.
        QVERIFY(data.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON SALI WHEN NEW.ID = 12 "
                                         "BEGIN SELECT RAISE(ABORT, 'kilitli'); END")));
    } else if (fault == QLatin1String("missing")) {
        QVERIFY(QFile::remove(copyFile));
    }

    const QStringList before = rowsOf(data, QStringLiteral("SALI"));
    QVERIFY(model.showTable(QStringLiteral("SALI")));
    std::optional<StoreError> storeError;
    const Result pasted = day_sheet::paste(model, db, copyFile, QStringLiteral("SALI"), &storeError);
    if (fault.isEmpty()) {
        QVERIFY2(pasted.ok(), qPrintable(pasted.message()));
        QCOMPARE(rowsOf(data, QStringLiteral("SALI")), rowsOf(data, QStringLiteral("PAZARTESI")));
        QVERIFY(!storeError);
        return;
    }
    QVERIFY(!pasted.ok());
    QVERIFY(!pasted.message().isEmpty());
    QVERIFY2(pasted.message().contains(words), qPrintable(pasted.message()));
    QCOMPARE(rowsOf(data, QStringLiteral("SALI")), before);
    // The model shows what is stored, not the half-written paste.
    QCOMPARE(model.cellText(0, DayTableModel::ExitMessage), QStringLiteral("salı"));
    QCOMPARE(storeError.has_value(), fault == QLatin1String("store"));
    if (storeError)
        QCOMPARE(storeError->file, data.folder().database());
}

QTEST_GUILESS_MAIN(TestDaySheet)
#include "test_day_sheet.moc"
