#pragma once

#include <QImage>
#include <QWidget>

namespace vd {

// The board's picture (Image1): the image stretched over the whole rectangle, aspect ratio not kept,
// inside a single border.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    void clear() { setImage(QImage()); }
    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace vd
