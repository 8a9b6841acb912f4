/*
 * Builds a row of transport buttons with a position and a volume slider, and wires them to a
 * player. Clicks and slider actions go straight to the player; the way back is refresh(), which
 * copies the player's volume, duration and position into the sliders. refresh() runs once at
 * construction, on each statusChanged, and on the ticks of a half-second timer that it starts and
 * stops itself. Seeking and the position display need a QtMediaPlayer; with another player the
 * buttons and the volume slider are still wired.
 */
#include "ui/control/player_strip.h"

#include "sound/qt_media_player.h"

#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace vd {

PlayerStrip::PlayerStrip(MediaPlayer* player, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
    , m_play(new QToolButton(this))
    , m_pause(new QToolButton(this))
    , m_stop(new QToolButton(this))
    , m_position(new QSlider(Qt::Horizontal, this))
    , m_volume(new QSlider(Qt::Horizontal, this))
    , m_poll(new QTimer(this))
{
    setObjectName(QStringLiteral("WinMedPlay1"));
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    const struct {
        QToolButton* button;
        QStyle::StandardPixmap icon;
        const char* name;
        const char* accessible;
    } buttons[] = {
        { m_play, QStyle::SP_MediaPlay, "PlayerPlay", "Çal" },
        { m_pause, QStyle::SP_MediaPause, "PlayerPause", "Duraklat" },
        { m_stop, QStyle::SP_MediaStop, "PlayerStop", "Durdur" },
    };
    for (const auto& b : buttons) {
        b.button->setIcon(style()->standardIcon(b.icon));
        b.button->setObjectName(QString::fromLatin1(b.name));
        // "Oynatıcı: Durdur": told apart from the bells' own "Durdur" of the status band.
        b.button->setAccessibleName(QStringLiteral("Oynatıcı: ") + QString::fromUtf8(b.accessible));
        b.button->setToolTip(QString::fromUtf8(b.accessible));
        b.button->setAutoRaise(true);
        row->addWidget(b.button);
    }
    m_position->setObjectName(QStringLiteral("PlayerPosition"));
    m_position->setAccessibleName(QStringLiteral("Konum"));
    m_volume->setObjectName(QStringLiteral("PlayerVolume"));
    m_volume->setAccessibleName(QStringLiteral("Ses"));
    m_volume->setRange(0, 100);
    m_volume->setMaximumWidth(120);
    row->addWidget(m_position, 1);
    row->addWidget(m_volume);

    // The player is the context object, so the connection ends when either the button or the
    // player is destroyed.
    connect(m_play, &QToolButton::clicked, m_player, [this] { m_player->play(); });
    connect(m_pause, &QToolButton::clicked, m_player, [this] { m_player->pause(); });
    connect(m_stop, &QToolButton::clicked, m_player, [this] { m_player->stop(); });
    // Every way the operator moves a slider counts: a drag, a click on the groove, the arrow and page keys,
    // the wheel. The slider's position already holds the target when the action is reported.
    m_volume->setSingleStep(1);
    m_volume->setPageStep(10);
    // actionTriggered reports user actions but not setValue(), so the volume that refresh() writes
    // into the slider is not sent back to the player.
    connect(m_volume, &QAbstractSlider::actionTriggered, m_player,
        [this](int) { m_player->setVolume(m_volume->sliderPosition()); });
    m_position->setSingleStep(5000); // milliseconds
    m_position->setPageStep(30000);
    auto* qt = qobject_cast<QtMediaPlayer*>(m_player);
    connect(m_position, &QAbstractSlider::actionTriggered, this, [this, qt](int) {
        if (qt)
            qt->backend()->setPosition(m_position->sliderPosition());
    });
    connect(m_player, &MediaPlayer::statusChanged, this, &PlayerStrip::refresh);
    // The position moves only while something plays; the timer runs only then.
    m_poll->setInterval(500);
    connect(m_poll, &QTimer::timeout, this, &PlayerStrip::refresh);
    refresh();
}

void PlayerStrip::refresh()
{
    m_volume->setValue(m_player->volume());
    auto* qt = qobject_cast<QtMediaPlayer*>(m_player);
    const bool playing = m_player->statusText() == QtMediaPlayer::Playing;
    // Calling start() on a running timer begins its interval anew, so a timer that already runs is
    // left alone; otherwise frequent status changes could keep putting off the next tick.
    if (playing && !m_poll->isActive())
        m_poll->start();
    else if (!playing)
        m_poll->stop();
    // While the operator holds the handle, range and value stay as they are, or each tick would
    // pull the handle back to the playing position.
    if (qt && !m_position->isSliderDown()) {
        // The range comes before the value because setValue() clamps to the current range: with an
        // old range of 0 to 3000, position 8000 of a longer sound would show as 3000. A negative
        // duration counts as 0.
        m_position->setRange(0, int(qMax<qint64>(0, qt->duration())));
        m_position->setValue(int(qt->position()));
    }
}

} // namespace vd
