// Controls bound to fields of the settings record: edits reach the file, two controls share a field.

#include "store/database.h"
#include "store/settings_model.h"
#include "test_data.h"
#include "ui/common/settings_binding.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace vd;

class TestSettingsBinding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void finishedEditIsInTheFile();
    void twoControlsOnOneFieldAgree();
    void longTextShowsItsBeginning();
};

void TestSettingsBinding::finishedEditIsInTheFile()
{
    test::TestDataFolder data;
    Database db(data.folder().database());
    SettingsModel model;
    QVERIFY(model.load(db));
    QLineEdit name;
    binding::bind(&model, &name, QStringLiteral("KURUMADI"));
    QCheckBox anons;
    binding::bind(&model, &anons, QStringLiteral("OGRENCI_ANONS"));
    name.setText(QStringLiteral("Şehit Öğretmen İlkokulu"));
    QMetaObject::invokeMethod(&name, "editingFinished");
    QCOMPARE(
        data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Şehit Öğretmen İlkokulu"));
    anons.click();
    QCOMPARE(data.query(QStringLiteral("SELECT OGRENCI_ANONS FROM GENEL")).toInt(), 1);
    // A keystroke without a finished edit reaches the file shortly after, without the orderly close.
    name.setText(QStringLiteral("Yeni Ad"));
    QTRY_COMPARE_WITH_TIMEOUT(
        data.query(QStringLiteral("SELECT KURUMADI FROM GENEL")).toString(), QStringLiteral("Yeni Ad"), 5000);
}

void TestSettingsBinding::twoControlsOnOneFieldAgree()
{
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET ANONS_SES = '65'")));
    Database db(data.folder().database());
    SettingsModel model;
    QLineEdit announcementRow, musicRow;
    binding::bind(&model, &announcementRow, QStringLiteral("ANONS_SES"));
    binding::bind(&model, &musicRow, QStringLiteral("ANONS_SES"));
    QCOMPARE(musicRow.text(), QStringLiteral("70")); // the initial text before the record is loaded
    QVERIFY(model.load(db));
    QCOMPARE(announcementRow.text(), QStringLiteral("65"));
    QCOMPARE(musicRow.text(), QStringLiteral("65"));
    musicRow.setText(QStringLiteral("40"));
    QCOMPARE(announcementRow.text(), QStringLiteral("40"));
    announcementRow.setText(QStringLiteral("55"));
    QVERIFY(model.store());
    QCOMPARE(musicRow.text(), QStringLiteral("55"));
    QCOMPARE(data.query(QStringLiteral("SELECT ANONS_SES FROM GENEL")).toString(), QStringLiteral("55"));
}

void TestSettingsBinding::longTextShowsItsBeginning()
{
    // An exam title or a school name longer than its box is read from its first word, as typed.
    const QString title = QStringLiteral("Üniversite Sınavına (YKS) Kalan Süre");
    test::TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET SINAV_BASLIK = '%1'").arg(title)));
    Database db(data.folder().database());
    SettingsModel model;
    QLineEdit box;
    box.resize(120, 24);
    binding::bind(&model, &box, QStringLiteral("SINAV_BASLIK"));
    QVERIFY(model.load(db));
    QCOMPARE(box.text(), title);
    QCOMPARE(box.cursorPosition(), 0);
    // A value set from elsewhere (a picker, the other control of the field) shows from its beginning too.
    model.setText(QStringLiteral("SINAV_BASLIK"), QStringLiteral("Liselere Geçiş Sınavına (LGS) Kalan"));
    QCOMPARE(box.cursorPosition(), 0);
    // Typing is left alone: the cursor stays where the operator types.
    box.setFocus();
    box.end(false);
    QTest::keyClicks(&box, QStringLiteral(" 2027"));
    QCOMPARE(box.text(), QStringLiteral("Liselere Geçiş Sınavına (LGS) Kalan 2027"));
    QCOMPARE(box.cursorPosition(), box.text().size());
}

QTEST_MAIN(TestSettingsBinding)
#include "test_settings_binding.moc"
