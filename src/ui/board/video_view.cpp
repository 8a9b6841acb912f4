#include "ui/board/video_view.h"

#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

namespace vd {

VideoView::VideoView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoView::clear()
{
    m_frame = QImage();
    update();
}

void VideoView::showFrame(const QImage& frame)
{
    if (frame.isNull() || !isVisible())
        return;
    m_frame = frame;
    update();
    Q_EMIT frameShown();
}

void VideoView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT shownSizeChanged(event->size());
}

void VideoView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_frame.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    // Fitted without smoothing (smoothing every frame of a video up to the centre area took a third of a core).
    QSize size = m_frame.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    p.drawImage(target, m_frame);
    p.setClipRegion(QRegion(rect()).subtracted(target));
    p.fillRect(rect(), Qt::black);
}

} // namespace vd
