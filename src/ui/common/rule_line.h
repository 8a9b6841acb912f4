#pragma once

#include <QColor>
#include <QWidget>

namespace vd {

// A horizontal rule (the design's line controls), one pixel high, in a colour the theme sets.
class RuleLine : public QWidget {
    Q_OBJECT
public:
    explicit RuleLine(const QString& objectName, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
};

} // namespace vd
