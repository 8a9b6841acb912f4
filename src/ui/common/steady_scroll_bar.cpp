#include "ui/common/steady_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace vd {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
}

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return { style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum() };
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    // A new value whose handle stands where it was drawn shows nothing new (the value is set all the same).
    if (change == SliderValueChange && m_drawn && look() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent* event)
{
    m_painted = look();
    m_drawn = true;
    QScrollBar::paintEvent(event);
}

} // namespace vd
