// The board's own conversion of decoded video frames, checked against Qt's conversion of the same frames and
// against colours known by heart.
#include "ui/board/video_frame_image.h"

#include <QGuiApplication>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

using namespace vd;

// Makes these enums known to Qt's metatype system, through which QTest's addColumn and QFETCH
// carry the pixel format, colour space and range of a test row.
Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorSpace)
Q_DECLARE_METATYPE(QVideoFrameFormat::ColorRange)

namespace {
// The samples are held as int so that the gradients can be computed without 8-bit overflow.
// makeFrame casts them to uchar when it stores them, so values must lie in 0..255; 256 would be
// stored as 0.
struct Yuv {
    int y, u, v;
};

// A frame of `format` whose samples come from `at(x, y)` (chroma taken at the even pixel of each 2x2 block).
QVideoFrame makeFrame(QVideoFrameFormat::PixelFormat pixels, QSize size, QVideoFrameFormat::ColorSpace space,
    QVideoFrameFormat::ColorRange range, const std::function<Yuv(int, int)>& at)
{
    // Colour space and range are only labels on the frame: makeFrame stores the samples unchanged.
    // The same numbers can therefore stand for different colours, and it is for the converter to
    // read the labels.
    QVideoFrameFormat format(size, pixels);
    format.setColorSpace(space);
    format.setColorRange(range);
    QVideoFrame frame(format);
    // When the memory cannot be mapped the caller gets a default-constructed frame, for which
    // isValid() is false.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Lines are addressed through bytesPerLine, not the width, because a line may be padded at its
    // end.
    for (int row = 0; row < size.height(); ++row)
        for (int x = 0; x < size.width(); ++x)
            frame.bits(0)[row * frame.bytesPerLine(0) + x] = uchar(at(x, row).y);
    // As many chroma rows and columns as the planes hold (for an odd size Qt's layout has one less).
    const int step = pixels == QVideoFrameFormat::Format_NV12 || pixels == QVideoFrameFormat::Format_NV21 ? 2 : 1;
    // Rounded up so that an odd last pixel has chroma too: 321x241 asks for 161 columns and 121
    // rows. The loop below then lowers both to what the smallest chroma plane holds, which keeps
    // the writes inside the mapped memory.
    int chromaRows = (size.height() + 1) / 2, chromaColumns = (size.width() + 1) / 2;
    for (int plane = 1; plane < frame.planeCount(); ++plane) {
        // Whole lines that fit the plane: its mapped bytes divided by its stride.
        chromaRows = std::min(chromaRows, frame.mappedBytes(plane) / frame.bytesPerLine(plane));
        // With interleaved chroma a column takes two bytes, so a 96-byte line holds 48 columns;
        // with separate planes it takes one.
        chromaColumns = std::min(chromaColumns, frame.bytesPerLine(plane) / step);
    }
    for (int row = 0; row < chromaRows; ++row)
        for (int x = 0; x < chromaColumns; ++x) {
            // Doubling stays inside the picture even at an odd size: for width 321 the last
            // possible column is 160, which samples x = 320.
            const Yuv s = at(2 * x, 2 * row);
            switch (pixels) {
            case QVideoFrameFormat::Format_YUV420P:
                frame.bits(1)[row * frame.bytesPerLine(1) + x] = uchar(s.u);
                frame.bits(2)[row * frame.bytesPerLine(2) + x] = uchar(s.v);
                break;
            // The same three planes as YUV420P, but with V in the second and U in the third.
            case QVideoFrameFormat::Format_YV12:
                frame.bits(1)[row * frame.bytesPerLine(1) + x] = uchar(s.v);
                frame.bits(2)[row * frame.bytesPerLine(2) + x] = uchar(s.u);
                break;
            // One chroma plane of byte pairs, U first; NV21 below has V first.
            case QVideoFrameFormat::Format_NV12:
                frame.bits(1)[row * frame.bytesPerLine(1) + 2 * x] = uchar(s.u);
                frame.bits(1)[row * frame.bytesPerLine(1) + 2 * x + 1] = uchar(s.v);
                break;
            // Any format without a case above would also be written as NV21, so callers must pass
            // one of the four.
            default: // NV21
                frame.bits(1)[row * frame.bytesPerLine(1) + 2 * x] = uchar(s.v);
                frame.bits(1)[row * frame.bytesPerLine(1) + 2 * x + 1] = uchar(s.u);
                break;
            }
        }
    // Has to come before the frame is handed out: while it is mapped for writing it cannot be
    // mapped again for reading, and the conversions need to read it.
    frame.unmap();
    return frame;
}

// Compares channel by channel and returns the largest single gap, not a sum: (10, 20, 30) against
// (12, 17, 30) gives 3. Both images must have the same size, since b is read at a's coordinates.
// `where` gets the first pixel with the worst gap, row by row, and is left alone when the images
// are equal.
int largestDifference(const QImage& a, const QImage& b, QPoint* where)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max(
                { std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            if (d > worst) {
                worst = d;
                *where = QPoint(x, y);
            }
        }
    return worst;
}
} // namespace

// Apart from the BGRA case, the tests build a frame with makeFrame, pass it to videoFrameImage and
// judge the resulting QImage. Each `_data` function fills the table for the test of the same name,
// which QTest runs once per row.
class TestVideoFrameImage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesQtsConversion_data();
    void matchesQtsConversion();
    void knownColours_data();
    void knownColours();
    void convertedAtTheSizeShown_data();
    void convertedAtTheSizeShown();
    void oddSizedFrame();
    void otherFormatsAreLeftToQt();
};

void TestVideoFrameImage::matchesQtsConversion_data()
{
    // Qt's own conversion on the CPU knows BT.601 in video range only (it treats every frame so); the other
    // colour spaces and ranges are checked by known colours below.
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixels");
    // The four differ only in where U and V are stored, so the same gradients must give the same
    // picture for each row.
    QTest::newRow("YUV420P") << QVideoFrameFormat::Format_YUV420P;
    QTest::newRow("YV12") << QVideoFrameFormat::Format_YV12;
    QTest::newRow("NV12") << QVideoFrameFormat::Format_NV12;
    QTest::newRow("NV21") << QVideoFrameFormat::Format_NV21;
}

void TestVideoFrameImage::matchesQtsConversion()
{
    QFETCH(QVideoFrameFormat::PixelFormat, pixels);
    const auto space = QVideoFrameFormat::ColorSpace_BT601;
    const auto range = QVideoFrameFormat::ColorRange_Video;
    // Slow gradients over the whole sample range (chroma changes little from one block to the next, so a
    // converter that blends neighbouring chroma samples gives nearly the same colour).
    const QSize size(96, 64);
    // Luma and V run along x, U along y. At x = 95 luma is 16 + 219 = 235 and V is 240 - 224 = 16;
    // at y = 63 U is 16 + 224 = 240. The samples thus reach both ends of video range without
    // leaving it.
    const QVideoFrame frame = makeFrame(pixels, size, space, range, [](int x, int y) {
        return Yuv { 16 + (x * 219) / 95, 16 + (y * 224) / 63, 240 - (x * 224) / 95 };
    });
    QVERIFY(frame.isValid());
    const QImage ours = videoFrameImage(frame);
    const QImage qt = frame.toImage();
    // The sizes are settled first because largestDifference relies on them being equal.
    QCOMPARE(ours.size(), size);
    QCOMPARE(qt.size(), size);
    QPoint at;
    const int worst = largestDifference(ours, qt.convertToFormat(QImage::Format_RGB32), &at);
    // Four steps leave room for rounding and blended chroma, but not for swapped planes: at the
    // top left U is 16 and V is 240, which gives a red of about 179 one way round and 0 the other.
    QVERIFY2(worst <= 4,
        qPrintable(QStringLiteral("%1 apart at %2,%3: ours %4, Qt's %5")
                       .arg(worst)
                       .arg(at.x())
                       .arg(at.y())
                       .arg(QColor(ours.pixel(at)).name(), QColor(qt.pixel(at)).name())));
}

void TestVideoFrameImage::knownColours_data()
{
    QTest::addColumn<QVideoFrameFormat::ColorSpace>("space");
    QTest::addColumn<QVideoFrameFormat::ColorRange>("range");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("u");
    QTest::addColumn<int>("v");
    QTest::addColumn<QColor>("colour");
    const auto bt601 = QVideoFrameFormat::ColorSpace_BT601;
    const auto bt709 = QVideoFrameFormat::ColorSpace_BT709;
    const auto video = QVideoFrameFormat::ColorRange_Video;
    const auto full = QVideoFrameFormat::ColorRange_Full;
    QTest::newRow("video black") << bt601 << video << 16 << 128 << 128 << QColor(0, 0, 0);
    QTest::newRow("video white") << bt601 << video << 235 << 128 << 128 << QColor(255, 255, 255);
    // Luma 4 scales to about (4 - 16) * 1.164 = -14, so the result has to be clamped to 0; cut to
    // a byte it would be 242, nearly white.
    QTest::newRow("below video black stays black") << bt601 << video << 4 << 128 << 128 << QColor(0, 0, 0);
    QTest::newRow("full grey") << bt709 << full << 128 << 128 << 128 << QColor(128, 128, 128);
    QTest::newRow("full black") << bt601 << full << 0 << 128 << 128 << QColor(0, 0, 0);
    // Rounded samples do not give the pure colour back exactly: red comes to 76 + 1.402 * 127 =
    // 254. The test allows for this.
    QTest::newRow("BT.601 full-range red") << bt601 << full << 76 << 85 << 255 << QColor(255, 0, 0);
    // This row and the next are the same red under two matrices. Red weighs 0.299 in BT.601 and
    // 0.2126 in BT.709, so luma is 16 + 219 * 0.299 = 81 or 16 + 219 * 0.2126 = 63. A converter
    // that ignored the colour space would miss one of them.
    QTest::newRow("BT.601 red") << bt601 << video << 81 << 90 << 240 << QColor(255, 0, 0);
    QTest::newRow("BT.709 red") << bt709 << video << 63 << 102 << 240 << QColor(255, 0, 0);
    QTest::newRow("BT.709 blue") << bt709 << video << 32 << 240 << 118 << QColor(0, 0, 255);
    QTest::newRow("BT.709 video-range green") << bt709 << video << 173 << 42 << 26 << QColor(0, 255, 0);
}

void TestVideoFrameImage::knownColours()
{
    QFETCH(QVideoFrameFormat::ColorSpace, space);
    QFETCH(QVideoFrameFormat::ColorRange, range);
    QFETCH(int, y);
    QFETCH(int, u);
    QFETCH(int, v);
    QFETCH(QColor, colour);
    // Every sample is the same, so the colour does not depend on how chroma is spread over the
    // pixels.
    const QVideoFrame frame = makeFrame(QVideoFrameFormat::Format_YUV420P, QSize(8, 4), space, range, [&](int, int) {
        return Yuv { y, u, v };
    });
    const QImage image = videoFrameImage(frame);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    // A pixel away from the first row and column; the picture is flat, so any other would do.
    const QColor got = image.pixelColor(5, 3);
    QVERIFY2(std::abs(got.red() - colour.red()) <= 2 && std::abs(got.green() - colour.green()) <= 2
            && std::abs(got.blue() - colour.blue()) <= 2,
        qPrintable(got.name()));
}

void TestVideoFrameImage::convertedAtTheSizeShown_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("shown");
    // The scale is no whole number (640 / 1101 is about 0.58), so source pixels are repeated
    // unevenly.
    QTest::newRow("up, 640x360 on 1101x619") << QSize(640, 360) << QSize(1101, 619);
    QTest::newRow("down, 1920x1080 on 854x480") << QSize(1920, 1080) << QSize(854, 480);
    // The halves are 161 and 121, both odd, so the seams run through the middle of 2x2 chroma
    // blocks: columns 160 and 161 share one sample.
    QTest::newRow("on an odd size, 322x242 on 501x377") << QSize(322, 242) << QSize(501, 377);
}

void TestVideoFrameImage::convertedAtTheSizeShown()
{
    QFETCH(QSize, source);
    QFETCH(QSize, shown);
    // Four quarters: red, green / blue, white (BT.601, video range); the picture keeps them where they were.
    const int halfWidth = source.width() / 2;
    const int halfHeight = source.height() / 2;
    const QVideoFrame frame = makeFrame(QVideoFrameFormat::Format_YUV420P, source, QVideoFrameFormat::ColorSpace_BT601,
        QVideoFrameFormat::ColorRange_Video, [&](int x, int y) {
            const bool right = x >= halfWidth, bottom = y >= halfHeight;
            if (!right && !bottom)
                return Yuv { 81, 90, 240 }; // red
            if (right && !bottom)
                return Yuv { 145, 54, 34 }; // green
            if (!right)
                return Yuv { 41, 240, 110 }; // blue
            return Yuv { 235, 128, 128 }; // white
        });
    const QImage image = videoFrameImage(frame, shown);
    QCOMPARE(image.size(), shown);
    // White is tested first because it would pass the red test as well. A blend in which no
    // channel exceeds 200 gives '?', which matches no expected quarter.
    auto colourAt = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 'w'
            : c.red() > 200                                       ? 'r'
            : c.green() > 200                                     ? 'g'
            : c.blue() > 200                                      ? 'b'
                                                                  : '?';
    };
    // Each output pixel's colour is the one of the source pixel under its centre.
    const double sx = double(source.width()) / shown.width(), sy = double(source.height()) / shown.height();
    // Steps of 5 and 7 are odd, so the grid visits even and odd columns and rows alike.
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 5) {
            // The half moves from a pixel's corner to its centre. For 640 on 1101 the last column
            // gives 1100.5 * 640 / 1101 = 639.7, that is source column 639, the last one.
            const int fromX = int((x + 0.5) * sx), fromY = int((y + 0.5) * sy);
            // Two pixels on either side are left out: with a half of 161, source columns 159 to
            // 163.
            if (std::abs(fromX - halfWidth) <= 2 || std::abs(fromY - halfHeight) <= 2)
                continue; // next to a seam: chroma is shared by 2x2 blocks
            const char expected
                = fromY < halfHeight ? (fromX < halfWidth ? 'r' : 'g') : (fromX < halfWidth ? 'b' : 'w');
            if (colourAt(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("at %1,%2: %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixelColor(x, y).name())
                                     .arg(QChar::fromLatin1(expected))));
        }
    // The corners are the source's corners.
    QCOMPARE(colourAt(0, 0), 'r');
    // The grid can stop short of the far edges (at 854 wide it ends at x = 850), so the last
    // column and row are checked here.
    QCOMPARE(colourAt(shown.width() - 1, 0), 'g');
    QCOMPARE(colourAt(0, shown.height() - 1), 'b');
    QCOMPARE(colourAt(shown.width() - 1, shown.height() - 1), 'w');
}

void TestVideoFrameImage::oddSizedFrame()
{
    // An odd width and height: Qt lays the chroma planes out at half the luma's stride, so the last chroma
    // column and row are not there; the picture still comes whole, from what the planes hold.
    const QVideoFrame frame = makeFrame(QVideoFrameFormat::Format_YUV420P, QSize(321, 241),
        QVideoFrameFormat::ColorSpace_BT601, QVideoFrameFormat::ColorRange_Video, [](int, int) {
            return Yuv { 81, 90, 240 };
        });
    // An empty QSize asks for the frame's own size; the second size scales the picture down.
    for (const QSize shown : { QSize(), QSize(160, 120) }) {
        const QImage image = videoFrameImage(frame, shown);
        QCOMPARE(image.size(), shown.isEmpty() ? QSize(321, 241) : shown);
        // The bottom right pixel is the one whose chroma column and row may not exist. As the
        // frame is one flat red, any sample really held gives the right colour there, while zero
        // bytes read as chroma would turn it green.
        for (const QPoint at : { QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1) }) {
            const QColor c = image.pixelColor(at);
            QVERIFY2(c.red() > 240 && c.green() < 15 && c.blue() < 15, qPrintable(c.name()));
        }
    }
}

void TestVideoFrameImage::otherFormatsAreLeftToQt()
{
    // A packed format with one plane and four bytes a pixel, so makeFrame, which writes separate
    // luma and chroma, cannot fill it.
    QVideoFrame frame(QVideoFrameFormat(QSize(4, 2), QVideoFrameFormat::Format_BGRA8888));
    QVERIFY(frame.map(QVideoFrame::WriteOnly));
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x) {
            uchar* p = frame.bits(0) + row * frame.bytesPerLine(0) + 4 * x;
            // Three different values, so that exchanged channels would show: with red and blue
            // swapped the pixel would read (200, 100, 50).
            p[0] = 200; // B
            p[1] = 100; // G
            p[2] = 50; // R
            p[3] = 255;
        }
    frame.unmap();
    const QImage image = videoFrameImage(frame);
    QCOMPARE(image.size(), QSize(4, 2));
    // Compared exactly, since no YUV arithmetic and so no rounding is involved.
    QCOMPARE(QColor(image.pixel(3, 1)), QColor(50, 100, 200));
    // The size shown must be honoured for these formats too, and enlarging a flat picture may not
    // change its colour.
    const QImage shown = videoFrameImage(frame, QSize(8, 4));
    QCOMPARE(shown.size(), QSize(8, 4));
    QCOMPARE(QColor(shown.pixel(7, 3)), QColor(50, 100, 200));
}

// The moc output is included below the class because the class is defined in this .cpp and the
// generated code needs its definition.
QTEST_MAIN(TestVideoFrameImage)
#include "test_video_frame_image.moc"
