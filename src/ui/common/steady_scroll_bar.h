#pragma once

#include <QRect>
#include <QScrollBar>

namespace vd {

// A scroll bar drawn again only when what it shows changes: over a long list a turn of the wheel moves its
// handle by less than a pixel, and the whole bar would be painted anew at every step for nothing.
class SteadyScrollBar : public QScrollBar {
public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What the bar shows of its value: where the handle stands, and whether an end is reached (its arrow is
    // drawn disabled there).
    struct Look {
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    Look m_painted; // as last drawn
    bool m_drawn = false;
};

} // namespace vd
