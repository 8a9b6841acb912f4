#pragma once

#include <QImage>
#include <QWidget>

namespace vd {

// The board's video (WindowsMediaPlayer1), drawn by the board itself: the player hands it pictures ready to
// paint (converted, and scaled when far larger than shown, in the player's own thread) and the view paints the
// last one, fitted in proportion on black. Unlike a video widget (a native window of its own on top of everything) it
// is part of the board's drawing, so the panels laid over the centre area (an exam countdown) stay on top of
// it. It has no controls.
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);
    QImage frame() const { return m_frame; }
    bool hasFrame() const { return !m_frame.isNull(); }
    void clear();
    // The next picture to paint; ignored while the view is hidden.
    void showFrame(const QImage& frame);

Q_SIGNALS:
    void frameShown();
    // The size the pictures are wanted at changed (the view was laid out anew).
    void shownSizeChanged(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_frame;
};

} // namespace vd
