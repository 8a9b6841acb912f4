#include "ui/board/video_frame_image.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <algorithm>
#include <vector>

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

// Output pixel x is luma sample `from[x]` of the row and the chroma samples at offset `chroma[x]` from `u` and `v`.
void convertRow(const Coefficients& c, const uchar* y, const uchar* u, const uchar* v, const int* from,
    const int* chroma, int width, QRgb* out)
{
    for (int x = 0; x < width; ++x) {
        const int luma = (int(y[from[x]]) - c.yOffset) * c.yScale + 32768;
        const int cb = int(u[chroma[x]]) - 128;
        const int cr = int(v[chroma[x]]) - 128;
        out[x] = qRgb(clampByte((luma + c.rV * cr) >> 16), clampByte((luma - c.gU * cb - c.gV * cr) >> 16),
            clampByte((luma + c.bU * cb) >> 16));
    }
}
} // namespace

QImage videoFrameImage(const QVideoFrame& source, QSize size)
{
    const QVideoFrameFormat::PixelFormat pixels = source.pixelFormat();
    const bool planar = pixels == QVideoFrameFormat::Format_YUV420P || pixels == QVideoFrameFormat::Format_YV12;
    const bool semiPlanar = pixels == QVideoFrameFormat::Format_NV12 || pixels == QVideoFrameFormat::Format_NV21;
    auto byQt = [&] {
        const QImage image = source.toImage();
        return size.isEmpty() || image.isNull() ? image : image.scaled(size);
    };
    if (!planar && !semiPlanar)
        return byQt();
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly))
        return byQt();
    const int sourceWidth = frame.width();
    const int sourceHeight = frame.height();
    if (sourceWidth <= 0 || sourceHeight <= 0 || frame.planeCount() != (planar ? 3 : 2)) {
        frame.unmap();
        return byQt();
    }
    // YUV420P: Y, U, V; YV12: Y, V, U; NV12: Y, UV; NV21: Y, VU.
    const int uPlane = pixels == QVideoFrameFormat::Format_YV12 ? 2 : 1;
    const int vPlane = planar ? 3 - uPlane : 1;
    const int step = planar ? 1 : 2;
    const int uOffset = pixels == QVideoFrameFormat::Format_NV21 ? 1 : 0;
    const int vOffset = pixels == QVideoFrameFormat::Format_NV12 ? 1 : 0;
    // What the planes hold, so that no read goes past them whatever the frame's strides (an odd width or
    // height has its last chroma sample where a decoder put it, or not at all).
    auto rowsOf = [&](int plane) {
        return frame.bytesPerLine(plane) > 0 ? frame.mappedBytes(plane) / frame.bytesPerLine(plane) : 0;
    };
    const int chromaRows = std::min(rowsOf(uPlane), rowsOf(vPlane));
    const int chromaColumns = std::min(frame.bytesPerLine(uPlane), frame.bytesPerLine(vPlane)) / step;
    if (frame.bytesPerLine(0) < sourceWidth || rowsOf(0) < sourceHeight || chromaRows <= 0 || chromaColumns <= 0) {
        frame.unmap();
        return byQt();
    }
    if (size.isEmpty())
        size = QSize(sourceWidth, sourceHeight);
    const int width = size.width();
    const int height = size.height();
    // The source pixel of each output pixel, at the output pixel's centre, and its chroma sample's offset.
    std::vector<int> from(static_cast<size_t>(width));
    std::vector<int> chroma(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        from[size_t(x)] = int((qint64(2 * x + 1) * sourceWidth) / (2 * qint64(width)));
        chroma[size_t(x)] = std::min(from[size_t(x)] / 2, chromaColumns - 1) * step;
    }
    const Coefficients c = coefficientsFor(frame.surfaceFormat());
    QImage image(width, height, QImage::Format_RGB32);
    for (int outRow = 0; outRow < height; ++outRow) {
        const int row = int((qint64(2 * outRow + 1) * sourceHeight) / (2 * qint64(height)));
        const int chromaRow = std::min(row / 2, chromaRows - 1);
        const uchar* y = frame.bits(0) + qsizetype(row) * frame.bytesPerLine(0);
        const uchar* u = frame.bits(uPlane) + qsizetype(chromaRow) * frame.bytesPerLine(uPlane) + uOffset;
        const uchar* v = frame.bits(vPlane) + qsizetype(chromaRow) * frame.bytesPerLine(vPlane) + vOffset;
        convertRow(c, y, u, v, from.data(), chroma.data(), width, reinterpret_cast<QRgb*>(image.scanLine(outRow)));
    }
    frame.unmap();
    return image;
}

} // namespace vd
