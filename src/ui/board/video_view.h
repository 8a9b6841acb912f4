#pragma once

#include <QImage>
#include <QWidget>

class QVideoSink;
class QVideoFrame;

namespace vd {

// The board's video (WindowsMediaPlayer1), drawn by the board itself: the player hands its frames to this
// view's video sink and the view paints the last one, kept in proportion on black. Unlike a video widget (a
// native window of its own on top of everything) it is part of the board's drawing, so the panels laid over
// the centre area (an exam countdown) stay on top of it. It has no controls.
class VideoView : public QWidget {
    Q_OBJECT
public:
    explicit VideoView(QWidget* parent = nullptr);
    QVideoSink* videoSink() const { return m_sink; }
    QImage frame() const { return m_frame; }
    bool hasFrame() const { return !m_frame.isNull(); }
    void clear();

Q_SIGNALS:
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame(const QVideoFrame& frame);

    QVideoSink* m_sink;
    QImage m_frame;
};

} // namespace vd
