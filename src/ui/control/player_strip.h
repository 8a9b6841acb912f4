#pragma once

#include <QWidget>

class QSlider;
class QToolButton;
class QTimer;

namespace vd {

class MediaPlayer;

// The main player's own control strip: play, pause, stop, position and volume, for the operator to
// pause or stop a sound by hand.
class PlayerStrip : public QWidget {
    Q_OBJECT
public:
    explicit PlayerStrip(MediaPlayer* player, QWidget* parent = nullptr);

private:
    void refresh();

    MediaPlayer* m_player;
    QToolButton* m_play;
    QToolButton* m_pause;
    QToolButton* m_stop;
    QSlider* m_position;
    QSlider* m_volume;
    QTimer* m_poll;
};

} // namespace vd
