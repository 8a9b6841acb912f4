#include "ui/board/video_view.h"

#include "ui/board/video_frame_image.h"

#include <QPainter>
#include <QRegion>
#include <QVideoFrame>
#include <QVideoSink>

namespace vd {

VideoView::VideoView(QWidget* parent)
    : QWidget(parent)
    , m_sink(new QVideoSink(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoView::onFrame);
}

void VideoView::clear()
{
    m_frame = QImage();
    update();
}

void VideoView::onFrame(const QVideoFrame& frame)
{
    if (!frame.isValid())
        return;
    // Only what is seen is converted: a hidden board video costs no drawing.
    if (!isVisible())
        return;
    // A frame larger than it is shown is converted at the size shown (only what is seen is converted); a
    // smaller one at its own size, and drawn scaled up (Qt's scaled drawing is quicker than converting more
    // pixels).
    QSize shown = frame.size();
    shown.scale(size(), Qt::KeepAspectRatio);
    const bool smaller = shown.width() < frame.width() && !shown.isEmpty();
    m_frame = videoFrameImage(frame, smaller ? shown : QSize());
    update();
    Q_EMIT frameShown();
}

void VideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    QSize size = m_frame.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // Scaled without smoothing (smoothing every frame of a video up to the centre area took a third of a
    // core); black around it.
    p.drawImage(target, m_frame);
    p.setClipRegion(QRegion(rect()).subtracted(target));
    p.fillRect(rect(), Qt::black);
}

} // namespace vd
