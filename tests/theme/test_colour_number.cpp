/*
 * Checks how colour numbers kept as text are read, turned into colours and written back, and how a
 * theme row carries them through the database. A number is either a 24-bit colour with red in the
 * low byte, or a negative one that stands for a palette colour. decode() runs once for each row of
 * decode_data(); the last test works on a database in a temporary folder of its own.
 */
#include "core/numeric_value.h"
#include "store/database.h"
#include "store/record_source.h"
#include "test_data.h"
#include "theme/colour_number.h"
#include "theme/theme_row.h"

#include <QGuiApplication>
#include <QtTest>

using namespace vd;

class TestColourNumber : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decode_data();
    void decode();
    void systemColourFollowsPalette();
    void encodeRoundTrip();
    void themeRowReadAndDefaults();
};

void TestColourNumber::decode_data()
{
    // An invalid rgb marks a row as a system colour, for which decode() skips the comparison of
    // the resolved colour.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("rgb"); // invalid for a system colour

    QTest::newRow("zero is black") << "0" << true << 0 << QColor(0, 0, 0);
    QTest::newRow("white") << "16777215" << true << 16777215 << QColor(255, 255, 255);
    // 4531747 is 0x452623: the low byte 0x23 is red, 0x26 green and 0x45 blue.
    QTest::newRow("menu button blue, red low byte") << "4531747" << true << 0x00452623 << QColor(0x23, 0x26, 0x45);
    QTest::newRow("pure blue") << "16711680" << true << 16711680 << QColor(0, 0, 255);
    // As 32 bits this is 0x8000000D, so the system index is 13.
    QTest::newRow("highlight system colour") << "-2147483635" << true << -2147483635 << QColor();
    // Leading blanks are skipped and reading stops after the digits. 255 fills only the low byte,
    // which gives pure red.
    QTest::newRow("blanks and trailing text") << "  255 kırmızı" << true << 255 << QColor(255, 0, 0);
    // 254.5 lies midway between 254 and 255 and goes to the even one.
    QTest::newRow("half rounds to even") << "254.5" << true << 254 << QColor(254, 0, 0);
    QTest::newRow("text without a number") << "mavi" << false << 0 << QColor(0, 0, 0);
    QTest::newRow("empty") << "" << false << 0 << QColor(0, 0, 0);
    // One past 0xFFFFFF: the number is refused as a whole, not cut to 24 bits.
    QTest::newRow("above 24 bits") << "16777216" << false << 0 << QColor(0, 0, 0);
    QTest::newRow("below 32 bits") << "-2147483649" << false << 0 << QColor(0, 0, 0);
    // The bounds are those of the rounded number.
    QTest::newRow("fraction rounds down to white") << "16777215.3" << true << 16777215 << QColor(255, 255, 255);
    // The even neighbour is 16777216, already out of range, so the text counts as no number.
    QTest::newRow("fraction rounds up past white") << "16777215.5" << false << 0 << QColor(0, 0, 0);
    QTest::newRow("fraction just past white") << "16777215.7" << false << 0 << QColor(0, 0, 0);
    // Negative as written but 0 once rounded, so it must not be taken for a system colour or
    // refused.
    QTest::newRow("fraction rounds up to black") << "-0.4" << true << 0 << QColor(0, 0, 0);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    QTest::newRow("lowest system number, fraction") << "-2147483648.4" << true << int(-2147483647 - 1) << QColor();
    QTest::newRow("half below the lowest rounds to it") << "-2147483648.5" << true << int(-2147483647 - 1) << QColor();
    // Rounds to -2147483649, one below the lowest 32-bit number.
    QTest::newRow("below the lowest") << "-2147483648.6" << false << 0 << QColor(0, 0, 0);
}

void TestColourNumber::decode()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(int, value);
    QFETCH(QColor, rgb);

    // parse() reports a text without a usable number, while fromText() falls back to 0: "mavi" has
    // no value in the first and is black in the second.
    QCOMPARE(ColourNumber::parse(text).has_value(), isNumber);
    const ColourNumber c = ColourNumber::fromText(text);
    QCOMPARE(c.value(), value);
    QCOMPARE(c.isSystemColour(), !rgb.isValid());
    if (rgb.isValid())
        QCOMPARE(c.resolve(QPalette()), rgb);
}

void TestColourNumber::systemColourFollowsPalette()
{
    const ColourNumber highlight(ColourNumber::SystemHighlight);
    QCOMPARE(highlight.systemIndex(), 13);
    QPalette p;
    // The two roles get different colours, so a number resolved to the wrong role shows up.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(10, 200, 30));
    p.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    QCOMPARE(highlight.resolve(p), QColor(10, 200, 30));
    // The same object must follow a changed palette, so resolve() may not keep an earlier answer.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 0, 90));
    QCOMPARE(highlight.resolve(p), QColor(200, 0, 90));
    // 0x8000000F: button face
    QCOMPARE(ColourNumber::fromText("-2147483633").resolve(p), QColor(1, 2, 3));
}

void TestColourNumber::encodeRoundTrip()
{
    // 0xF0D957, with blue 0xF0 on top and red 0x57 at the bottom, is 15784279.
    QCOMPARE(ColourNumber::fromColor(QColor(0x57, 0xD9, 0xF0)).toText(), QStringLiteral("15784279"));
    // The alpha of 10 is dropped; only the red 255 is left.
    QCOMPARE(ColourNumber::fromColor(QColor(255, 0, 0, 10)).toText(), QStringLiteral("255"));
    // Three different channels, so a swap of two would not go unnoticed.
    const QColor odd(17, 128, 254);
    QCOMPARE(ColourNumber::fromText(ColourNumber::fromColor(odd).toText()).resolve(QPalette()), odd);
}

void TestColourNumber::themeRowReadAndDefaults()
{
    test::TestDataFolder data;
    QVERIFY(data.isValid());
    Database db;
    QVERIFY(db.open(data.folder().database()));
    // A new database has no theme row, and reading one must say so instead of giving defaults.
    QVERIFY(!readThemeRow(db, theme::GeneralTheme).has_value());

    // A name that would break a concatenated query is only a value here.
    const QString odd = QStringLiteral("Pano' OR '1'='1");
    RecordSource src(db);
    src.setThemeQuery(odd);
    QVERIFY(src.refresh());
    QVERIFY(addDefaultThemeRow(src));
    // The stored odd name must not match a lookup of another theme.
    QVERIFY(!readThemeRow(db, theme::GeneralTheme).has_value());

    const auto row = readThemeRow(db, odd);
    QVERIFY(row.has_value());
    const ThemeRow d = ThemeRow::defaults(odd);
    QCOMPARE(row->name, odd);
    QCOMPARE(row->font, d.font);
    // Compared as numbers, so the test does not depend on how the database spells them.
    QCOMPARE(numericValue(row->size), 8.0);
    QCOMPARE(ColourNumber::fromText(row->textColour).value(), 16777215);
    QCOMPARE(ColourNumber::fromText(row->bandStart1).value(), 16711680);
    QCOMPARE(ColourNumber::fromText(row->bandEnd1).value(), 0);
    // The same colour as 15784279 above: red 0x57, green 0xD9, blue 0xF0.
    QCOMPARE(ColourNumber::fromText(row->bandStart2).value(), 0x00F0D957);
    QCOMPARE(ColourNumber::fromText(row->bandEnd2).value(), ColourNumber::SystemHighlight);
    QCOMPARE(ColourNumber::fromText(row->buttonColour).value(), 16777215);
    QVERIFY(!row->bold && !row->italic);
    // Counted over a separate connection: the row has reached the database, and the lookups that
    // found nothing added none.
    QCOMPARE(data.query("SELECT COUNT(*) FROM TEMA").toInt(), 1);
}

QTEST_MAIN(TestColourNumber)
#include "test_colour_number.moc"
