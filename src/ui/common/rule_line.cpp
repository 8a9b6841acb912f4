/*
 * Fills its whole rectangle with one colour; setting a new colour schedules a repaint, and mouse
 * events pass to what lies beneath.
 */
#include "ui/common/rule_line.h"

#include <QPainter>

namespace vd {

RuleLine::RuleLine(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RuleLine::setColour(const QColor& c)
{
    m_colour = c;
    update();
}

void RuleLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_colour);
}

} // namespace vd
