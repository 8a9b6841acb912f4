#pragma once

#include <QPoint>
#include <optional>

namespace vd {

// The drag of the control window by its header band, product name and institution name, which share
// this one state. Fed with every mouse move over one of them (the buttons held and the pointer
// relative to the control, in twips); returns how far to move the window. Only the left button
// alone drags; the first move after pressing records the grab point.
class WindowDrag {
public:
    std::optional<QPoint> mouseMoved(Qt::MouseButtons buttons, QPoint positionTwips);
    bool isDragging() const { return m_dragging; }
    QPoint grabPoint() const { return m_grab; }

private:
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace vd
