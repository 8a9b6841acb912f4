// The gradient band paints its colour numbers resolved against the palette at paint time.

#include "theme/colour_number.h"
#include "ui/common/gradient_band.h"

#include <QApplication>
#include <QImage>
#include <QtTest>

using namespace vd;

// Renders a gradient band off screen and samples its two end pixels, then swaps the palette and
// samples again, so a colour resolved once and kept would fail the second round.
class TestGradientBand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandPaintsResolvedColours();
};

void TestGradientBand::bandPaintsResolvedColours()
{
    GradientBand band;
    band.resize(200, 10);
    // 255 is 0x0000FF with red in the low byte, so the left end is pure red; the right end depends
    // on the palette's Highlight.
    band.setColours(ColourNumber(255), ColourNumber(ColourNumber::SystemHighlight));
    QPalette p = band.palette();
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 0, 255));
    // The band is never shown in an active window, so both colour groups get the same highlight.
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 0, 255));
    band.setPalette(p);
    QImage img = band.grab().toImage();
    // The last column comes from the image's width, as a grab on a scaled screen is wider than 200
    // pixels.
    QColor left = img.pixelColor(0, 5), right = img.pixelColor(img.width() - 1, 5);
    // Limits rather than exact values, since an end pixel may already hold a little of the other
    // colour.
    QVERIFY2(left.red() > 240 && left.blue() < 15, qPrintable(left.name()));
    QVERIFY2(right.blue() > 240 && right.red() < 15, qPrintable(right.name()));
    // A new desktop highlight shows without touching the band's colours.
    p.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 255, 0));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0, 255, 0));
    band.setPalette(p);
    img = band.grab().toImage();
    right = img.pixelColor(img.width() - 1, 5);
    QVERIFY2(right.green() > 240 && right.blue() < 15, qPrintable(right.name()));
}

QTEST_MAIN(TestGradientBand)
#include "test_gradient_band.moc"
