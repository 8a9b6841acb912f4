// The shared caption fit: smaller only as far as needed, back to its own size when the caption gets short
// again, a font set from outside as the new size to start from, and controls placed by a layout left alone.
#include "ui/common/text_fit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vd;

class TestTextFitHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsShrinkOnlyAsFarAsNeeded_data();
    void captionsShrinkOnlyAsFarAsNeeded();
    void followsCaptionSizeAndFont();
    void layoutControlsAreLeftAlone();
};

// Three kinds of control with two captions each make six rows. The values must be streamed in the
// order of the columns: kind, caption, shrinks.
void TestTextFitHelper::captionsShrinkOnlyAsFarAsNeeded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shrinks");
    for (const char* kind : { "label", "check box", "button" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, short").arg(QLatin1String(kind)))) << kind << "Kapat" << false;
        QTest::newRow(qPrintable(QStringLiteral("%1, long").arg(QLatin1String(kind))))
            << kind << "Nöbetçi Öğretmenler Görünsün" << true;
    }
}

void TestTextFitHelper::captionsShrinkOnlyAsFarAsNeeded()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(bool, shrinks);
    QWidget window;
    window.setObjectName(QStringLiteral("FrmTest"));
    QWidget* control = nullptr;
    if (kind == QLatin1String("label"))
        control = new QLabel(caption, &window);
    else if (kind == QLatin1String("check box"))
        control = new QCheckBox(caption, &window);
    else
        control = new QPushButton(caption, &window);
    QFont design(QStringLiteral("DejaVu Sans"));
    design.setPointSizeF(10);
    control->setFont(design);
    control->setGeometry(10, 10, 150, 24);
    // Checks the row's own assumption at 10 pt, before any fitting is switched on: in 150 px the
    // short caption must fit and the long one must not. If the installed fonts measure otherwise,
    // the test stops here rather than with a puzzling size later.
    QVERIFY(!text_fit::fits(control, design) == shrinks);
    // The control is not handed to attach() in this test: the watch has to find it by itself when
    // the window is shown. As this runs once per row, repeated calls in one process must do no
    // harm.
    text_fit::watchApplication();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal size = control->font().pointSizeF();
    QVERIFY(text_fit::fits(control, control->font()));
    if (shrinks) {
        QVERIFY2(size < 10, qPrintable(QString::number(size)));
        QFont bigger = control->font();
        // Closes in on the size from above: the chosen one fits and a quarter point more does not.
        // If 7.5 was chosen, 7.75 must be too large, so shrinking further than needed fails.
        bigger.setPointSizeF(size + 0.25);
        QVERIFY2(!text_fit::fits(control, bigger), "a quarter point larger would not fit");
    } else {
        QCOMPARE(size, 10.0);
    }
    QCOMPARE(control->font().family(), design.family());
}

// Takes one label through a series of changes, each starting from the state the last one left. The
// QTRY macros keep the event loop running, so a new fit may come a little after the change that
// caused it.
void TestTextFitHelper::followsCaptionSizeAndFont()
{
    QWidget window;
    window.setObjectName(QStringLiteral("FrmTest"));
    auto* label = new QLabel(QStringLiteral("Durduruldu .."), &window);
    QFont design(QStringLiteral("DejaVu Sans"));
    design.setPointSizeF(18);
    design.setBold(true);
    label->setFont(design);
    label->setGeometry(0, 0, 300, 40);
    text_fit::attach(label);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->font().pointSizeF(), 18.0);

    label->resize(120, 40); // narrower: smaller
    QTRY_VERIFY(label->font().pointSizeF() < 18);
    QVERIFY(text_fit::fits(label, label->font()));
    QVERIFY(label->font().bold());
    // Growing back to exactly 18 shows that the design size is remembered: the label's current
    // font is the shrunken one by now and no longer tells it.
    label->resize(300, 40); // room again: the design size
    QTRY_COMPARE(label->font().pointSizeF(), 18.0);

    label->setText(QStringLiteral("Dersten Çıkış Ziline Kalan Süre")); // a longer caption
    QTRY_VERIFY(label->font().pointSizeF() < 18);
    QVERIFY(text_fit::fits(label, label->font()));
    label->setText(QStringLiteral("1.Ders"));
    QTRY_COMPARE(label->font().pointSizeF(), 18.0);

    // A theme sets another font: its size is the one to start from now.
    QFont theme(QStringLiteral("DejaVu Serif"));
    theme.setPointSizeF(12);
    // The new size must replace the remembered 18, even though the label's font was last set by
    // the fitting itself.
    label->setFont(theme);
    QTRY_COMPARE(label->font().pointSizeF(), 12.0);
    QCOMPARE(label->font().family(), QStringLiteral("DejaVu Serif"));
    // Longer than the caption used at 18 pt, because at 12 pt more text goes into the same 300 px.
    label->setText(QStringLiteral("Dersten Çıkış Ziline Kalan Süre Dersten Çıkış Ziline"));
    QTRY_VERIFY(label->font().pointSizeF() < 12);
    QCOMPARE(label->font().family(), QStringLiteral("DejaVu Serif"));
}

// The button gets no geometry from the test; the layout sizes it. Although attach() is called on
// it directly, its font must stay at 10 pt.
void TestTextFitHelper::layoutControlsAreLeftAlone()
{
    QWidget window;
    window.setObjectName(QStringLiteral("FrmTest"));
    auto* layout = new QHBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Çizelgesini Düzenle"), &window);
    layout->addWidget(button);
    QFont design(QStringLiteral("DejaVu Sans"));
    design.setPointSizeF(10);
    button->setFont(design);
    text_fit::attach(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(button->font().pointSizeF(), 10.0);
    QVERIFY(text_fit::fits(button, button->font())); // the layout gives it room
}

QTEST_MAIN(TestTextFitHelper)
#include "test_text_fit_helper.moc"
