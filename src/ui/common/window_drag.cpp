/*
 * Turns successive mouse moves into offsets from the point where the drag began.
 */
#include "ui/common/window_drag.h"

namespace vd {

std::optional<QPoint> WindowDrag::mouseMoved(Qt::MouseButtons buttons, QPoint pos)
{
    if (buttons == Qt::NoButton)
        m_dragging = false;
    if (!m_dragging && buttons == Qt::LeftButton) {
        m_grab = pos;
        m_dragging = true;
        return std::nullopt;
    }
    // A grab at (100, 40) and a move at (130, 45) give (30, 5).
    if (m_dragging && buttons == Qt::LeftButton)
        return pos - m_grab;
    return std::nullopt;
}

} // namespace vd
