// The theme editor's rules that need no window: the "Pano Saat" sample follows the system's language.
#include "theme/theme_editor_rules.h"

#include <QLocale>
#include <QTest>

using namespace vd;

class TestThemeEditorRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clockSampleInTheSystemLanguage_data();
    void clockSampleInTheSystemLanguage();
    void cleanup() { QLocale::setDefault(QLocale::system()); }
};

void TestThemeEditorRules::clockSampleInTheSystemLanguage_data()
{
    QTest::addColumn<QString>("locale"); // the system's locale, as the program sees it
    QTest::addColumn<QString>("date");
    QTest::newRow("Turkish system") << "tr_TR"
                                    << "30 Aralık 2026 Çarşamba";
    QTest::newRow("English system") << "en_US"
                                    << "30 December 2026 Wednesday";
    QTest::newRow("German system") << "de_DE"
                                   << "30 Dezember 2026 Mittwoch";
}

// Turkish month and weekday names on a Turkish system, the system's own names otherwise, then two blanks
// and the time.
void TestThemeEditorRules::clockSampleInTheSystemLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QLocale::setDefault(QLocale(locale));
    theme_editor::SampleSources s;
    s.now = QDateTime(QDate(2026, 12, 30), QTime(8, 15, 42));
    const QString text = theme_editor::band1SampleText(QStringLiteral("Pano Saat"), s);
    QVERIFY2(text.startsWith(date + QStringLiteral("  ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("8:15:42")), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestThemeEditorRules)
#include "test_theme_editor_rules.moc"
