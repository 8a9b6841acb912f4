/*
 * Places the alarm button, shortcut and banner on the control window and ties them to the session.
 * Button and shortcut both lead to openWindow, while the end button on the banner goes straight to
 * the session. Alarm::changed runs showState, which renews the banner's note and places the end
 * button again; a resize of the banner does the placing alone.
 */
#include "ui/control/alarm_controls.h"

#include "core/twips.h"
#include "session/session.h"
#include "sound/alarm.h"
#include "ui/common/alarm_banner.h"
#include "ui/common/menu_button.h"
#include "ui/control/alarm_window.h"

#include <QEvent>
#include <QPushButton>
#include <QShortcut>

namespace vd {

AlarmControls::AlarmControls(Session& session, QWidget* window, QWidget* statusBand, int leftTwips)
    : QObject(window)
    , m_session(session)
    , m_parent(window)
{
    m_button = new MenuButton(QStringLiteral("ButtonAcilDurum"), ButtonCaption, statusBand);
    m_button->setFaceColour(QColor(AlarmBanner::Red));
    m_button->setTextColour(Qt::white);
    m_button->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    m_button->setToolTip(QStringLiteral("Deprem, Yangın, Tahliye, Tatbikat Sonu (Ctrl+Shift+A)"));
    m_button->setGeometry(toPx(QRect(leftTwips, 60, ButtonWidthTwips, 480)));
    connect(m_button, &QAbstractButton::clicked, this, &AlarmControls::openWindow);

    m_shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), window);
    m_shortcut->setContext(Qt::ApplicationShortcut); // from the board or the display screen as well
    connect(m_shortcut, &QShortcut::activated, this, &AlarmControls::openWindow);

    // The band's whole width, over its buttons and warnings, while an alarm sounds.
    m_banner
        = new AlarmBanner(session.status(), statusBand, [](const QSize& band) { return QRect(QPoint(0, 0), band); });
    // As a child of the banner, the button appears and disappears with it.
    m_end = new QPushButton(AlarmWindow::EndCaption, m_banner);
    m_end->setObjectName(QStringLiteral("ButtonAlarmiBitir"));
    m_end->setFont(QFont(QStringLiteral("Verdana"), 9, QFont::Bold));
    m_end->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 2px solid white; "
                       "border-radius: 3px; padding: 0 10px; } QPushButton:focus { border-color: #ffd24d; }")
            .arg(AlarmBanner::Red));
    connect(m_end, &QPushButton::clicked, this, [this] { m_session.endAlarm(Alarm::ThisComputer); });
    // Installed only once m_end exists, because a resize of the banner leads to placeEnd, which
    // uses it.
    m_banner->installEventFilter(this);
    connect(session.alarm(), &Alarm::changed, this, &AlarmControls::showState);
    // The signal tells only of later changes, so the present state is taken over here.
    showState();
}

bool AlarmControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_banner && event->type() == QEvent::Resize)
        placeEnd();
    return QObject::eventFilter(watched, event);
}

QAbstractButton* AlarmControls::bandButton() const
{
    return m_button;
}

void AlarmControls::showState()
{
    Alarm* alarm = m_session.alarm();
    m_banner->setNote(alarm->outputMissing() ? Alarm::OutputMissingText : QString());
    placeEnd();
}

void AlarmControls::placeEnd()
{
    // At the band's left end, where "Başlat" was: the display screen in its corner covers the right end.
    const int h = m_banner->height() - toPx(120);
    const int w = qMax(m_end->sizeHint().width(), toPx(1500));
    const int margin = toPx(120);
    // The floor of 10 keeps the height positive while the band is very low.
    m_end->setGeometry(margin, toPx(60), w, qMax(h, 10));
    m_end->raise();
    // The name is centred in what is left.
    m_banner->setContentsMargins(w + 2 * margin, 0, 0, 0);
}

AlarmWindow* AlarmControls::window() const
{
    return m_window;
}

void AlarmControls::openWindow()
{
    // The window is a child of the control window and is kept after its first use. Its place is
    // worked out only when it is made, so it reopens where the user left it.
    if (!m_window) {
        m_window = new AlarmWindow(m_session, m_parent);
        m_window->adjustSize();
        // Over the middle of the control window, its buttons clear of the band.
        const QRect over = m_parent->frameGeometry();
        QRect r(QPoint(0, 0), m_window->sizeHint());
        r.moveCenter(over.center());
        // A third of the spare height goes above: a control window at 50 and 700 high puts an
        // alarm window 400 high at 150. If the alarm window is the higher one, the spare height is
        // negative and qMax keeps the tops level.
        r.moveTop(qMax(over.top(), over.top() + (over.height() - r.height()) / 3));
        m_window->move(r.topLeft());
    }
    m_window->show();
    // Needed for a window that is already open but lies behind others.
    m_window->raise();
    m_window->activateWindow();
}

} // namespace vd
