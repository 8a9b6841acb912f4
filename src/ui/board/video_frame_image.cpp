#include "ui/board/video_frame_image.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>

namespace vd {

namespace {
// YCbCr to RGB in 16.16 fixed point, for one colour space and range.
struct Coefficients {
    int yOffset, yScale; // Y' = (Y - yOffset) * yScale
    int rV, gU, gV, bU; // R = Y' + rV*V, G = Y' - gU*U - gV*V, B = Y' + bU*U (U, V centred on 128)
};

Coefficients coefficientsFor(const QVideoFrameFormat& format)
{
    QVideoFrameFormat::ColorSpace space = format.colorSpace();
    if (space != QVideoFrameFormat::ColorSpace_BT601 && space != QVideoFrameFormat::ColorSpace_BT709)
        space = format.frameHeight() > 576 ? QVideoFrameFormat::ColorSpace_BT709 : QVideoFrameFormat::ColorSpace_BT601;
    const double kr = space == QVideoFrameFormat::ColorSpace_BT709 ? 0.2126 : 0.299;
    const double kb = space == QVideoFrameFormat::ColorSpace_BT709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double ys = full ? 1.0 : 255.0 / 219.0;
    const double cs = full ? 1.0 : 255.0 / 224.0;
    auto fixed = [](double v) { return int(v * 65536.0 + 0.5); };
    return { full ? 0 : 16, fixed(ys), fixed(2 * (1 - kr) * cs), fixed(2 * kb * (1 - kb) / kg * cs),
        fixed(2 * kr * (1 - kr) / kg * cs), fixed(2 * (1 - kb) * cs) };
}

inline uchar clampByte(int v)
{
    return uchar(std::clamp(v, 0, 255));
}

// `u` and `v` point at the chroma samples of the row, `step` bytes apart (1 planar, 2 semi-planar).
void convertRow(const Coefficients& c, const uchar* y, const uchar* u, const uchar* v, int step, int width, QRgb* out)
{
    for (int x = 0; x < width; ++x) {
        const int luma = (int(y[x]) - c.yOffset) * c.yScale + 32768;
        const int cb = int(u[(x >> 1) * step]) - 128;
        const int cr = int(v[(x >> 1) * step]) - 128;
        out[x] = qRgb(clampByte((luma + c.rV * cr) >> 16), clampByte((luma - c.gU * cb - c.gV * cr) >> 16),
            clampByte((luma + c.bU * cb) >> 16));
    }
}
} // namespace

QImage videoFrameImage(const QVideoFrame& source)
{
    const QVideoFrameFormat::PixelFormat pixels = source.pixelFormat();
    const bool planar = pixels == QVideoFrameFormat::Format_YUV420P || pixels == QVideoFrameFormat::Format_YV12;
    const bool semiPlanar = pixels == QVideoFrameFormat::Format_NV12 || pixels == QVideoFrameFormat::Format_NV21;
    if (!planar && !semiPlanar)
        return source.toImage();
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly))
        return source.toImage();
    const int width = frame.width();
    const int height = frame.height();
    const int planes = frame.planeCount();
    if (width <= 0 || height <= 0 || planes != (planar ? 3 : 2)) {
        frame.unmap();
        return source.toImage();
    }
    const Coefficients c = coefficientsFor(frame.surfaceFormat());
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const uchar* y = frame.bits(0) + qsizetype(row) * frame.bytesPerLine(0);
        const uchar* u;
        const uchar* v;
        int step;
        if (planar) {
            // YUV420P: Y, U, V; YV12: Y, V, U.
            const int uPlane = pixels == QVideoFrameFormat::Format_YUV420P ? 1 : 2;
            u = frame.bits(uPlane) + qsizetype(row / 2) * frame.bytesPerLine(uPlane);
            v = frame.bits(3 - uPlane) + qsizetype(row / 2) * frame.bytesPerLine(3 - uPlane);
            step = 1;
        } else {
            const uchar* uv = frame.bits(1) + qsizetype(row / 2) * frame.bytesPerLine(1);
            u = pixels == QVideoFrameFormat::Format_NV12 ? uv : uv + 1;
            v = pixels == QVideoFrameFormat::Format_NV12 ? uv + 1 : uv;
            step = 2;
        }
        convertRow(c, y, u, v, step, width, reinterpret_cast<QRgb*>(image.scanLine(row)));
    }
    frame.unmap();
    return image;
}

} // namespace vd
