#include "ui/board/picture_view.h"

#include <QPainter>

namespace vd {

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), Qt::black);
    if (!m_image.isNull()) {
        // The loader scales to the rectangle already; only a resize since then costs a scaled draw.
        if (m_image.size() == inner.size())
            p.drawImage(inner.topLeft(), m_image);
        else
            p.drawImage(inner, m_image);
    }
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace vd
