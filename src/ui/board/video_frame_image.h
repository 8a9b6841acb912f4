#pragma once

#include <QImage>

class QVideoFrame;

namespace vd {

// A video frame as a picture for the board to draw. The usual decoder outputs (8-bit planar and semi-planar
// 4:2:0 YUV) are converted here on the CPU, row by row; QVideoFrame::toImage() would convert them through an
// offscreen OpenGL pass set up anew for every frame, which on a PC without a graphics driver (software OpenGL)
// cost a third of a core for a small clip. Other formats go to toImage().
//
// With `size` given, the picture comes at that size, each pixel taken from the source pixel under its centre
// (as an unsmoothed scaled drawing would): for a frame larger than it is shown, only what is seen is converted.
QImage videoFrameImage(const QVideoFrame& frame, QSize size = QSize());

} // namespace vd
