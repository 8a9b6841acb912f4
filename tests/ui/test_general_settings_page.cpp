// The general settings page on a real settings record.
#include "test_data.h"

#include "store/database.h"
#include "store/settings_model.h"
#include "ui/common/page_frame.h"
#include "ui/control/general_settings_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace vd;
using namespace vd::test;

class TestGeneralSettingsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void examTimeShowsItsStart_data();
    void examTimeShowsItsStart();
};

void TestGeneralSettingsPage::examTimeShowsItsStart_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("field");
    QTest::newRow("exam 1") << "Text29"
                            << "SINAV_SAAT";
    QTest::newRow("exam 2") << "Text31"
                            << "SINAV_SAAT2";
}

// An exam time wider than its box ("09:00:00") shows its beginning, "09:00", not its end "00:00": when the
// record loads, when the value changes elsewhere, and once the operator has typed and left the box.
void TestGeneralSettingsPage::examTimeShowsItsStart()
{
    QFETCH(QString, box);
    QFETCH(QString, field);
    TestDataFolder data;
    QVERIFY(data.exec(QStringLiteral("UPDATE GENEL SET %1 = '09:00:00'").arg(field)));
    Database db(data.folder().database());
    SettingsModel settings;
    QVERIFY(settings.load(db));
    PageFrame frame(QStringLiteral("FrameXp5"), QStringLiteral("Genel Ayarlar"));
    frame.resize(12000 / 15, 8000 / 15);
    GeneralSettingsPage page(&frame, &settings, data.folder());
    QLineEdit other(&frame);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    auto* edit = frame.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("09:00:00"));
    // The case that matters: the whole text does not fit.
    QVERIFY(edit->fontMetrics().horizontalAdvance(edit->text()) > edit->contentsRect().width() - 4);
    QCOMPARE(edit->cursorPosition(), 0);

    settings.setText(field, QStringLiteral("13:45:00"));
    QCOMPARE(edit->text(), QStringLiteral("13:45:00"));
    QCOMPARE(edit->cursorPosition(), 0);

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("10:30:00"));
    QCOMPARE(edit->cursorPosition(), 8); // typing goes on at the end
    other.setFocus(); // leaving the box
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->cursorPosition(), 0);
    QCOMPARE(settings.text(field), QStringLiteral("10:30:00"));
}

QTEST_MAIN(TestGeneralSettingsPage)
#include "test_general_settings_page.moc"
