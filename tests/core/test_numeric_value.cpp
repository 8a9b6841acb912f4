// The numeric value of a text, as every volume, interval, colour and size typed into a box is read.

#include "core/numeric_value.h"

#include <QtTest>

using namespace vd;

// Each row sends one text through both numericValue and numericInt, so the fraction and its
// rounding are checked on the same input.
class TestNumericValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numericValueOfText_data();
    void numericValueOfText();
};

void TestNumericValue::numericValueOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("whole");
    QTest::newRow("plain") << "80" << 80.0 << 80;
    // A half goes to the even neighbour: 84.5 gives 84 and 85.5 gives 86, where rounding halves up
    // would give 85 and 86.
    QTest::newRow("half down to even") << "84.5" << 84.5 << 84;
    QTest::newRow("half up to even") << "85.5" << 85.5 << 86;
    QTest::newRow("no leading number") << "abc" << 0.0 << 0;
    // Empty text gives 0 just as text without a number does, so a caller cannot tell either from a
    // typed 0.
    QTest::newRow("empty") << "" << 0.0 << 0;
    QTest::newRow("leading blanks, trailing text") << "  12 %" << 12.0 << 12;
    // The same rule below zero: -2 is the even neighbour, not -3.
    QTest::newRow("negative half") << "-2.5" << -2.5 << -2;
    // Only 13 above the smallest 32-bit int, so the sign must be applied without overflowing on
    // the way.
    QTest::newRow("colour number") << "-2147483635" << -2147483635.0 << -2147483635;
    QTest::newRow("exponent") << "1e2" << 100.0 << 100;
    QTest::newRow("point without digits") << "." << 0.0 << 0;
    // Reading stops at the comma, so the whole number is 9 and not 10, as 9.75 would round.
    QTest::newRow("comma is not a point") << "9,75" << 9.0 << 9;
    // An exponent sign counts only with digits after it: a volume typed "80e" is 80, not a muted 0.
    QTest::newRow("exponent sign without digits") << "12e" << 12.0 << 12;
    QTest::newRow("capital exponent sign without digits") << "80E %" << 80.0 << 80;
    QTest::newRow("exponent sign and plus without digits") << "12e+" << 12.0 << 12;
    QTest::newRow("exponent sign and minus without digits") << "12e-x" << 12.0 << 12;
    QTest::newRow("negative exponent") << "125e-1" << 12.5 << 12;
    QTest::newRow("fraction with exponent") << "1.5E+1" << 15.0 << 15;
    // Blanks between digits are skipped rather than ending the number, so 1 and 2 join to 12.
    QTest::newRow("blanks inside the number") << " 1 2 " << 12.0 << 12;
}

void TestNumericValue::numericValueOfText()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(int, whole);
    QCOMPARE(numericValue(text), value);
    QCOMPARE(numericInt(text), whole);
}

QTEST_GUILESS_MAIN(TestNumericValue)
#include "test_numeric_value.moc"
