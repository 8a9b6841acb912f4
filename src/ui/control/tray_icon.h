#pragma once

#include <QObject>
#include <QTimer>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace vd {

class FrmDorvanta;
class Session;

// The program in the desktop's tray, where the desktop has one: the tip is the next bell, a click brings the
// window up, the menu offers "Göster", "Zilleri Durdur" / "Zilleri Başlat" (as "Durdur" and "Başlat" do) and
// "Çıkış" (with the exit question). Without a tray nothing is shown; one that appears later is used then.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    TrayIcon(FrmDorvanta& window, Session& session);
    ~TrayIcon() override;

    QMenu* menu() const { return m_menu; }
    QAction* showAction() const { return m_show; }
    QAction* bellsAction() const { return m_bells; } // "Zilleri Durdur" while they run, else "Zilleri Başlat"
    QAction* exitAction() const { return m_exit; }
    QSystemTrayIcon* icon() const { return m_icon; } // null while the desktop has no tray
    QString toolTip() const { return m_tip; }

    static constexpr int TrayPollMs = 10000;

private:
    void showIfTray();
    void followScheduler(bool running);
    void followLine(const QString& line);

    FrmDorvanta& m_window;
    Session& m_session;
    QMenu* m_menu;
    QAction* m_show;
    QAction* m_bells;
    QAction* m_exit;
    QSystemTrayIcon* m_icon = nullptr;
    QString m_tip;
    QTimer m_poll;
};

} // namespace vd
