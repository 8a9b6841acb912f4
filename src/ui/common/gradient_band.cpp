/*
 * Paints a horizontal two-colour gradient and reports the mouse to whoever listens. The colours
 * are stored as colour numbers and resolved against the palette only while painting, so a palette
 * change needs just a repaint.
 */
#include "ui/common/gradient_band.h"

#include "ui/common/system_colour.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

GradientBand::GradientBand(QWidget* parent)
    : QWidget(parent)
{
    // Qt then does not erase the background first, so paintEvent() has to cover the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    whenSystemColoursChange(this, [this] {
        if (m_start.isSystemColour() || m_end.isSystemColour())
            update();
    });
}

QColor GradientBand::resolvedStart() const
{
    return m_start.resolve(palette());
}

QColor GradientBand::resolvedEnd() const
{
    return m_end.resolve(palette());
}

void GradientBand::setStartColour(ColourNumber c)
{
    if (c == m_start)
        return;
    m_start = c;
    update();
}

void GradientBand::setEndColour(ColourNumber c)
{
    if (c == m_end)
        return;
    m_end = c;
    update();
}

void GradientBand::setColours(ColourNumber start, ColourNumber end)
{
    // Each setter may ask for a repaint; Qt merges the requests into one paint.
    setStartColour(start);
    setEndColour(end);
}

void GradientBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, resolvedStart());
    g.setColorAt(1, resolvedEnd());
    p.fillRect(rect(), g);
}

void GradientBand::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event);
    // Ignoring comes after the signal, so the parent gets the event even if a slot accepted it.
    // The event lives only during this delivery, so slots must not keep the pointer.
    event->ignore();
}

void GradientBand::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
    event->ignore();
}

void GradientBand::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event);
    event->ignore();
}

} // namespace vd
