// The general theme on the control window's elements: a colour number that names a system colour is
// looked up again whenever the desktop's colours change, so the new colours show without a restart.
#include "theme/theme_row.h"
#include "ui/common/gradient_band.h"
#include "ui/common/menu_button.h"
#include "ui/common/rule_line.h"
#include "ui/common/system_colour.h"
#include "ui/control/control_theme.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>

using namespace vd;

namespace {

// The cast sets the sign bit, so the text holds a negative number: 0x8000000D becomes
// "-2147483635".
const QString Highlight = QString::number(qint32(0x8000000D)); // the system highlight colour

// Changes one role in a copy of the application palette, in its active, inactive and disabled
// groups alike, and installs the copy, so that the other roles keep their colours.
void setDesktopHighlight(const QColor& c)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Highlight, c);
    QApplication::setPalette(p);
}

// Owns the widgets and hands out plain pointers to them through list(), so it has to outlive each
// use of that list.
struct Targets {
    MenuButton button { QStringLiteral("ButtonOffice1"), QStringLiteral("Giriş") };
    QLabel institution;
    QLabel value;
    RuleLine rule { QStringLiteral("Line3") };
    GradientBand band1;
    GradientBand band2;
    ControlThemeTargets list()
    {
        ControlThemeTargets t;
        t.menuButtons = { &button };
        t.band1 = &band1;
        t.band2 = { &band2 };
        t.institutionName = &institution;
        t.values = { &value };
        t.rules = { &rule };
        return t;
    }
};

} // namespace

class TestControlTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void systemColoursFollowTheDesktop_data();
    void systemColoursFollowTheDesktop();
    void plainColourStaysAfterASystemColour();
};

// The element names are keys into the test's table of readers; a name without a reader there would
// give an empty function, which cannot be called.
void TestControlTheme::systemColoursFollowTheDesktop_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("menu button caption, YAZI_RENK") << "button";
    QTest::newRow("institution name, YAZI_RENK") << "institution";
    QTest::newRow("status value, BUTON_RENK") << "value";
    QTest::newRow("status rule, BUTON_RENK") << "rule";
    QTest::newRow("band 1 start, BAS_RENK_1") << "band1";
    QTest::newRow("band 2 end, BIT_RENK_2") << "band2";
}

void TestControlTheme::systemColoursFollowTheDesktop()
{
    QFETCH(QString, element);
    // The palette belongs to the whole application, so it is put back at the end for the next data
    // row.
    const QPalette before = QApplication::palette();
    setDesktopHighlight(QColor(10, 20, 200));
    Targets t;
    ThemeRow row = ThemeRow::defaults(QStringLiteral("Genel Tema"));
    // The four fields get the same number, so each data row needs to look at its own element only.
    row.textColour = row.buttonColour = row.bandStart1 = row.bandEnd2 = Highlight;
    applyControlTheme(row, t.list());
    // The readers hold the targets by reference and ask anew at each call, so the same entry
    // serves before and after a change.
    const QHash<QString, std::function<QColor()>> drawn {
        { "button", [&] { return t.button.textColour(); } },
        { "institution", [&] { return t.institution.palette().color(QPalette::WindowText); } },
        { "value", [&] { return t.value.palette().color(QPalette::WindowText); } },
        { "rule", [&] { return t.rule.colour(); } },
        { "band1", [&] { return t.band1.resolvedStart(); } },
        { "band2", [&] { return t.band2.resolvedEnd(); } },
    };
    QCOMPARE(drawn[element](), QColor(10, 20, 200));
    // The desktop's colours change while the program runs: the element follows at once, twice over.
    setDesktopHighlight(QColor(200, 30, 40));
    QTRY_COMPARE(drawn[element](), QColor(200, 30, 40));
    setDesktopHighlight(QColor(0, 150, 60));
    // The second change shows that the first refresh kept the system number and did not replace it
    // with the fixed colour found then.
    QTRY_COMPARE(drawn[element](), QColor(0, 150, 60));
    QApplication::setPalette(before);
}

// A theme applied again with a plain colour no longer follows the desktop.
void TestControlTheme::plainColourStaysAfterASystemColour()
{
    const QPalette before = QApplication::palette();
    Targets t;
    ThemeRow row = ThemeRow::defaults(QStringLiteral("Genel Tema"));
    row.textColour = row.buttonColour = Highlight;
    applyControlTheme(row, t.list());
    // Red is the lowest byte of the number, so 255 gives QColor(255, 0, 0).
    row.textColour = row.buttonColour = QStringLiteral("255"); // red
    applyControlTheme(row, t.list());
    setDesktopHighlight(QColor(0, 150, 60));
    // Gives a refresh left over from the first theme time to arrive; without the wait the
    // comparisons could pass before it overwrote the red.
    QTest::qWait(50);
    QCOMPARE(t.button.textColour(), QColor(255, 0, 0));
    QCOMPARE(t.value.palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(t.rule.colour(), QColor(255, 0, 0));
    QApplication::setPalette(before);
}

QTEST_MAIN(TestControlTheme)
#include "test_control_theme.moc"
