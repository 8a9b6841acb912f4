// The theme editor's rules that need no window: the "Pano Saat" sample is the board's own date and clock text.
#include "theme/theme_editor_rules.h"

#include <QLocale>
#include <QTest>

using namespace vd;

class TestThemeEditorRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockSampleAsOnTheBoard_data();
    void clockSampleAsOnTheBoard();
    void cleanup() { QLocale::setDefault(QLocale::system()); }
};

void TestThemeEditorRules::clockSampleAsOnTheBoard_data()
{
    QTest::addColumn<QString>("locale"); // the desktop's locale, as the program sees it
    QTest::newRow("Turkish system") << "tr_TR";
    QTest::newRow("English system") << "en_US";
    QTest::newRow("German system") << "de_DE";
    QTest::newRow("C.UTF-8") << "C";
}

// Turkish month and weekday names on any desktop, then two blanks and the board's clock, as the board shows them.
void TestThemeEditorRules::clockSampleAsOnTheBoard()
{
    QFETCH(QString, locale);
    QLocale::setDefault(QLocale(locale));
    theme_editor::SampleSources s;
    s.now = QDateTime(QDate(2027, 5, 18), QTime(8, 5, 42));
    QCOMPARE(
        theme_editor::band1SampleText(QStringLiteral("Pano Saat"), s), QStringLiteral("18 Mayıs 2027 Salı  08:05:42"));
}

QTEST_GUILESS_MAIN(TestThemeEditorRules)
#include "test_theme_editor_rules.moc"
