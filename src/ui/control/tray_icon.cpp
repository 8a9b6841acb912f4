/*
 * Puts the program's menu and tool tip into the desktop tray and keeps both in step with the
 * session. The menu and the tip text exist from the start, while the icon is created only once a
 * tray is available, at once or on a later tick of the poll timer. Signals from the scheduler and
 * the week watch drive the bell entry and the tip; their current values are also read once at
 * construction.
 */
#include "ui/control/tray_icon.h"
#include "ui/control/frm_dorvanta.h"

#include "schedule/scheduler.h"
#include "schedule/week_watch.h"
#include "session/session.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace vd {

TrayIcon::TrayIcon(FrmDorvanta& window, Session& session)
    : QObject(&window)
    , m_window(window)
    , m_session(session)
    , m_menu(new QMenu)
{
    m_menu->setObjectName(QStringLiteral("TrayMenu"));
    m_show = m_menu->addAction(QStringLiteral("Göster"));
    m_bells = m_menu->addAction(QString());
    m_menu->addSeparator();
    m_exit = m_menu->addAction(QStringLiteral("Çıkış"));
    connect(m_show, &QAction::triggered, &m_window, &FrmDorvanta::bringToFront);
    connect(m_bells, &QAction::triggered, this, [this] {
        // The scheduler is asked at the moment of the click, so the choice does not depend on the
        // entry's text.
        if (m_session.scheduler()->isRunning())
            m_session.stopAction();
        else
            m_session.startAction();
    });
    // The window's own close: the exit question first.
    connect(m_exit, &QAction::triggered, &m_window, [this] {
        m_window.bringToFront();
        m_window.close();
    });
    connect(m_session.scheduler(), &Scheduler::runningChanged, this, &TrayIcon::followScheduler);
    followScheduler(m_session.scheduler()->isRunning());
    connect(m_session.weekWatch(), &WeekWatch::lineChanged, this, &TrayIcon::followLine);
    followLine(m_session.weekWatch()->line());

    m_poll.setInterval(TrayPollMs);
    connect(&m_poll, &QTimer::timeout, this, &TrayIcon::showIfTray);
    showIfTray();
    if (!m_icon)
        m_poll.start();
}

TrayIcon::~TrayIcon()
{
    // The menu was made without a parent and setContextMenu() takes no ownership, so it is deleted
    // here, after the icon that refers to it. Deleting the icon also takes it off this object's
    // children, so it is not deleted twice.
    delete m_icon;
    delete m_menu;
}

void TrayIcon::showIfTray()
{
    if (m_icon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    // Once a tray is found the polling ends, and the test above keeps a second icon from being
    // made.
    m_poll.stop();
    m_icon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setContextMenu(m_menu);
    // followLine() may have run before there was an icon, so the tip is taken from m_tip.
    m_icon->setToolTip(m_tip);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            m_window.bringToFront();
    });
    m_icon->show();
}

void TrayIcon::followScheduler(bool running)
{
    // The text names what a click will do, not the present state.
    m_bells->setText(running ? QStringLiteral("Zilleri Durdur") : QStringLiteral("Zilleri Başlat"));
}

void TrayIcon::followLine(const QString& line)
{
    m_tip = line.isEmpty() ? QStringLiteral("Venrok Dorvanta") : line;
    if (m_icon)
        m_icon->setToolTip(m_tip);
}

} // namespace vd
