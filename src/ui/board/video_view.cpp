#include "ui/board/video_view.h"

#include "ui/board/video_frame_image.h"

#include <QPainter>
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
    m_frame = videoFrameImage(frame);
    update();
    Q_EMIT frameShown();
}

void VideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    QSize size = m_frame.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // Scaled without smoothing: smoothing every frame of a video up to the centre area took a core's third.
    p.drawImage(target, m_frame);
}

} // namespace vd
