#pragma once

#include "theme/colour_number.h"

#include <QWidget>

namespace vd {

// A rectangle filled with a two-colour gradient from its start colour (left) to its end colour
// (right); every band of the program fills the same way. System colours are looked up in the
// widget's palette (the desktop's colours unless a window sets its own) at each paint, and the band is
// repainted when the desktop's colours change, so it follows them without a restart.
// Mouse presses, moves and releases are reported as signals and then passed on to the parent,
// as the window is dragged by its header band.
class GradientBand : public QWidget {
    Q_OBJECT
public:
    explicit GradientBand(QWidget* parent = nullptr);

    ColourNumber startColour() const { return m_start; }
    ColourNumber endColour() const { return m_end; }
    void setStartColour(ColourNumber c);
    void setEndColour(ColourNumber c);
    void setColours(ColourNumber start, ColourNumber end);
    // The colours as they are drawn now.
    QColor resolvedStart() const;
    QColor resolvedEnd() const;

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ColourNumber m_start;
    ColourNumber m_end;
};

} // namespace vd
